// The page over a phone's connection, served by the project's own server: something other
// than black from the first second, then the water; the server compresses what compresses;
// the data files the page draws for itself are the desktop's, byte for byte.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

import { launch } from '../headless-chromium.mjs';
import { chooseEncoding, serve } from '../page-server.mjs';
import { loadOver, slowPhone } from '../first-frame.mjs';
import { rows } from './pixels.mjs';

const pageDir = process.env.WATER_PAGE_DIR;        // water-demo.html and its files
const hostData = process.env.WATER_HOST_DATA_DIR;  // the desktop build's data files

let browser;
let server;
before(async () => {
  assert.ok(pageDir && hostData, 'WATER_PAGE_DIR and WATER_HOST_DATA_DIR');
  browser = await launch();
  server = await serve(pageDir);
  await server.ready; // the first load measures the page, not the server's compression
});
after(async () => {
  await browser?.close();
  await server?.close();
});

test('over 1.6 Mbit/s and 150 ms the page paints its own colours before the program arrives, then water', async () => {
  // While the program is on its way: not black (the page's colours, or the water already).
  const loadingScreen = async (page) => {
    await page.waitForSelector('#loading-text', { visible: true });
    const [row] = await rows(browser, await page.screenshot({ type: 'png' }), [240]);
    return { black: row.every(([r, g, b]) => r + g + b < 30) };
  };
  const { page, log, bytes, duringLoad, firstPaintMs, firstFrameMs, generationMs, drawingMs, arrived,
          atFirstPaint } = await loadOver(browser, server.url, slowPhone, loadingScreen);
  try {
    // Benchmark figures, not assertions: the machine's load moves them (first paint 0.4 s on a
    // quiet machine, 1.5 s at a load average of 20).
    console.log(`first paint ${firstPaintMs?.toFixed(0)} ms, first frame ${firstFrameMs.toFixed(0)} ms, ` +
                `${bytes} bytes transferred, data drawn in ${generationMs.toFixed(0)} ms ` +
                `(workers drawing ${drawingMs.toFixed(0)} ms added up)`);
    // What does not depend on the machine: the page paints before the program has arrived,
    // on the page itself alone.
    const program = Math.min(arrived['water-surface-core.mjs'], arrived['water-surface-core.wasm']);
    assert.ok(firstPaintMs !== null && firstPaintMs < program,
              `first paint at ${firstPaintMs} ms, the program's first file at ${program} ms`);
    assert.deepEqual(duringLoad, { black: false });
    // The first paint showed the loading indication, before any frame of water.
    assert.deepEqual(atFirstPaint, { loadingShown: true, frames: 0 });
    assert.equal(await page.$eval('#loading', (e) => e.hidden), true, 'gone with the first frame');
    assert.ok(!log.requests.some((url) => url.endsWith('.data')), 'no data package is downloaded');
    assert.deepEqual(log.errors, []);
  } finally {
    await page.close();
  }
});

test('the server compresses what compresses, as the browser accepts it, with the right types', async () => {
  const cases = [
    { file: 'water-surface-core.wasm', accept: 'gzip, deflate, br', encoding: 'br',
      type: 'application/wasm' },
    { file: 'water-surface-core.mjs', accept: 'gzip', encoding: 'gzip', type: 'text/javascript' },
    { file: 'page-controls.css', accept: 'br', encoding: 'br', type: 'text/css' },
    { file: 'water-demo.html', accept: 'br;q=0, gzip', encoding: 'gzip', type: 'text/html; charset=utf-8' },
    { file: 'water-assets.wasm', accept: '', encoding: null, type: 'application/wasm' },
    { file: 'page-assets-worker.js', accept: 'identity', encoding: null, type: 'text/javascript' },
  ];
  for (const c of cases) {
    const response = await fetch(new URL(c.file, server.url), { headers: { 'accept-encoding': c.accept } });
    const body = Buffer.from(await response.arrayBuffer()); // fetch undoes the encoding
    assert.equal(response.headers.get('content-encoding'), c.encoding, c.file);
    assert.equal(response.headers.get('content-type'), c.type, c.file);
    assert.equal(response.headers.get('vary'), 'Accept-Encoding', c.file);
    assert.ok(body.equals(fs.readFileSync(path.join(pageDir, c.file))), `${c.file} arrives whole`);
  }
  assert.equal(chooseEncoding('*'), 'br');
  assert.equal(chooseEncoding('*;q=0'), null);
});

test('the data files the page draws are the desktop build\'s, byte for byte, in any number of bands', async () => {
  const expected = {};
  for (const name of ['map1.dat', 'map2.dat', 'sky.raw', 'stone3.raw']) {
    expected[name] = crypto.createHash('sha256')
      .update(fs.readFileSync(path.join(hostData, name))).digest('hex');
  }
  const page = await browser.newPage();
  try {
    await page.goto(server.url.replace('water-demo.html', 'page-assets-worker.js'));
    // One worker joins no band; two are this machine's page; three split the rows unevenly.
    for (const workers of [1, 2, 3]) {
      const drawn = await page.evaluate(async (workers) => {
        const { drawDataFiles } = await import('./water-surface.mjs');
        const files = await drawDataFiles(workers);
        const hashes = {};
        for (const [name, bytes] of Object.entries(files)) {
          const digest = await crypto.subtle.digest('SHA-256', bytes);
          hashes[name] = [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join('');
        }
        return hashes;
      }, workers);
      assert.deepEqual(drawn, expected, `${workers} workers`);
    }
    const refused = await page.evaluate(async () => {
      const { drawDataFiles } = await import('./water-surface.mjs');
      return Promise.all([0, 1.5, 2000].map((n) => drawDataFiles(n).then(() => 'drawn', (e) => e.message)));
    });
    assert.deepEqual(refused, [0, 1.5, 2000].map((n) => `workers must be a whole number from 1 to 1024, not ${n}`));
  } finally {
    await page.close();
  }
});
