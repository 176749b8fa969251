// Draws the page's four data files with our own generator (water-assets.js: tools/
// water_assets.cpp built for the browser) off the page's thread. The pool picture, most of the
// work, is drawn in bands of rows by several of these workers at once; one of them joins the
// bands and writes the four files. The page sends:
//   { module, first, count, joins }  draw rows first .. first + count - 1 of the pool picture;
//                   module is the generator's compiled wasm (null: the script has its own);
//                   the worker that joins keeps its band, the others send it: { band }
//   { bands: [Uint8Array] }  to the joining worker: the other bands, in the order of their
//                   rows, after its own: join them and write the files
// and is answered { files: { name: Uint8Array } } for a join, or { error }. Each answer
// carries `milliseconds`, the time this worker has spent drawing so far. The build writes the
// generator's script (createWaterAssets) in front of this one, and the page starts its workers
// from that text, fetched once.

const names = ['map1.dat', 'map2.dat', 'sky.raw', 'stone3.raw'];
const complaints = [];
let generator = null;
let ownBand = null;
let busy = 0; // the time spent drawing, for the page's measurement

function run(args) {
  const status = generator.callMain(args);
  if (status !== 0) throw new Error(complaints.join(' ') || `the generator ended with ${status}`);
}

async function start(module) {
  generator = await createWaterAssets({
    print() {},
    printErr: (line) => complaints.push(line),
    // The page compiled the wasm once for all workers.
    instantiateWasm: module ? (imports, receive) => {
      WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module),
        (error) => postMessage({ error: String(error.message ?? error) }));
      return {};
    } : undefined,
  });
}

async function handle(message) {
  if (message.bands === undefined) {
    await start(message.module);
    const started = performance.now();
    run(['--pool-rows', String(message.first), String(message.count), '/band']);
    const band = generator.FS.readFile('/band');
    busy += performance.now() - started;
    if (message.joins) ownBand = band;
    else postMessage({ band, milliseconds: busy }, [band.buffer]);
    return;
  }
  const started = performance.now();
  const pool = new Uint8Array([ownBand, ...message.bands].reduce((n, b) => n + b.length, 0));
  let at = 0;
  for (const band of [ownBand, ...message.bands]) {
    pool.set(band, at);
    at += band.length;
  }
  generator.FS.writeFile('/pool', pool);
  generator.FS.mkdir('/out');
  run(['--pool', '/pool', '/out']);
  const files = {};
  for (const name of names) files[name] = generator.FS.readFile(`/out/${name}`);
  busy += performance.now() - started;
  postMessage({ files, milliseconds: busy }, names.map((name) => files[name].buffer));
}

// Messages are handled one after another: a join waits for the worker's own band.
let queue = Promise.resolve();
onmessage = ({ data }) => {
  queue = queue.then(() => handle(data))
    .catch((error) => postMessage({ error: String(error.message ?? error) }));
};
