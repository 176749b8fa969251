// Writes the demo page as one file that works opened from disk (file://), where a page may
// load nothing beside itself: the page with its styles, its controls, the water-surface module,
// the program (its wasm inside, -sSINGLE_FILE) and the generator of its data (likewise) all
// written into it.
// node web/make-single-file.mjs <out.html> <page.html> <water-surface.mjs> <core.mjs>
//      <generator.js> <generator worker.js> <controls.js> <controls.css>
import fs from 'node:fs';

const [out, pageFile, surfaceFile, coreFile, generatorFile, workerFile, controlsFile, cssFile] =
  process.argv.slice(2);
if (!cssFile) {
  console.error('usage: node make-single-file.mjs <out.html> <page.html> <water-surface.mjs> ' +
                '<core.mjs> <generator.js> <worker.js> <controls.js> <controls.css>');
  process.exit(2);
}
// A script's text; inside a <script> element "</script" would end it early.
const read = (file) => {
  const text = fs.readFileSync(file, 'utf8');
  if (/<\/script/i.test(text))
    throw new Error(`${file} contains "</script" and cannot be written into the page`);
  return text;
};

// Replaces exactly one occurrence of `what`, so that a changed page fails here, not in a browser.
function replaceOnce(text, what, by, where) {
  const at = text.indexOf(what);
  if (at < 0 || text.indexOf(what, at + 1) >= 0)
    throw new Error(`${where}: expected exactly one ${JSON.stringify(what)}`);
  return text.slice(0, at) + by + text.slice(at + what.length);
}

let page = fs.readFileSync(pageFile, 'utf8');
// Opened from disk the page loads nothing beside itself: nothing to ask for early either.
const preloads = page.match(/^<link rel="(module)?preload"[^\n]*\n/gm) ?? [];
if (preloads.length === 0) throw new Error(`${pageFile}: expected the page's preloads`);
for (const link of preloads) page = replaceOnce(page, link, '', pageFile);
// Opened from disk there is no service worker to register, and no register.js beside it.
page = replaceOnce(page, '<script src="register.js" defer></script>\n', '', pageFile);
page = replaceOnce(page, '<script src="page-controls.js" defer></script>',
                   `<style id="page-controls-style">\n${fs.readFileSync(cssFile, 'utf8')}</style>\n` +
                   `<script>\n${read(controlsFile)}</script>\n` +
                   '<script type="text/plain" id="water-generator">\n' +
                   `${read(generatorFile)}\n${read(workerFile)}</script>`, pageFile);
// The program's factory stays in the module's scope; water-surface.mjs takes it from there
// instead of importing water-surface-core.mjs.
const core = replaceOnce(read(coreFile), 'export default createWaterCore;',
                         'const inlineWaterCore = createWaterCore;', coreFile);
page = replaceOnce(page, "import { createWater, drawingMs, generationMs } from './water-surface.mjs';",
                   `${core}\n${read(surfaceFile)}\n`, pageFile);
fs.writeFileSync(out, page);
