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
