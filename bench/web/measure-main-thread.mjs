// Main-thread time per frame of the water component against a bare WebGL page drawing the same
// two passes of the same mesh (bare-water.html), in alternating rounds of one run, with the
// DevTools protocol's ScriptDuration and TaskDuration (a benchmark, not a test):
// node bench/web/measure-main-thread.mjs <folder with water-demo.html> [rounds] [seconds]
//      [folder of another build, measured in the same rounds]
// (run from web/, whose node_modules hold puppeteer-core). Also the component at 390 x 844 x 3.
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { launch } from '../../web/headless-chromium.mjs';
import { serve } from '../../web/page-server.mjs';

const [folder, rounds = '5', seconds = '4', otherFolder] = process.argv.slice(2);
if (!folder) {
  console.error('usage: node bench/web/measure-main-thread.mjs <folder> [rounds] [seconds]');
  process.exit(2);
}
const bare = path.join(path.dirname(fileURLToPath(import.meta.url)), 'bare-water.html');
const server = await serve(folder, { extra: { 'bare-water.html': bare } });
const origin = new URL(server.url).origin;
const otherServer = otherFolder ? await serve(otherFolder) : null;
const otherOrigin = otherServer ? new URL(otherServer.url).origin : null;
const browser = await launch();

// Per frame over `seconds`: script and task milliseconds, and frames per second.
async function measure(url, viewport, count) {
  const page = await browser.newPage();
  try {
    await page.setViewport(viewport);
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(`${count} >= 10`, { timeout: 60000, polling: 50 });
    const m0 = await page.metrics();
    const f0 = await page.evaluate(count);
    await new Promise((done) => setTimeout(done, Number(seconds) * 1000));
    const f1 = await page.evaluate(count);
    const m1 = await page.metrics();
    const frames = f1 - f0;
    return {
      script: (1000 * (m1.ScriptDuration - m0.ScriptDuration)) / frames,
      task: (1000 * (m1.TaskDuration - m0.TaskDuration)) / frames,
      rate: frames / Number(seconds),
    };
  } finally {
    await page.close();
  }
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const small = { width: 320, height: 480, deviceScaleFactor: 1 };
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const water = (v, at = origin) => measure(`${at}/water-demo.html`, v, 'window.waterDemo.frames');
const line = (label, m) => `${label} ${m.rate.toFixed(1)} frames/s, script ${m.script.toFixed(2)} ` +
                           `ms, tasks ${m.task.toFixed(2)} ms a frame`;
const floor = (v, size) => measure(`${origin}/bare-water.html?size=${size}`, v, 'window.bare.frames');
try {
  const ratios = [];
  const otherRatios = [];
  for (let r = 0; r < Number(rounds); ++r) {
    if (otherOrigin) {
      const o = await water(small, otherOrigin);
      const f = await floor(small, '320x480');
      otherRatios.push(o.script / f.script);
      console.log(`round ${r + 1} at 320 x 480: other build's component script ` +
                  `${o.script.toFixed(2)} ms, tasks ${o.task.toFixed(2)} ms; bare script ` +
                  `${f.script.toFixed(2)} ms; ratio ${(o.script / f.script).toFixed(2)}`);
    }
    const a = await water(small);
    const b = await floor(small, '320x480');
    ratios.push(a.script / b.script);
    console.log(`round ${r + 1} at 320 x 480: component script ${a.script.toFixed(2)} ms, tasks ` +
                `${a.task.toFixed(2)} ms, ${a.rate.toFixed(1)} frames/s; bare script ` +
                `${b.script.toFixed(2)} ms, tasks ${b.task.toFixed(2)} ms; ratio ` +
                `${(a.script / b.script).toFixed(2)}`);
  }
  const summary = (xs) => `${median(xs).toFixed(2)} (range ` +
                          `${Math.min(...xs).toFixed(2)}-${Math.max(...xs).toFixed(2)})`;
  if (otherOrigin) console.log(`other build: median script ratio ${summary(otherRatios)}`);
  console.log(`median script ratio ${summary(ratios)}`);
  if (otherOrigin) console.log(`390 x 844 x 3: ${line('other build', await water(phone, otherOrigin))}`);
  const a = await water(phone);
  const b = await floor(phone, '1170x2532');
  console.log(`390 x 844 x 3: component ${a.rate.toFixed(1)} frames/s, script ` +
              `${a.script.toFixed(2)} ms, tasks ${a.task.toFixed(2)} ms a frame; bare ` +
              `${b.rate.toFixed(1)} frames/s, script ${b.script.toFixed(2)} ms, tasks ` +
              `${b.task.toFixed(2)} ms`);
} finally {
  await browser.close();
  await server.close();
  await otherServer?.close();
}
