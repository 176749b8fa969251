// The page in Debian's Chromium: it runs clean, shows the desktop's picture, follows the mouse
// and the fingers, and says so on the page when it cannot run.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { launch, openPage, framesShown } from '../headless-chromium.mjs';
import { difference, rows } from './pixels.mjs';
import { serve } from '../page-server.mjs';

const pageDir = process.env.WATER_PAGE_DIR;        // water-demo.html and its files
const capture = process.env.WATER_CAPTURE;         // the desktop build's water-capture
const hostData = process.env.WATER_HOST_DATA_DIR;  // the folder it runs in

let browser;
let server;
before(async () => {
  assert.ok(pageDir && capture && hostData, 'WATER_PAGE_DIR, WATER_CAPTURE and WATER_HOST_DATA_DIR');
  browser = await launch();
  server = await serve(pageDir);
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// The scene's clear colour (0.3, 0.3, 0.4) as 8-bit channels.
const clearColour = [77, 77, 102];
const isClearColour = (p) => p.every((v, i) => Math.abs(v - clearColour[i]) <= 1);

async function moreFrames(page, count) {
  const now = await page.evaluate(() => window.waterDemo.frames);
  return framesShown(page, now + count);
}

function problems(log) {
  return [
    ...log.errors,
    ...log.console.filter((m) => m.type === 'error').map((m) => `console error: ${m.text}`),
    // A normal run warns of nothing either (WebGL reports misuse, such as a texture name it
    // refuses, as warnings; so do the tool chain's libraries).
    ...log.console.filter((m) => m.type === 'warn' || m.type === 'warning' ||
                                 /WebGL|GL_INVALID/.test(m.text)).map((m) => `warning: ${m.text}`),
  ];
}

test('the page runs without a console error or warning, letterboxes the picture in the window and renders it anew at the window\'s size', async () => {
  const { page, log } = await openPage(browser, server.url);
  try {
    await framesShown(page, 30);
    assert.deepEqual(problems(log), []);
    const box = () => page.$eval('#water canvas', (c) => {
      const r = c.getBoundingClientRect();
      return [r.left, r.top, r.width, r.height, c.width, c.height];
    });
    assert.deepEqual(await box(), [0, 0, 320, 480, 320, 480]);
    // A wide window: full height, 2:3, centred.
    await page.setViewport({ width: 900, height: 600, deviceScaleFactor: 1, hasTouch: true });
    await moreFrames(page, 2);
    assert.deepEqual(await box(), [250, 0, 400, 600, 400, 600]);
    // A tall one, narrower than 2:3: all of it, as the screen's aspect needs no bar there.
    await page.setViewport({ width: 300, height: 900, deviceScaleFactor: 1, hasTouch: true });
    await moreFrames(page, 2);
    assert.deepEqual(await box(), [0, 0, 300, 900, 300, 900]);
    assert.deepEqual(problems(log), []);
  } finally {
    await page.close();
  }
});

test('a reproducible run of 300 frames shows the desktop capture\'s last frame', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'water-web-'));
  try {
    // Its last frame, frame 299 counted from 0.
    execFileSync(capture, ['--frames', '300', '--output', path.join(folder, 'desktop-%d.png')],
                 { cwd: hostData, stdio: 'ignore' });
    const reference = path.join(folder, 'desktop-299.png');
    const { page, log } = await openPage(browser, `${server.url}?frames=300`);
    try {
      await page.waitForFunction(() => window.waterDemo.finished || window.waterDemo.error,
                                 { timeout: 120000, polling: 100 });
      const state = await page.evaluate(() => window.waterDemo);
      assert.equal(state.error, null);
      assert.equal(state.frames, 300);
      // The water's picture alone, without the page's controls over it.
      await page.$eval('#controls', (c) => { c.style.display = 'none'; });
      const shown = await page.screenshot({ type: 'png' });
      const d = await difference(browser, fs.readFileSync(reference), shown);
      // The desktop keeps 5-6-5 colour: up to 8 apart in a channel, never more.
      assert.ok(d.max <= 8, `largest channel difference ${d.max} (mean ${d.mean.toFixed(2)})`);
      assert.deepEqual(problems(log), []);
    } finally {
      await page.close();
    }
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

test('mouse and fingers move the camera as in the window', async () => {
  const { page, log } = await openPage(browser, server.url);
  try {
    await framesShown(page, 5);
    const edges = async () => {
      await moreFrames(page, 3);
      const [top, bottom] = await rows(browser, await page.screenshot({ type: 'png' }), [0, 479]);
      return { top: top.every(isClearColour), bottom: bottom.every(isClearColour) };
    };
    const water = { top: false, bottom: false };
    const away = { top: true, bottom: true };
    assert.deepEqual(await edges(), water, 'at rest the water fills the screen');

    // Two fingers (the right button) dragged upward: the camera moves away.
    await page.mouse.move(160, 460);
    await page.mouse.down({ button: 'right' });
    await page.mouse.move(160, 20, { steps: 8 });
    await page.mouse.up({ button: 'right' });
    assert.deepEqual(await edges(), away, 'after the right-button drag');

    // A double click resets the camera.
    await page.mouse.click(160, 240, { count: 2 });
    assert.deepEqual(await edges(), water, 'after the double click');

    // Two real fingers dragged upward on the touch screen zoom out the same way.
    const cdp = await page.createCDPSession();
    const fingers = (y) => [{ x: 130, y, id: 1 }, { x: 190, y, id: 2 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(460) });
    for (let y = 405; y >= 20; y -= 55)
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(y) });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    assert.deepEqual(await edges(), away, 'after the two-finger drag');
    assert.deepEqual(problems(log), []);
  } finally {
    await page.close();
  }
});

test('what keeps the demo from running is said on the page', async () => {
  const cases = [
    { what: 'a generator of the data that does not load', hide: ['page-assets-worker.js'], query: '',
      message: /textures could not be drawn: page-assets-worker\.js could not be loaded/ },
    { what: 'a generator whose wasm does not load', hide: ['water-assets.wasm'], query: '',
      message: /textures could not be drawn: water-assets\.wasm could not be loaded/ },
    { what: 'a program that does not load', hide: ['water-surface-core.mjs'], query: '',
      message: /water-surface-core\.mjs.*could not be loaded/ },
    { what: 'a frames option that is no frame count', hide: [], query: '?frames=ten',
      message: /frames option must be a whole number/ },
  ];
  for (const c of cases) {
    const broken = await serve(pageDir, { hide: c.hide });
    try {
      const { page } = await openPage(browser, broken.url + c.query);
      try {
        await page.waitForSelector('#message:not([hidden])', { timeout: 30000 });
        assert.match(await page.$eval('#message', (m) => m.textContent), c.message, c.what);
        assert.equal(await page.evaluate(() => window.waterDemo.frames), 0, c.what);
      } finally {
        await page.close();
      }
    } finally {
      await broken.close();
    }
  }
});

test('keys reach the application: Space pauses the water, "." steps it, H helps', async () => {
  const { page, log } = await openPage(browser, server.url);
  try {
    await framesShown(page, 5);
    const picture = async () => {
      await moreFrames(page, 3);
      return page.screenshot({ type: 'png' });
    };
    const same = async (a, b) => (await difference(browser, a, b)).max === 0;
    await page.keyboard.press('Space');
    const paused = await picture();
    assert.ok(await same(paused, await picture()), 'paused: the picture stays');
    await page.keyboard.press('.');
    const stepped = await picture();
    assert.ok(!(await same(paused, stepped)), 'a step moves the water');
    assert.ok(await same(stepped, await picture()), 'and only once');
    await page.keyboard.press('Space');
    assert.ok(!(await same(stepped, await picture())), 'resumed: the water moves again');
    // H prints the help on the console: only what works in a page (no files, no quit key).
    await page.keyboard.press('h');
    await moreFrames(page, 3);
    const help = log.console.map((m) => m.text).join('\n');
    assert.match(help, /Space +pause or resume/);
    assert.match(help, /double click \(double tap\) +reset the camera/);
    assert.doesNotMatch(help, /water-NNNN|S or F12|Esc or Ctrl\+Q/);
    assert.deepEqual(problems(log), []);
  } finally {
    await page.close();
  }
});

test('a browser without WebGL is told so on the page', async () => {
  const noWebGL = await launch(['--disable-3d-apis']);
  try {
    const { page } = await openPage(noWebGL, server.url);
    await page.waitForSelector('#message:not([hidden])', { timeout: 30000 });
    assert.match(await page.$eval('#message', (m) => m.textContent), /needs WebGL/);
    assert.equal(await page.evaluate(() => window.waterDemo.frames), 0);
  } finally {
    await noWebGL.close();
  }
});

test('the page\'s controls, tapped on a phone, pause, step, rain, clear the water and help', async () => {
  const page = await browser.newPage();
  const log = { console: [], errors: [] };
  page.on('console', (m) => log.console.push({ type: m.type(), text: m.text() }));
  page.on('pageerror', (e) => log.errors.push(String(e.stack ?? e)));
  try {
    await page.setViewport({ width: 320, height: 480, deviceScaleFactor: 2, hasTouch: true,
                             isMobile: true });
    await page.goto(server.url, { waitUntil: 'load' });
    await framesShown(page, 5);
    const picture = async () => {
      await moreFrames(page, 3);
      return page.screenshot({ type: 'png', clip: { x: 0, y: 60, width: 320, height: 420 } });
    };
    const same = async (a, b) => (await difference(browser, a, b)).max === 0;
    // Folded until tapped: one button shows.
    assert.equal(await page.$eval('#control-pause', (b) => b.offsetParent === null), true);
    await page.tap('#controls-menu');
    await page.tap('#control-pause');
    assert.equal(await page.$eval('#control-pause', (b) => b.textContent), 'Play');
    const paused = await picture();
    assert.ok(await same(paused, await picture()), 'paused: the picture stays');
    await page.tap('#control-step');
    const stepped = await picture();
    assert.ok(!(await same(paused, stepped)), 'a step moves the water');
    assert.ok(await same(stepped, await picture()), 'and only once');
    // Clear water shows the stony floor through the reflection: the picture changes at once.
    await page.tap('#control-clear');
    const clear = await picture();
    assert.ok(!(await same(stepped, clear)), 'clear water changes the picture while paused');
    assert.equal(await page.$eval('#control-clear', (b) => b.getAttribute('aria-pressed')), 'true');
    // Rain drops into still water: with clear water off again and the water moving, drops.
    await page.tap('#control-clear');
    await page.tap('#control-rain');
    assert.equal(await page.$eval('#control-rain', (b) => b.getAttribute('aria-pressed')), 'true');
    await page.tap('#control-pause');
    await moreFrames(page, 30);
    assert.ok(!(await same(stepped, await picture())), 'resumed with rain: the water moves');
    // The help is on the page and speaks of fingers, not keys.
    await page.tap('#control-help');
    const help = await page.$eval('#help', (h) => (h.hidden ? null : h.textContent));
    assert.match(help ?? '', /two fingers.*zoom/);
    assert.doesNotMatch(help, /Space|F11|S or F12|Esc/);
    await page.tap('#help-close');
    assert.equal(await page.$eval('#help', (h) => h.hidden), true);
    assert.deepEqual(problems(log), []);
  } finally {
    await page.close();
  }
});

test('the controls show the water\'s state: paused under reduced motion, and as keys change it',
     async () => {
  const page = await browser.newPage();
  const log = { console: [], errors: [] };
  page.on('console', (m) => log.console.push({ type: m.type(), text: m.text() }));
  page.on('pageerror', (e) => log.errors.push(String(e.stack ?? e)));
  try {
    await page.setViewport({ width: 320, height: 480, deviceScaleFactor: 1 });
    await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
    await page.goto(server.url, { waitUntil: 'load' });
    await framesShown(page, 2);
    const bar = () => page.evaluate(() => ({
      pause: document.getElementById('control-pause').textContent,
      rain: document.getElementById('control-rain').getAttribute('aria-pressed'),
      clear: document.getElementById('control-clear').getAttribute('aria-pressed'),
    }));
    assert.deepEqual(await bar(), { pause: 'Play', rain: 'false', clear: 'false' }, 'at the start');
    await page.focus('#water canvas');
    const keys = [
      [' ', { pause: 'Pause', rain: 'false', clear: 'false' }],
      ['r', { pause: 'Pause', rain: 'true', clear: 'false' }],
      ['c', { pause: 'Pause', rain: 'true', clear: 'true' }],
      [' ', { pause: 'Play', rain: 'true', clear: 'true' }],
      ['R', { pause: 'Play', rain: 'false', clear: 'true' }],
    ];
    for (const [key, expected] of keys) {
      await page.keyboard.press(key === ' ' ? 'Space' : key);
      assert.deepEqual(await bar(), expected, `after "${key}"`);
    }
    // The bar's Play starts the water, and the instance says so.
    await page.click('#controls-menu');
    await page.click('#control-pause');
    assert.deepEqual(await page.evaluate(() => window.waterDemo.water.state),
                     { paused: false, rain: false, clearWater: true });
    assert.equal((await bar()).pause, 'Pause');
    assert.deepEqual(problems(log), []);
  } finally {
    await page.close();
  }
});

test('the mouse wheel over the water zooms', async () => {
  const { page, log } = await openPage(browser, server.url);
  try {
    await framesShown(page, 5);
    const edges = async () => {
      await moreFrames(page, 3);
      const [top, bottom] = await rows(browser, await page.screenshot({ type: 'png' }), [0, 479]);
      return { top: top.every(isClearColour), bottom: bottom.every(isClearColour) };
    };
    await page.mouse.move(160, 240);
    for (let i = 0; i < 10; ++i) await page.mouse.wheel({ deltaY: 100 });
    assert.deepEqual(await edges(), { top: true, bottom: true }, 'turned towards the user: away');
    for (let i = 0; i < 10; ++i) await page.mouse.wheel({ deltaY: -100 });
    assert.deepEqual(await edges(), { top: false, bottom: false }, 'and back');
    assert.equal(await page.evaluate(() => window.scrollY), 0, 'the page does not scroll');
    assert.deepEqual(problems(log), []);
  } finally {
    await page.close();
  }
});

test('the single file opened from disk draws moving water and asks the network for nothing', async () => {
  const file = path.join(pageDir, 'water-demo-standalone.html');
  const page = await browser.newPage();
  const log = { console: [], errors: [] };
  const requests = [];
  page.on('console', (m) => log.console.push({ type: m.type(), text: m.text() }));
  page.on('pageerror', (e) => log.errors.push(String(e.stack ?? e)));
  page.on('request', (r) => requests.push(r.url()));
  try {
    await page.setViewport({ width: 320, height: 480, deviceScaleFactor: 1 });
    await page.goto(`file://${file}`, { waitUntil: 'load' });
    await framesShown(page, 10);
    const first = await page.screenshot({ type: 'png' });
    await moreFrames(page, 10);
    const later = await page.screenshot({ type: 'png' });
    assert.ok((await difference(browser, first, later)).max > 0, 'the water moves');
    // Only the file itself, the generator's worker (a blob) and the wasm inside (data:).
    assert.deepEqual(requests.filter((url) => !/^(file|blob|data):/.test(url)), []);
    assert.deepEqual(problems(log), []);
  } finally {
    await page.close();
  }
});
