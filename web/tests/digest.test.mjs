// The simulation is bit-exact in the web build: the surface's digest under Node, after the
// textures load and after the demo's frames, equals the desktop build's.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';

const web = process.env.WATER_WEB_DIGEST;       // surface-digest.js
const native = process.env.WATER_NATIVE_DIGEST; // the desktop's surface-digest
const data = process.env.WATER_HOST_DATA_DIR;   // map1.dat and map2.dat

function digest(command, args, frames) {
  return execFileSync(command, [...args, String(frames)], { cwd: data, encoding: 'utf8',
                                                           stdio: ['ignore', 'pipe', 'ignore'] });
}

test('the web build computes the desktop build\'s surface, bit for bit', () => {
  assert.ok(web && native && data, 'WATER_WEB_DIGEST, WATER_NATIVE_DIGEST and WATER_HOST_DATA_DIR');
  for (const frames of [0, 1, 300, 3000]) {
    const expected = digest(native, [], frames);
    assert.match(expected, /^textures [0-9a-f]{16}\nsurface after \d+ frames [0-9a-f]{16}\n$/);
    // Node 20 needs its fetch off to run Emscripten's output.
    assert.equal(digest(process.execPath, ['--no-experimental-fetch', web], frames), expected,
                 `after ${frames} frames`);
  }
});
