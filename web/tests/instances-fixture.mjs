// The instances fixture (fixtures/instances.html) served beside the module and its pages, and a
// browser to open it in: one of each for a test file's tests.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { launch } from '../headless-chromium.mjs';
import { serve } from '../page-server.mjs';

const pageDir = process.env.WATER_PAGE_DIR; // the module and its pages
const fixture = path.join(path.dirname(fileURLToPath(import.meta.url)), 'fixtures',
                          'instances.html');

// { browser, url, origin } (url: the served folder's), filled in before the file's first test and closed after its last.
export function useInstancesFixture() {
  const shared = { browser: null, url: null, origin: null };
  let server;
  before(async () => {
    assert.ok(pageDir, 'WATER_PAGE_DIR');
    shared.browser = await launch();
    server = await serve(pageDir, { extra: { 'instances.html': fixture } });
    shared.url = server.url;
    shared.origin = new URL(server.url).origin;
  });
  after(async () => {
    await shared.browser?.close();
    await server?.close();
  });
  return shared;
}
