// Draws the page's four data files with our own generator (water-assets.js: tools/
// water_assets.cpp built for the browser) off the page's thread, and hands their bytes to the
// page: { files: { name: Uint8Array }, milliseconds } or { error }. The single-file page puts
// the generator's script in front of this one instead of beside it.
'use strict';
if (typeof createWaterAssets === 'undefined') importScripts('water-assets.js');

const names = ['map1.dat', 'map2.dat', 'sky.raw', 'stone3.raw'];
const complaints = [];
createWaterAssets({ print() {}, printErr: (line) => complaints.push(line) }).then((generator) => {
  const started = performance.now();
  generator.FS.mkdir('/out');
  const status = generator.callMain(['/out']);
  if (status !== 0) throw new Error(complaints.join(' ') || `the generator ended with ${status}`);
  const files = {};
  for (const name of names) files[name] = generator.FS.readFile(`/out/${name}`);
  const milliseconds = performance.now() - started;
  postMessage({ files, milliseconds }, names.map((name) => files[name].buffer));
}).catch((error) => postMessage({ error: String(error.message ?? error) }));
