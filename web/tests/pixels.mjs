// Pictures compared by the browser's own PNG decoder, in a blank page of its own.

// Decodes PNG files (Buffers) in `page` and hands their RGBA pixels to `measure`, which runs
// in the page: measure(images) with images[i] = { width, height, data }.
async function inPage(page, pngs, measure) {
  return page.evaluate(async (encoded, measureSource) => {
    const images = [];
    for (const base64 of encoded) {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
                                             { colorSpaceConversion: 'none',
                                               premultiplyAlpha: 'none' });
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      images.push(context.getImageData(0, 0, bitmap.width, bitmap.height));
    }
    return (0, eval)(`(${measureSource})`)(images);
  }, pngs.map((b) => Buffer.from(b).toString('base64')), measure.toString());
}

// The largest and the mean difference of any colour channel between two pictures of one size.
export async function difference(browser, pngA, pngB) {
  const page = await browser.newPage();
  try {
    return await inPage(page, [pngA, pngB], ([a, b]) => {
      if (a.width !== b.width || a.height !== b.height)
        return { sizes: [[a.width, a.height], [b.width, b.height]], max: Infinity, mean: Infinity };
      let max = 0;
      let sum = 0;
      let count = 0;
      for (let i = 0; i < a.data.length; i += 4) {
        for (let c = 0; c < 3; ++c) {
          const d = Math.abs(a.data[i + c] - b.data[i + c]);
          max = Math.max(max, d);
          sum += d;
          ++count;
        }
      }
      return { sizes: [[a.width, a.height]], max, mean: sum / count };
    });
  } finally {
    await page.close();
  }
}

// The RGB colour of every pixel of the given rows of a picture.
export async function rows(browser, png, which) {
  const page = await browser.newPage();
  try {
    return await inPage(page, [png], new Function('images', `
      const [image] = images;
      return ${JSON.stringify(which)}.map((y) => {
        const row = [];
        for (let x = 0; x < image.width; ++x) {
          const i = (y * image.width + x) * 4;
          row.push([image.data[i], image.data[i + 1], image.data[i + 2]]);
        }
        return row;
      });`));
  } finally {
    await page.close();
  }
}

// How many pixels of each edge (top, bottom, left and right row or column) are within 1 of
// the colour `rgb` in every channel.
export async function edgePixelsOf(browser, png, rgb) {
  const page = await browser.newPage();
  try {
    return await inPage(page, [png], new Function('images', `
      const [image] = images;
      const colour = ${JSON.stringify(rgb)};
      const is = (x, y) => {
        const i = (y * image.width + x) * 4;
        return colour.every((v, c) => Math.abs(image.data[i + c] - v) <= 1);
      };
      const count = (n, at) => { let k = 0; for (let i = 0; i < n; ++i) k += at(i) ? 1 : 0; return k; };
      const w = image.width, h = image.height;
      return { top: count(w, (x) => is(x, 0)), bottom: count(w, (x) => is(x, h - 1)),
               left: count(h, (y) => is(0, y)), right: count(h, (y) => is(w - 1, y)) };`));
  } finally {
    await page.close();
  }
}

// Where two pictures of one size differ by more than `threshold` in a channel: the centre of
// those pixels, and how many there are.
export async function changedCentre(browser, pngA, pngB, threshold) {
  const page = await browser.newPage();
  try {
    return await inPage(page, [pngA, pngB], new Function('images', `
      const [a, b] = images;
      let sx = 0, sy = 0, n = 0;
      for (let y = 0; y < a.height; ++y)
        for (let x = 0; x < a.width; ++x) {
          const i = (y * a.width + x) * 4;
          for (let c = 0; c < 3; ++c)
            if (Math.abs(a.data[i + c] - b.data[i + c]) > ${threshold}) {
              sx += x; sy += y; ++n; break;
            }
        }
      return { x: sx / n, y: sy / n, count: n };`));
  } finally {
    await page.close();
  }
}

// The part `clip` ({ x, y, width, height }) of a picture, as a PNG file.
export async function cropped(browser, png, clip) {
  const page = await browser.newPage();
  try {
    const base64 = await page.evaluate(async (encoded, { x, y, width, height }) => {
      const bytes = Uint8Array.from(atob(encoded), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
                                             { colorSpaceConversion: 'none',
                                               premultiplyAlpha: 'none' });
      const canvas = new OffscreenCanvas(width, height);
      canvas.getContext('2d').drawImage(bitmap, -x, -y);
      const blob = await canvas.convertToBlob({ type: 'image/png' });
      const out = new Uint8Array(await blob.arrayBuffer());
      let text = '';
      for (const b of out) text += String.fromCharCode(b);
      return btoa(text);
    }, Buffer.from(png).toString('base64'), clip);
    return Buffer.from(base64, 'base64');
  } finally {
    await page.close();
  }
}
