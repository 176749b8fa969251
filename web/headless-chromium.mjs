// Debian's Chromium, headless, drawing WebGL in software (SwiftShader) as a machine without a
// GPU must; every console line and page error is kept for the tests and measurements to read.
import puppeteer from 'puppeteer-core';

export const chromiumPath = process.env.CHROMIUM ?? '/usr/bin/chromium';

export async function launch(extraArgs = []) {
  const args = [
    ...extraArgs,
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    // Pixels as the program wrote them, whatever the machine's display profile.
    '--force-color-profile=srgb',
  ];
  // Chromium's sandbox refuses to run as root (CI runs as root).
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromiumPath, headless: true, args });
}

// A page of the screen's size with touch input, recording what it says.
export async function openPage(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 320, height: 480, deviceScaleFactor: 1, hasTouch: true });
  const log = { console: [], errors: [] };
  page.on('console', (m) => log.console.push({ type: m.type(), text: m.text() }));
  page.on('pageerror', (e) => log.errors.push(String(e.stack ?? e)));
  page.on('requestfailed', (r) => log.errors.push(`request failed: ${r.url()}`));
  await page.goto(url, { waitUntil: 'load' });
  return { page, log };
}

// Waits until the page has shown at least `count` frames (or finished a reproducible run).
export async function framesShown(page, count, timeout = 60000) {
  await page.waitForFunction(
    (n) => window.waterDemo.error !== null || window.waterDemo.frames >= n,
    { timeout, polling: 50 }, count);
  const state = await page.evaluate(() => window.waterDemo);
  if (state.error !== null) throw new Error(`the page shows an error: ${state.error}`);
  return state.frames;
}
