// The water-surface module as pages use it: sharp and filling on a phone, separate instances,
// nothing left behind by destroy, no burst after a hidden page, reduced motion and the focus.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { changedCentre, cropped, difference, edgePixelsOf } from './pixels.mjs';
import { useInstancesFixture } from './instances-fixture.mjs';

const shared = useInstancesFixture();

// The scene's clear colour (0.3, 0.3, 0.4) as 8-bit channels.
const clearColour = [77, 77, 102];

// Opens the fixture with `n` instances made with `options` in a window of `viewport`; resolves
// once every instance has drawn a frame.
async function openInstances(viewport, { n = 1, options = {}, media = [] } = {}) {
  const page = await shared.browser.newPage();
  const log = { console: [], errors: [] };
  page.on('console', (m) => log.console.push({ type: m.type(), text: m.text() }));
  page.on('pageerror', (e) => log.errors.push(String(e.stack ?? e)));
  await page.setViewport(viewport);
  if (media.length) await page.emulateMediaFeatures(media);
  const query = new URLSearchParams({ n: String(n), options: JSON.stringify(options) });
  await page.goto(`${shared.origin}/instances.html?${query}`, { waitUntil: 'load' });
  await page.waitForFunction(
    (count) => window.fixture && (window.fixture.error !== null ||
      (window.fixture.waters.length === count && window.fixture.waters.every((w) => w.frames > 0))),
    { timeout: 60000, polling: 50 }, n);
  const error = await page.evaluate(() => window.fixture.error);
  if (error !== null) throw new Error(`the fixture shows an error: ${error}`);
  return { page, log };
}

// Waits until instance i has drawn `count` more frames.
async function frames(page, count, i = 0) {
  const now = await page.evaluate((k) => window.fixture.waters[k].frames, i);
  await page.waitForFunction((k, n) => window.fixture.waters[k].frames >= n,
                             { timeout: 60000, polling: 20 }, i, now + count);
}

// `count` steps of paused instance i, each drawn.
async function steps(page, count, i = 0) {
  for (let s = 0; s < count; ++s) {
    await page.evaluate((k) => window.fixture.waters[k].step(), i);
    await frames(page, 2, i);
  }
}

function problems(log) {
  return [
    ...log.errors,
    ...log.console.filter((m) => m.type === 'error').map((m) => `console error: ${m.text}`),
    ...log.console.filter((m) => /WebGL|GL_INVALID/.test(m.text)).map((m) => `GL: ${m.text}`),
  ];
}

const shot = (page, clip) => page.screenshot({ type: 'png', ...(clip ? { clip } : {}) });

test('on a phone the backing store is the physical pixels, filled to every edge; ' +
     'a tap drops a ring under the finger, two fingers zoom', async () => {
  const phone = { deviceScaleFactor: 3, isMobile: true, hasTouch: true };
  const cases = [
    { what: 'portrait', width: 390, height: 844, options: {}, store: [1170, 2532] },
    // Wider than the scene fills: the middle rows of a 2:3 picture as wide as the phone, the
    // canvas's every pixel drawn.
    { what: 'landscape', width: 844, height: 390, options: {}, store: [2532, 1170] },
  ];
  for (const c of cases) {
    const viewport = { width: c.width, height: c.height, ...phone };
    const options = { ...c.options, paused: true };
    const { page, log } = await openInstances(viewport, { options });
    try {
      const store = await page.evaluate(() => {
        const canvas = window.fixture.waters[0].canvas;
        return [canvas.width, canvas.height];
      });
      assert.deepEqual(store, c.store, `${c.what}: backing store`);
      const edges = await edgePixelsOf(shared.browser, await shot(page), clearColour);
      assert.deepEqual(edges, { top: 0, bottom: 0, left: 0, right: 0 },
                       `${c.what}: clear colour at an edge`);

      // The same steps with and without a tap: the difference is the drop's ring.
      const tap = { x: Math.round(c.width * 0.3), y: Math.round(c.height * 0.4) };
      await page.touchscreen.tap(tap.x, tap.y);
      await steps(page, 4);
      const tapped = await shot(page);
      await page.reload({ waitUntil: 'load' });
      await page.waitForFunction(() => window.fixture.waters[0]?.frames > 0,
                                 { timeout: 60000, polling: 50 });
      await steps(page, 4);
      const untouched = await shot(page);
      const ring = await changedCentre(shared.browser, tapped, untouched, 24);
      assert.ok(ring.count > 0, `${c.what}: the tap changed nothing`);
      // Within one and a half of the mesh's 46 drawn cells across the picture (as wide as the
      // phone, in both orientations).
      const off = Math.hypot(ring.x / 3 - tap.x, ring.y / 3 - tap.y);
      assert.ok(off <= (1.5 * c.width) / 46, `${c.what}: ring centred ${off.toFixed(1)} CSS pixels from the finger ` +
                           `(${(ring.x / 3).toFixed(1)}, ${(ring.y / 3).toFixed(1)})`);

      // Two fingers dragged upward: the camera moves away and the clear colour shows.
      const cdp = await page.createCDPSession();
      const x = c.width / 2;
      const fingers = (y) => [{ x: x - 40, y, id: 1 }, { x: x + 40, y, id: 2 }];
      await cdp.send('Input.dispatchTouchEvent',
                     { type: 'touchStart', touchPoints: fingers(c.height - 10) });
      for (let y = c.height - 40; y >= 10; y -= 40)
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(y) });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await frames(page, 3);
      const zoomed = await edgePixelsOf(shared.browser, await shot(page), clearColour);
      assert.ok(zoomed.top > 0 && zoomed.bottom > 0,
                `${c.what}: after the two-finger drag ${JSON.stringify(zoomed)}`);
      assert.deepEqual(problems(log), [], c.what);
    } finally {
      await page.close();
    }
  }
});

// The canvas's backing store and what the picture leaves of the clear colour at each edge.
async function storeAndEdges(page, i = 0) {
  await frames(page, 3, i);
  const store = await page.evaluate((k) => {
    const canvas = window.fixture.waters[k].canvas;
    return [canvas.width, canvas.height];
  }, i);
  return { store, edges: await edgePixelsOf(shared.browser, await shot(page), clearColour) };
}
const noBar = { top: 0, bottom: 0, left: 0, right: 0 };

test('the backing store follows the element and the pixel ratio up to the cap, with no bar at ' +
     'any aspect; a wide element shows the middle of the picture a 2:3 one shows', async () => {
  const { page, log } = await openInstances({ width: 400, height: 600, deviceScaleFactor: 1 },
                                            { options: { paused: true, maxPixels: 1000000 } });
  try {
    await steps(page, 3);
    assert.deepEqual(await storeAndEdges(page), { store: [400, 600], edges: noBar });
    const tall = await shot(page);
    const sizes = [
      // The element's size and the ratio at once, then the ratio alone (its media query).
      { viewport: { width: 300, height: 500, deviceScaleFactor: 2 }, store: [600, 1000] },
      // 1,350,000 physical pixels over the cap: both sides scaled by the same factor (0.861),
      // rounded down; so are a phone's (0.581) upright and in landscape, wider than the scene
      // fills.
      { viewport: { width: 300, height: 500, deviceScaleFactor: 3 }, store: [774, 1290] },
      { viewport: { width: 390, height: 844, deviceScaleFactor: 3 }, store: [679, 1471] },
      { viewport: { width: 844, height: 390, deviceScaleFactor: 3 }, store: [1471, 679] },
      // A 4:1 header.
      { viewport: { width: 400, height: 100, deviceScaleFactor: 1 }, store: [400, 100] },
    ];
    for (const { viewport, store } of sizes) {
      await page.setViewport(viewport);
      assert.deepEqual(await storeAndEdges(page), { store, edges: noBar }, JSON.stringify(viewport));
    }
    // The paused water drawn again at 4:1: the 2:3 picture's middle rows, neither stretched
    // nor scaled (right of the fixture's text field).
    const band = await difference(shared.browser, await shot(page, { x: 100, y: 0, width: 300, height: 100 }),
                                  await cropped(shared.browser, tall, { x: 100, y: 250, width: 300, height: 100 }));
    assert.ok(band.max <= 8, `the 4:1 picture is not the 2:3 one's middle: ${JSON.stringify(band)}`);
    assert.deepEqual(problems(log), []);
  } finally {
    await page.close();
  }
});

test('a lost WebGL context stops the frames; restored, the water goes on as if never lost',
     async () => {
  // Two instances of one reproducible run side by side; only the first loses its context.
  const { page, log } = await openInstances({ width: 640, height: 480, deviceScaleFactor: 1 },
                                            { n: 2, options: { frames: 40 } });
  try {
    await page.waitForFunction(() => window.fixture.waters[0].frames >= 10, { polling: 'raf' });
    const lost = await page.evaluate(async () => {
      const [first, second] = window.fixture.waters;
      window.loss = first.canvas.getContext('webgl').getExtension('WEBGL_lose_context');
      window.loss.loseContext();
      const frames = [first.frames, second.frames];
      await new Promise((done) => setTimeout(done, 500));
      return { before: frames, after: [first.frames, second.frames] };
    });
    assert.equal(lost.after[0], lost.before[0], 'frames counted while the context was lost');
    assert.ok(lost.after[1] > lost.before[1], 'the other instance went on');
    await page.evaluate(() => window.loss.restoreContext());
    await page.waitForFunction(() => window.fixture.waters.every((w) => w.finished),
                               { timeout: 60000, polling: 50 });
    // Above the fixture's text field.
    const halves = [await shot(page, { x: 0, y: 0, width: 320, height: 400 }),
                    await shot(page, { x: 320, y: 0, width: 320, height: 400 })];
    const d = await difference(shared.browser, ...halves);
    assert.ok(d.max <= 8, `frame 40 after the loss differs from the one never lost: ${JSON.stringify(d)}`);
    assert.deepEqual(problems(log), []);
  } finally {
    await page.close();
  }
});

test('two paused instances: a drop and steps on one change its picture, not the other\'s',
     async () => {
  const { page, log } = await openInstances({ width: 640, height: 480, deviceScaleFactor: 1 },
                                            { n: 2, options: { paused: true } });
  try {
    const clips = [{ x: 0, y: 0, width: 320, height: 480 }, { x: 320, y: 0, width: 320, height: 480 }];
    const before = [await shot(page, clips[0]), await shot(page, clips[1])];
    await page.evaluate(() => window.fixture.waters[0].drop(160, 240));
    await steps(page, 3, 0);
    await frames(page, 3, 1);
    const after = [await shot(page, clips[0]), await shot(page, clips[1])];
    assert.ok((await difference(shared.browser, before[0], after[0])).max > 24, 'the driven one moved');
    assert.equal((await difference(shared.browser, before[1], after[1])).max, 0, 'the other stayed');
    assert.deepEqual(problems(log), []);
  } finally {
    await page.close();
  }
});

test('created and destroyed 50 times: no context warning, nothing left, every instance freed',
     async () => {
  const { page, log } = await openInstances({ width: 320, height: 240, deviceScaleFactor: 1 });
  try {
    const cdp = await page.createCDPSession();
    // The page's objects in the JS heap after collecting, from a heap snapshot: neither the
    // machine code the engine keeps for the module's functions once they have run often (about
    // 150 KB after the first few instances, then flat), which is not the page's memory, nor
    // what lies outside the JS heap (the wasm memories, the document's own objects).
    const heapAfterCollecting = async () => {
      // The DevTools console keeps what each instance logged: not the page's memory either.
      await cdp.send('Runtime.discardConsoleEntries');
      for (let i = 0; i < 3; ++i) await cdp.send('HeapProfiler.collectGarbage');
      const chunks = [];
      const take = ({ chunk }) => chunks.push(chunk);
      cdp.on('HeapProfiler.addHeapSnapshotChunk', take);
      await cdp.send('HeapProfiler.takeHeapSnapshot', { reportProgress: false });
      cdp.off('HeapProfiler.addHeapSnapshotChunk', take);
      const { snapshot, nodes, strings } = JSON.parse(chunks.join(''));
      const fields = snapshot.meta.node_fields;
      const typeNames = snapshot.meta.node_types[0];
      const [type, name, size] = ['type', 'name', 'self_size'].map((f) => fields.indexOf(f));
      // The array buffers' contents (the wasm memories among them) are counted apart.
      let js = 0;
      let buffers = 0;
      for (let i = 0; i < nodes.length; i += fields.length) {
        const kind = typeNames[nodes[i + type]];
        if (kind === 'native' && strings[nodes[i + name]] === 'system / JSArrayBufferData')
          buffers += nodes[i + size];
        else if (kind !== 'code' && kind !== 'native') js += nodes[i + size];
      }
      return { js, buffers };
    };
    // Made, a frame drawn, destroyed: what the cycles leave in the element and whether each
    // canvas (which the program's instance holds, with its wasm memory) can be collected.
    const cycles = (count) => page.evaluate(async (n) => {
      const element = window.fixture.elements[0];
      window.canvases ??= [];
      for (let i = 0; i < n; ++i) {
        const water = await window.createWater(element);
        await new Promise((done) => water.addEventListener('frame', done, { once: true }));
        window.canvases.push(new WeakRef(water.canvas));
        water.destroy();
      }
      // The last instance's frame callback, already asked for, runs once more.
      await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
      return { children: element.childNodes.length, style: element.getAttribute('style') };
    }, count);
    // The page with its first instance running; then that instance destroyed but still
    // referenced by the page (as a page that keeps `water` does), and 49 more made and destroyed.
    const first = await heapAfterCollecting();
    await page.evaluate(() => window.fixture.waters[0].destroy());
    const heaps = [];
    let left;
    for (const n of [9, 40]) {
      left = await cycles(n);
      heaps.push(await heapAfterCollecting());
    }
    const line = (key) => [first, ...heaps].map((h) => h[key]).join(', ');
    console.log(`JS heap (without code) with the first instance, after 10 and 50: ${line('js')} bytes`);
    console.log(`array buffers (wasm memories) the same: ${line('buffers')} bytes`);
    for (const [key, what] of [['js', 'JS heap'], ['buffers', 'array buffers']])
      assert.ok(heaps[1][key] <= first[key] * 1.1,
                `${what} after 50 instances ${heaps[1][key]} bytes, more than 10 % over the first's ${first[key]}`);
    assert.deepEqual(left, { children: 0, style: '' }, 'the element as it was');
    const alive = await page.evaluate(
      () => window.canvases.map((w, i) => (w.deref() ? i : -1)).filter((i) => i >= 0));
    assert.deepEqual(alive, [], 'instances still reachable after destroy');
    assert.deepEqual(log.console.filter((m) => /Too many active WebGL contexts/.test(m.text)), []);
    assert.deepEqual(problems(log), []);
  } finally {
    await page.close();
  }
});

test('after the page was hidden for 10 s no browser frame runs more than two steps', async () => {
  const { page, log } = await openInstances({ width: 320, height: 480, deviceScaleFactor: 1 });
  try {
    await frames(page, 5);
    // The frames each browser frame draws: frame events grouped by the browser frame's time.
    await page.evaluate(() => {
      window.drawn = new Map();
      window.fixture.waters[0].addEventListener('frame', () => {
        const at = document.timeline.currentTime;
        window.drawn.set(at, (window.drawn.get(at) ?? 0) + 1);
      });
    });
    // Another tab in front hides the page (a lifecycle freeze through the DevTools protocol
    // leaves headless Chromium's page hidden for good).
    const other = await shared.browser.newPage();
    await other.bringToFront();
    assert.equal(await page.evaluate(() => document.visibilityState), 'hidden');
    await new Promise((done) => setTimeout(done, 10000));
    const hiddenAt = await page.evaluate(() => { window.drawn.clear(); return performance.now(); });
    await page.bringToFront();
    await other.close();
    await frames(page, 30);
    const perBrowserFrame = await page.evaluate(() => [...window.drawn.values()]);
    assert.ok(perBrowserFrame.length >= 15, `the water runs again (${perBrowserFrame.length})`);
    assert.ok(Math.max(...perBrowserFrame) <= 2,
              `frames per browser frame after ${hiddenAt.toFixed(0)} ms: ${perBrowserFrame}`);
    assert.deepEqual(problems(log), []);
  } finally {
    await page.close();
  }
});

test('reduced motion starts paused with a button to start; a text field keeps its keys',
     async () => {
  const { page, log } = await openInstances(
    { width: 320, height: 480, deviceScaleFactor: 1 },
    { media: [{ name: 'prefers-reduced-motion', value: 'reduce' }] });
  try {
    const picture = async () => {
      await frames(page, 3);
      return shot(page, { x: 0, y: 0, width: 320, height: 400 }); // above the text field
    };
    const same = async (a, b) => (await difference(shared.browser, a, b)).max === 0;
    const still = await picture();
    assert.ok(await same(still, await picture()), 'paused from the start');
    // "." steps the water, but not when typed into the page's text field.
    await page.type('#text', '. .');
    assert.ok(await same(still, await picture()), 'keys typed in the text field reached the water');
    assert.equal(await page.$eval('#text', (t) => t.value), '. .');
    await page.focus('.water canvas');
    await page.keyboard.press('.');
    const stepped = await picture();
    assert.ok(!(await same(still, stepped)), 'with the focus "." steps the water');
    // The visible way to start it.
    const button = await page.$('.water button');
    assert.ok(button, 'a button to start the water');
    await button.click();
    assert.ok(!(await same(stepped, await picture())), 'the button starts the water');
    assert.equal(await page.$('.water button'), null, 'and goes away');
    assert.deepEqual(problems(log), []);
  } finally {
    await page.close();
  }
});
