// The page as a phone keeps it: installable, working with no network once loaded, and replaced
// by a new version served. It runs on a copy of the page folder, which it changes as a new
// build would.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { launch, openPage, framesShown } from '../../headless-chromium.mjs';
import { serve } from '../../page-server.mjs';

const pageDir = process.env.WATER_PAGE_DIR; // water-demo.html, its files and its worker

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'water-offline-'));
const served = path.join(scratch, 'page');
let browser;
let server;
before(async () => {
  assert.ok(pageDir, 'WATER_PAGE_DIR names the built page');
  fs.cpSync(pageDir, served, { recursive: true });
  // Chromium writes into the home folder even with its own profile: keep it in the scratch.
  for (const name of ['HOME', 'XDG_CACHE_HOME', 'XDG_CONFIG_HOME']) process.env[name] = scratch;
  browser = await launch();
  server = await serve(served);
});
after(async () => {
  await browser?.close();
  await server?.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

// Frames advance: the program runs, not a picture left on the screen.
async function waterMoves(page) {
  const now = await framesShown(page, 1);
  return framesShown(page, now + 10);
}

// Resolves once a worker controls the page and its cache is the only one kept.
async function workerInCharge(page) {
  await page.waitForFunction(async () => navigator.serviceWorker.controller !== null &&
    (await caches.keys()).length === 1, { timeout: 60000, polling: 100 });
  return page.evaluate(async () => (await caches.keys())[0]);
}

// The browser offline, for the page and for the worker's own fetches (which the page's offline
// mode does not cover). The worker's session stays open: closing it would end the emulation.
let workerSession;
async function setOffline(page, offline) {
  await page.setOfflineMode(offline);
  if (!workerSession) {
    const target = await browser.waitForTarget((t) => t.type() === 'service_worker');
    workerSession = await target.createCDPSession();
    await workerSession.send('Network.enable');
  }
  await workerSession.send('Network.emulateNetworkConditions',
    { offline, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
}

test('the page is installable, runs offline after one load, and a new version replaces it', async () => {
  const { page, log } = await openPage(browser, server.url);
  try {
    await waterMoves(page);
    const { version } = await page.evaluate(() => window.waterApp);
    const scope = await page.evaluate(async () => (await window.waterApp.worker)?.scope);
    assert.equal(scope, new URL('./', server.url).href, 'the worker keeps the page\'s folder');
    const firstCache = await workerInCharge(page);
    assert.ok(firstCache.includes(version), `the cache ${firstCache} is named by ${version}`);

    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    await cdp.detach();

    // The installed page's splash screen and title bar wear the page's own colours.
    const manifest = JSON.parse(fs.readFileSync(path.join(served, 'manifest.webmanifest')));
    const colours = await page.evaluate((theme, background) => {
      const computed = (colour) => {
        const probe = document.createElement('span');
        probe.style.color = colour;
        document.body.append(probe);
        const value = getComputedStyle(probe).color;
        probe.remove();
        return value;
      };
      const meta = document.querySelector('meta[name="theme-color"]')?.content;
      return {
        page: [getComputedStyle(document.body).backgroundColor, computed(meta)],
        manifest: [computed(background), computed(theme)],
      };
    }, manifest.theme_color, manifest.background_color);
    assert.deepEqual(colours.manifest, colours.page, 'background and theme colour');

    await setOffline(page, true);
    await page.reload({ waitUntil: 'load' });
    await waterMoves(page);
    assert.equal(await page.evaluate(() => window.waterDemo.error), null);

    // A new build served: another version, and a changed file (the script telling it).
    await setOffline(page, false);
    const next = `${version}-next`;
    for (const file of ['service-worker.js', 'register.js']) {
      const name = path.join(served, file);
      const text = fs.readFileSync(name, 'utf8');
      assert.ok(text.includes(version), `${file} names the version`);
      fs.writeFileSync(name, text.replaceAll(version, next));
    }
    // The reload still shows the kept version and meanwhile installs the new one, which then
    // takes over and deletes the old cache; the next load shows the new version.
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction((name) => caches.keys().then((k) => k.length === 1 && k[0] !== name),
      { timeout: 60000, polling: 100 }, firstCache);
    await page.reload({ waitUntil: 'load' });
    assert.equal(await page.evaluate(() => window.waterApp.version), next);
    assert.ok((await workerInCharge(page)).includes(next));
    await waterMoves(page);
    assert.deepEqual(log.errors, []);
  } finally {
    await page.close();
  }
});

test('the page opened from disk registers no worker, links no manifest and says nothing about either', async () => {
  const { page, log } = await openPage(browser, `file://${path.join(served, 'water-demo.html')}`);
  try {
    assert.equal(await page.evaluate(() => window.waterApp.worker), null);
    assert.deepEqual(log.console.filter((m) => /manifest|service ?worker|work offline/i.test(m.text)), []);
  } finally {
    await page.close();
  }
});
