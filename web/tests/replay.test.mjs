// Recordings between the page and the desktop: a session recorded through the page's API
// replays natively (water-capture --replay) to its digest, a native recording replays in the
// page to the same digest, and a text that is no recording is refused with the desktop's line.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { useInstancesFixture } from './instances-fixture.mjs';

const capture = process.env.WATER_CAPTURE;      // the desktop build's water-capture
const hostData = process.env.WATER_HOST_DATA_DIR; // its data files

const shared = useInstancesFixture();
let folder;
before(() => {
  assert.ok(capture && hostData, 'WATER_CAPTURE and WATER_HOST_DATA_DIR');
  folder = fs.mkdtempSync(path.join(os.tmpdir(), 'water-replay-'));
});
after(() => {
  if (folder) fs.rmSync(folder, { recursive: true, force: true });
});

// One instance filling a window of `width` x `height` at ratio 1, once it draws; what it logs.
async function openWater(width, height) {
  const page = await shared.browser.newPage();
  const log = { console: [], errors: [], events: [] };
  page.on('console', (m) => log.console.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => log.errors.push(String(e.stack ?? e)));
  await page.setViewport({ width, height });
  const query = new URLSearchParams({ n: '1', options: JSON.stringify({ paused: false }) });
  await page.goto(`${shared.origin}/instances.html?${query}`, { waitUntil: 'load' });
  await page.waitForFunction(() => window.fixture?.error !== null || window.fixture?.waters[0]?.frames > 0,
                             { timeout: 60000, polling: 50 });
  assert.equal(await page.evaluate(() => window.fixture.error), null);
  await page.evaluate(() => {
    window.heard = [];
    for (const type of ['notice', 'error'])
      window.fixture.waters[0].addEventListener(type, (e) => window.heard.push({ type, ...e.detail }));
  });
  return { page, log };
}

// Until the instance has drawn `count` more frames.
async function frames(page, count) {
  const now = await page.evaluate(() => window.fixture.waters[0].frames);
  await page.waitForFunction((n) => window.fixture.waters[0].frames >= n,
                             { timeout: 60000, polling: 10 }, now + count);
}

const endLine = /\nend (\d+) digest ([0-9a-f]{16})\n$/;

// water-capture --replay on a text: its exit status and standard error.
function replayNatively(name, text) {
  const file = path.join(folder, name);
  fs.writeFileSync(file, text);
  const run = spawnSync(capture, ['--replay', file, '--output', path.join(folder, `${name}-%d.png`)],
                        { cwd: hostData, encoding: 'utf8', timeout: 120000 });
  return { status: run.status, stderr: run.stderr, file };
}

test('a session recorded through the page replays natively and in the page to its digest', async () => {
  const { page, log } = await openWater(240, 360);
  try {
    await page.evaluate(() => window.fixture.waters[0].record());
    assert.deepEqual(await page.evaluate(() => {
      const w = window.fixture.waters[0];
      return { size: w.size, recording: w.recording };
    }), { size: [240, 360], recording: true });
    // Every command the page's API has, and the wheel's zoom, spread over three checkpoints.
    // The drop after the zoom lands elsewhere than it would unzoomed, and the one after the
    // camera's reset where it would: the replay must play both camera changes to match.
    const api = (command) => (page) => page.evaluate(`(${command})(window.fixture.waters[0])`);
    const session = [
      [api((w) => w.drop(120, 180)), 5],
      [api((w) => w.rain(true)), 12],
      [api((w) => w.drop(60, 100)), 8],
      [api((w) => w.pause()), 3],
      [api((w) => w.step()), 2], [api((w) => w.step()), 2], [api((w) => w.step()), 2],
      [api((w) => w.clearWater(true)), 3],
      [api((w) => w.play()), 3],
      [async (page) => { await page.mouse.move(120, 180); await page.mouse.wheel({ deltaY: 400 }); }, 4],
      [api((w) => w.drop(200, 300)), 4],
      [api((w) => w.resetCamera()), 2],
      [api((w) => w.drop(30, 330)), 10],
      [api((w) => w.rain(false)), 6],
      // The waits add up to 91 frames, so that a quick browser too passes the third checkpoint.
      [api((w) => w.clearWater(false)), 25],
    ];
    for (const [act, after] of session) {
      await act(page);
      await frames(page, after);
    }
    const text = await page.evaluate(() => window.fixture.waters[0].stopRecording());
    assert.match(text, /^water-recording 1 water-demo \S+\nsize 240x360\nrain-seed \d+\n/);
    for (const line of [/^\d+ drop 120 180$/m, /^\d+ drop 60 100$/m, /^\d+ drop 200 300$/m,
                        /^\d+ drop 30 330$/m, /^\d+ touch drag [-\d.]+ [-\d.]+ taps 1 fingers 2$/m,
                        /^\d+ rain on$/m,
                        /^\d+ rain off$/m, /^\d+ pause$/m, /^\d+ resume$/m,
                        /^\d+ clear-water on$/m, /^\d+ clear-water off$/m,
                        /^\d+ touch down 0 0 taps 2 fingers 1$/m, /^\d+ checkpoint [0-9a-f]{16}$/m])
      assert.match(text, line);
    assert.equal(text.match(/^\d+ step$/gm)?.length, 3, text);
    const [, recordedFrames, digest] = text.match(endLine) ?? [];
    assert.ok(Number(recordedFrames) >= 90, text);
    assert.equal(await page.evaluate(() => window.fixture.waters[0].stopRecording()), null,
                 'a second stop has nothing to give');

    const native = replayNatively('from-page.rec', text);
    assert.equal(native.status, 0, native.stderr);

    const inPage = await page.evaluate((t) => window.fixture.waters[0].replay(t), text);
    assert.deepEqual(inPage, { frames: Number(recordedFrames), digest, matched: true });
    assert.deepEqual(log.errors, []);
    assert.deepEqual(await page.evaluate(() => window.heard), []);
  } finally {
    await page.close();
  }
});

test('a native recording replays in the page at its size, refusing input with one notice', async () => {
  const recorded = path.join(folder, 'native.rec');
  execFileSync(capture, ['--frames', '95', '--size', '200x300', '--rain', '--clear-water',
                         '--drop', '100,150@10', '--drop', '40,260@50', '--record', recorded,
                         '--output', path.join(folder, 'native-%d.png')],
               { cwd: hostData, stdio: 'ignore' });
  const text = fs.readFileSync(recorded, 'utf8');
  const [, recordedFrames, digest] = text.match(endLine) ?? [];
  const { page, log } = await openWater(320, 480);
  try {
    await page.focus('canvas');
    const result = page.evaluate((t) => {
      const w = window.fixture.waters[0];
      const ended = w.replay(t);
      // A second fresh start while the first is under way would leave one program running.
      window.second = w.record().then(() => 'started', (error) => error.message);
      return ended;
    }, text);
    await page.waitForFunction(() => window.fixture.waters[0].replaying &&
                               window.fixture.waters[0].frames > 2, { timeout: 60000, polling: 10 });
    const shown = await page.evaluate(() => {
      const w = window.fixture.waters[0];
      w.drop(100, 100);
      w.rain(false);
      return { size: w.size, backing: [w.canvas.width, w.canvas.height],
               focused: document.activeElement === w.canvas };
    });
    // The new canvas keeps the focus the old one had, for the keys.
    assert.deepEqual(shown, { size: [200, 300], backing: [200, 300], focused: true });
    assert.deepEqual(await result, { frames: Number(recordedFrames), digest, matched: true });
    assert.equal(await page.evaluate(() => window.second),
                 'The water is already starting afresh for record() or replay().');
    assert.equal(await page.evaluate(() => document.querySelectorAll('canvas').length), 1);
    assert.deepEqual(await page.evaluate(() => window.heard), [
      { type: 'notice',
        message: `replaying: input is refused until the recording ends at frame ${recordedFrames}` },
    ]);
    assert.equal(await page.evaluate(() => window.fixture.waters[0].replaying), false);
    // The water is the visitor's again.
    await frames(page, 3);
    assert.deepEqual(log.errors, []);
    assert.deepEqual(log.console.filter((line) => /^(warn|error)/.test(line)), []);
  } finally {
    await page.close();
  }
});

test('a text that is no recording is refused with the desktop\'s line, and the water goes on', async () => {
  const good = 'water-recording 1 water-demo 1.0.0\nsize 200x300\nrain-seed 5\n10 drop 100 150\n' +
               'end 40 digest 0123456789abcdef\n';
  const bad = [
    ['cut short', good.slice(0, good.indexOf('end'))],
    ['a newer version', good.replace('water-recording 1', 'water-recording 2')],
    ['frames out of order', good.replace('10 drop', '50 drop')],
    ['nonsense', good.replace('drop 100 150', 'splash')],
    ['no line end at the end', good.trimEnd()],
  ];
  const { page, log } = await openWater(240, 360);
  try {
    const canvas = await page.evaluateHandle(() => window.fixture.waters[0].canvas);
    for (const [i, [name, text]] of bad.entries()) {
      const native = replayNatively(`bad-${i}.rec`, text);
      assert.equal(native.status, 1, `${name}: ${native.stderr}`);
      const expected = native.stderr.trim().replace(`water-capture: ${native.file}: `, '');
      assert.match(expected, /^line \d+: /, `${name}: ${native.stderr}`);
      const refused = await page.evaluate(async (t) => {
        window.heard = [];
        try {
          await window.fixture.waters[0].replay(t);
          return null;
        } catch (error) {
          return { message: error.message, heard: window.heard };
        }
      }, text);
      assert.deepEqual(refused, { message: expected, heard: [{ type: 'error', message: expected }] },
                       name);
    }
    // Nothing was restarted: the same run goes on drawing on the same canvas.
    assert.equal(await page.evaluate((c) => window.fixture.waters[0].canvas === c && c.isConnected,
                                     canvas), true);
    assert.equal(await page.evaluate(() => window.fixture.waters[0].replaying), false);
    await frames(page, 3);
    assert.deepEqual(log.errors, []);
  } finally {
    await page.close();
  }
});
