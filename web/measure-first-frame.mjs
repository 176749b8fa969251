// The page's first frame over the slow phone connection and unthrottled, and the bytes each
// load transferred (a measurement, not a test); several folders are measured in turns, in one
// run: node web/measure-first-frame.mjs <folder with water-demo.html>... [--rounds N]
import { launch } from './headless-chromium.mjs';
import { serve } from './page-server.mjs';
import { loadOver, slowPhone } from './first-frame.mjs';

const args = process.argv.slice(2);
const roundsAt = args.indexOf('--rounds');
const rounds = roundsAt >= 0 ? Number(args.splice(roundsAt, 2)[1]) : 3;
if (args.length === 0) {
  console.error('usage: node web/measure-first-frame.mjs <folder>... [--rounds N]');
  process.exit(2);
}
const servers = await Promise.all(args.map((folder) => serve(folder)));
await Promise.all(servers.map((s) => s.ready));
const browser = await launch();
try {
  for (let round = 1; round <= rounds; ++round) {
    for (const [i, folder] of args.entries()) {
      for (const [name, conditions] of [['1.6 Mbit/s, 150 ms', slowPhone], ['unthrottled', null]]) {
        const { page, bytes, firstPaintMs, firstFrameMs, generationMs, drawingMs } =
          await loadOver(browser, servers[i].url, conditions);
        await page.close();
        // The page before the workers reported the one worker's drawing alone.
        const generation = (generationMs == null ? '' : `, data drawn in ${generationMs.toFixed(0)} ms`) +
          (drawingMs == null ? '' : ` (workers drawing ${drawingMs.toFixed(0)} ms added up)`);
        console.log(`round ${round} ${folder} ${name}: first paint ${firstPaintMs?.toFixed(0)} ms, ` +
                    `first frame ${firstFrameMs.toFixed(0)} ms, ${bytes} bytes${generation}`);
      }
    }
  }
} finally {
  await browser.close();
  await Promise.all(servers.map((s) => s.close()));
}
