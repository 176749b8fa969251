// A person's pictures under the water in the browser: setFloor and setSky with pictures drawn
// by the test in the page, the floor option, the pictures that cannot be shown, and the demo
// page's dropped file and its message for a bad one.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { openPage, framesShown } from '../headless-chromium.mjs';
import { rows } from './pixels.mjs';
import { useInstancesFixture } from './instances-fixture.mjs';

const shared = useInstancesFixture();

// Four colour blocks, one in each quarter of a 2:3 picture (the screen's proportions, so none
// is cut away), and the quarter of a 320 x 480 screen where each shows.
const blocks = [
  { where: 'top left', colour: [220, 40, 40], quarter: [0, 0] },
  { where: 'top right', colour: [40, 200, 60], quarter: [1, 0] },
  { where: 'bottom left', colour: [40, 60, 220], quarter: [0, 1] },
  { where: 'bottom right', colour: [20, 20, 20], quarter: [1, 1] },
];
// A 4 x 4 grid of places inside each quarter, away from its edges.
const grid = [0.2, 0.4, 0.6, 0.8];
const placesIn = ([qx, qy]) => grid.flatMap((fy) => grid.map((fx) =>
  [Math.round((qx + fx) * 160), Math.round((qy + fy) * 240)]));

// Runs in the page: a PNG Blob (or its data: URL) of `quarters` colours, top left, top right,
// bottom left, bottom right, on a width x height canvas.
async function drawPicture(page, quarters, { width = 200, height = 300, url = false } = {}) {
  return page.evaluateHandle(async (colours, w, h, asUrl) => {
    const canvas = document.createElement('canvas');
    canvas.width = w;
    canvas.height = h;
    const context = canvas.getContext('2d');
    colours.forEach((c, i) => {
      context.fillStyle = `rgb(${c.join(',')})`;
      context.fillRect((i % 2) * w / 2, Math.floor(i / 2) * h / 2, w / 2, h / 2);
    });
    if (asUrl) return canvas.toDataURL('image/png');
    return new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
  }, quarters, width, height, url);
}

// The colours at each block's places in a screenshot of the page.
async function coloursAtBlocks(page) {
  const shot = await page.screenshot({ type: 'png' });
  const ys = [...new Set(blocks.flatMap((b) => placesIn(b.quarter).map(([, y]) => y)))];
  const lines = await rows(shared.browser, shot, ys);
  return blocks.map((b) => placesIn(b.quarter).map(([x, y]) => lines[ys.indexOf(y)][x]));
}

// Most of each block's places show a colour nearer to that block's than to any other block's
// or (unless told otherwise) to the water without a picture: clear water still mixes in some of the reflection, the
// ripples shift the floor, and the screen keeps 5-6-5 bits.
const water = [156, 158, 134]; // a flat surface with the scene's own floor, as seen here
function assertBlocksShown(seen, what, alsoNot = [water]) {
  const distance = (a, b) => Math.hypot(...a.map((v, c) => v - b[c]));
  blocks.forEach((b, i) => {
    const others = [...blocks.filter((o) => o !== b).map((o) => o.colour), ...alsoNot];
    const own = seen[i].filter((colour) =>
      distance(colour, b.colour) < Math.min(...others.map((o) => distance(colour, o))));
    assert.ok(own.length >= 0.75 * seen[i].length,
              `${what}: ${b.where} shows its colour at ${own.length} of ${seen[i].length} ` +
              `places: ${seen[i].map((c) => c.join(',')).join(' ')}`);
  });
}

async function openInstance(options) {
  const page = await shared.browser.newPage();
  const log = { console: [], errors: [] };
  page.on('console', (m) => log.console.push({ type: m.type(), text: m.text() }));
  page.on('pageerror', (e) => log.errors.push(String(e.stack ?? e)));
  await page.setViewport({ width: 320, height: 480, deviceScaleFactor: 1 });
  const query = new URLSearchParams({ n: '1', options: JSON.stringify(options) });
  await page.goto(`${shared.origin}/instances.html?${query}`, { waitUntil: 'load' });
  await page.waitForFunction(
    () => window.fixture.error !== null || window.fixture.waters[0]?.frames > 0,
    { timeout: 60000, polling: 50 });
  // A paused surface shows its floor once it has been stepped.
  await page.evaluate(() => {
    const w = window.fixture.waters[0];
    if (!w) return null;
    w.step();
    const until = w.frames + 2;
    return new Promise((resolve) => w.addEventListener('frame', () => {
      if (w.frames >= until) resolve();
    }));
  });
  return { page, log };
}

// The browser's own line for the refused URL that a test asks for is expected.
function problems(log) {
  return [
    ...log.errors,
    ...log.console.filter((m) => m.type === 'error' && !/status of 404/.test(m.text))
      .map((m) => `console error: ${m.text}`),
    ...log.console.filter((m) => /WebGL|GL_INVALID/.test(m.text)).map((m) => `GL: ${m.text}`),
  ];
}

test('setFloor shows the picture\'s blocks at their places under clear water; setSky changes ' +
     'the reflection; pictures that cannot be shown are refused with their reason while the ' +
     'water goes on with the floor it had', async () => {
  const { page, log } = await openInstance({ paused: true });
  try {
    const water = await page.evaluateHandle(() => window.fixture.waters[0]);
    const picture = await drawPicture(page, blocks.map((b) => b.colour));
    const errors = await page.evaluateHandle((w) => {
      const seen = [];
      w.addEventListener('error', (e) => seen.push(e.detail));
      return seen;
    }, water);
    // Clear water is off until a floor is given.
    await page.evaluate((w, p) => w.setFloor(p), water, picture);
    assertBlocksShown(await coloursAtBlocks(page), 'setFloor with a Blob');

    // The floor stays through every refusal, and frames go on.
    const refused = [
      { source: 'missing.png', message: 'cannot show missing.png: fetching it failed with status 404' },
      { source: 'text', message: 'cannot show photo.txt: not a picture the browser can decode' },
      { source: 'bomb', message: 'cannot show bomb.png: too large (8001 x 8000, over 64 megapixels)' },
      { source: 'number', message: 'cannot show 42: give a URL, a Blob or File, an <img> or an ImageBitmap' },
    ];
    for (const r of refused) {
      const framesBefore = await page.evaluate((w) => w.frames, water);
      const message = await page.evaluate(async (w, which) => {
        const sources = {
          text: () => new File(['not a picture'], 'photo.txt', { type: 'text/plain' }),
          // A real PNG over the limit: blank, so that it is small to send and quick to make.
          bomb: async () => {
            const canvas = new OffscreenCanvas(8001, 8000);
            canvas.getContext('2d').fillRect(0, 0, 1, 1);
            return new File([await canvas.convertToBlob({ type: 'image/png' })], 'bomb.png');
          },
          number: () => 42,
        };
        const source = sources[which] ? await sources[which]() : which;
        try { await w.setFloor(source); return 'shown'; } catch (error) { return error.message; }
      }, water, r.source);
      assert.equal(message, r.message);
      assert.equal(await page.evaluate((e) => e.at(-1).message, errors), r.message,
                   `${r.source}: the error event`);
      await page.evaluate((w) => new Promise((r) => w.addEventListener('frame', r, { once: true })),
                          water);
      assert.ok(await page.evaluate((w) => w.frames, water) > framesBefore, `${r.source}: frames stopped`);
      assertBlocksShown(await coloursAtBlocks(page), `after ${r.source}`);
    }
    // The sky shows in the ripples' reflection, which clear water mixes in: each place turns
    // towards magenta, and the floor's blocks stay where they were.
    const before = await coloursAtBlocks(page);
    const sky = await drawPicture(page, Array(4).fill([255, 0, 255]));
    await page.evaluate((w, p) => w.setSky(p), water, sky);
    const after = await coloursAtBlocks(page);
    const shifts = after.flat().map((a, i) => {
      const b = before.flat()[i];
      return (a[0] - b[0] + a[2] - b[2]) / 2 - (a[1] - b[1]);
    });
    const shift = shifts.reduce((sum, v) => sum + v, 0) / shifts.length;
    assert.ok(shift > 20, `setSky moved the picture ${shift.toFixed(1)} towards magenta`);
    assertBlocksShown(after, 'after setSky', []);
    assert.deepEqual(problems(log), []);
  } finally {
    await page.close();
  }
});

test('the floor option shows its picture from the first frame; a missing one refuses the water ' +
     'with its reason', async () => {
  // A data: URL, drawn by the test in a blank page, is a URL the fixture can take as JSON.
  const blank = await shared.browser.newPage();
  const url = await (await drawPicture(blank, blocks.map((b) => b.colour), { url: true })).jsonValue();
  await blank.close();
  const { page, log } = await openInstance({ paused: true, floor: url });
  try {
    assert.equal(await page.evaluate(() => window.fixture.error), null);
    assertBlocksShown(await coloursAtBlocks(page), 'the floor option');
    assert.deepEqual(problems(log), []);
  } finally {
    await page.close();
  }
  const missing = await openInstance({ paused: true, floor: 'nowhere/floor.jpg' });
  try {
    assert.equal(await missing.page.evaluate(() => window.fixture.error),
                 'cannot show nowhere/floor.jpg: fetching it failed with status 404');
  } finally {
    await missing.page.close();
  }
});

test('the demo page: a picture dropped on it becomes the floor, a bad one is said on the page ' +
     'and the floor stays', async () => {
  const { page, log } = await openPage(shared.browser, shared.url);
  try {
    await framesShown(page, 2);
    // A drop as the browser delivers one: a DataTransfer carrying a File.
    const drop = (quarters, name, type) => page.evaluate(async (colours, fileName, fileType) => {
      let bytes = 'not a picture';
      if (colours) {
        const canvas = new OffscreenCanvas(200, 300);
        const context = canvas.getContext('2d');
        colours.forEach((c, i) => {
          context.fillStyle = `rgb(${c.join(',')})`;
          context.fillRect((i % 2) * 100, Math.floor(i / 2) * 150, 100, 150);
        });
        bytes = await canvas.convertToBlob({ type: 'image/png' });
      }
      const transfer = new DataTransfer();
      transfer.items.add(new File([bytes], fileName, { type: fileType }));
      const target = document.querySelector('#water canvas');
      for (const type of ['dragenter', 'dragover', 'drop'])
        target.dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true,
                                                   cancelable: true }));
    }, quarters, name, type);

    await drop(blocks.map((b) => b.colour), 'blocks.png', 'image/png');
    await page.waitForFunction(
      () => document.getElementById('control-clear').getAttribute('aria-pressed') === 'true',
      { timeout: 30000, polling: 20 });
    await framesShown(page, (await page.evaluate(() => window.waterDemo.frames)) + 1);
    assertBlocksShown(await coloursAtBlocks(page), 'a dropped picture');

    await drop(null, 'photo.txt', 'text/plain');
    await page.waitForFunction(() => !document.getElementById('notice').hidden,
                               { timeout: 30000, polling: 20 });
    assert.equal(await page.$eval('#notice', (n) => n.textContent),
                 'cannot show photo.txt: not a picture the browser can decode');
    assert.equal(await page.evaluate(() => window.waterDemo.error), null);
    await framesShown(page, (await page.evaluate(() => window.waterDemo.frames)) + 2);
    assertBlocksShown(await coloursAtBlocks(page), 'after a bad drop');
    assert.deepEqual(log.errors, []);
  } finally {
    await page.close();
  }
});
