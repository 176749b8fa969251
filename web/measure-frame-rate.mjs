// The page's frame rate in real time in headless Chromium, and the main thread's script and
// task time per frame (a measurement, not a test):
// node web/measure-frame-rate.mjs <folder with water-demo.html> [seconds]
import { launch, openPage, framesShown } from './headless-chromium.mjs';
import { serve } from './page-server.mjs';

const [folder, seconds = '10'] = process.argv.slice(2);
if (!folder) {
  console.error('usage: node web/measure-frame-rate.mjs <folder> [seconds]');
  process.exit(2);
}
const server = await serve(folder);
const browser = await launch();
try {
  const { page } = await openPage(browser, server.url);
  await framesShown(page, 10); // past the start-up
  const count = () => page.evaluate(() => [window.waterDemo.frames, performance.now()]);
  const m0 = await page.metrics();
  const [f0, t0] = await count();
  await new Promise((done) => setTimeout(done, Number(seconds) * 1000));
  const [f1, t1] = await count();
  const m1 = await page.metrics();
  const frames = f1 - f0;
  const rate = (frames * 1000) / (t1 - t0);
  const perFrame = (key) => ((1000 * (m1[key] - m0[key])) / frames).toFixed(2);
  console.log(`${frames} frames in ${((t1 - t0) / 1000).toFixed(2)} s: ${rate.toFixed(1)} frames/s; ` +
              `script ${perFrame('ScriptDuration')} ms and tasks ${perFrame('TaskDuration')} ms ` +
              'per frame');
} finally {
  await browser.close();
  await server.close();
}
