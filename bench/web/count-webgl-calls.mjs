// WebGL calls a frame of the water component at 320 x 480, by name, against the bare WebGL
// page (bare-water.html), counted by wrapping every method of the page's WebGL contexts
// before any script runs (a benchmark, not a test):
// node bench/web/count-webgl-calls.mjs <folder with water-demo.html> [frames]
// (run from web/, whose node_modules hold puppeteer-core).
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { launch } from '../../web/headless-chromium.mjs';
import { serve } from '../../web/page-server.mjs';

const [folder, framesText = '60'] = process.argv.slice(2);
if (!folder) {
  console.error('usage: node bench/web/count-webgl-calls.mjs <folder> [frames]');
  process.exit(2);
}
const frames = Number(framesText);
const bare = path.join(path.dirname(fileURLToPath(import.meta.url)), 'bare-water.html');
const server = await serve(folder, { extra: { 'bare-water.html': bare } });
const origin = new URL(server.url).origin;
const browser = await launch();

function countCalls() {
  window.webglCalls = {};
  const proto = WebGLRenderingContext.prototype;
  for (const name of Object.getOwnPropertyNames(proto)) {
    const original = Object.getOwnPropertyDescriptor(proto, name);
    if (typeof original.value !== 'function') continue;
    proto[name] = function counted(...args) {
      window.webglCalls[name] = (window.webglCalls[name] ?? 0) + 1;
      return original.value.apply(this, args);
    };
  }
}

// Calls a frame over `frames` frames once 10 have been drawn, the busiest names first.
async function count(url, frameCount) {
  const page = await browser.newPage();
  try {
    await page.setViewport({ width: 320, height: 480, deviceScaleFactor: 1 });
    await page.evaluateOnNewDocument(countCalls);
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(`${frameCount} >= 10`, { timeout: 60000, polling: 50 });
    const [f0, c0] = await page.evaluate(`[${frameCount}, {...window.webglCalls}]`);
    await page.waitForFunction(`${frameCount} >= ${f0 + frames}`, { timeout: 120000, polling: 50 });
    const [f1, c1] = await page.evaluate(`[${frameCount}, {...window.webglCalls}]`);
    const perFrame = Object.entries(c1)
      .map(([name, n]) => [name, (n - (c0[name] ?? 0)) / (f1 - f0)])
      .filter(([, n]) => n > 0)
      .sort((a, b) => b[1] - a[1]);
    const total = perFrame.reduce((sum, [, n]) => sum + n, 0);
    return { total, perFrame };
  } finally {
    await page.close();
  }
}

const show = (label, { total, perFrame }) =>
  console.log(`${label}: ${total.toFixed(1)} WebGL calls a frame (` +
              `${perFrame.map(([name, n]) => `${name} ${n.toFixed(1)}`).join(', ')})`);
try {
  show('component', await count(`${origin}/water-demo.html`, 'window.waterDemo.frames'));
  show('bare page', await count(`${origin}/bare-water.html`, 'window.bare.frames'));
} finally {
  await browser.close();
  await server.close();
}
