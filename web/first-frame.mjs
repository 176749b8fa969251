// How the page arrives over a given connection: when something is painted, when the first
// frame of water is shown, how many bytes came over the network, and how long drawing the
// data files took in the page. Used by the first-frame test and by measure-first-frame.mjs.

// The phone connection the page is built for: 1.6 Mbit/s down, 750 kbit/s up, 150 ms.
export const slowPhone = { latency: 150, downloadThroughput: 1.6e6 / 8,
                           uploadThroughput: 0.75e6 / 8 };

// Opens `url` in a new tab of `browser` over `conditions` (none: unthrottled) and waits for
// the first frame; `whileLoading(page)`, if given, runs as soon as the page has arrived. The
// tab stays open for the caller (`page`), with what it logged (`log`). Each tab is a first
// visit, in a browser context of its own: the service worker an earlier load installed would
// otherwise serve every file, unthrottled and uncounted.
export async function loadOver(browser, url, conditions = null, whileLoading = null) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.once('close', () => { context.close().catch(() => {}); });
  await page.setViewport({ width: 320, height: 480, deviceScaleFactor: 1, hasTouch: true });
  const log = { console: [], errors: [], requests: [] };
  page.on('console', (m) => log.console.push({ type: m.type(), text: m.text() }));
  page.on('pageerror', (e) => log.errors.push(String(e.stack ?? e)));
  page.on('request', (r) => log.requests.push(r.url()));
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  // Cache off: every run downloads what a first visit does.
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  if (conditions) {
    await cdp.send('Network.emulateNetworkConditions', { offline: false, ...conditions });
  }
  let bytes = 0;
  cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  // What the first paint showed, noted in the page when it happens: a check made from here
  // waits for the page's thread, which may by then have drawn the water.
  await page.evaluateOnNewDocument(() => {
    new PerformanceObserver((list, observer) => {
      if (!list.getEntriesByName('first-contentful-paint').length) return;
      observer.disconnect();
      const loading = document.getElementById('loading');
      window.atFirstPaint = { loadingShown: loading !== null && !loading.hidden,
                              frames: window.waterDemo?.frames ?? 0 };
    }).observe({ type: 'paint', buffered: true });
  });
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  const duringLoad = whileLoading ? await whileLoading(page) : null;
  await page.waitForFunction(() => window.waterDemo &&
                                   (window.waterDemo.frames >= 1 || window.waterDemo.error !== null),
                             { timeout: 60000, polling: 'raf' });
  const timing = await page.evaluate(() => ({
    firstFrameMs: performance.now(),
    firstPaintMs: performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? null,
    generationMs: window.waterDemo.generationMs ?? null,
    drawingMs: window.waterDemo.drawingMs ?? null,
    // When each file the page itself fetched had arrived.
    arrived: Object.fromEntries(performance.getEntriesByType('resource')
      .map((e) => [new URL(e.name).pathname.split('/').pop(), e.responseEnd])),
    error: window.waterDemo.error,
    atFirstPaint: window.atFirstPaint ?? null,
  }));
  if (timing.error !== null) throw new Error(`the page shows an error: ${timing.error}`);
  // Whatever is still on its way (nothing, when the page is done) is counted too.
  await new Promise((done) => setTimeout(done, 200));
  return { page, log, bytes, duringLoad, ...timing };
}
