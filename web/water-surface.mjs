// The water on any page: createWater(element, options) puts an animated water surface in an
// element and returns a promise of its instance; <water-surface> does the same as an HTML
// element. Each instance is its own instance of the program (water-surface-core.mjs): its own
// canvas, GL context, surface and loop. Every method goes to the program's one command entry,
// where the command joins the mouse, touch and key input in order.

const here = new URL('.', import.meta.url);
const coreScript = 'water-surface-core.mjs';
const coreWasm = 'water-surface-core.wasm';
const generatorWorker = 'page-assets-worker.js';
const generatorWasm = 'water-assets.wasm';

// Where the program reads its data files: the map files in the working folder, the images in
// the image folder (the build writes it in).
const imageFolder = '@WATER_IMAGE_DIR@';
const fileFolders = { 'map1.dat': '/', 'map2.dat': '/', 'sky.raw': imageFolder,
                      'stone3.raw': imageFolder };

// A phone at ratio 3 (1170 x 2532) stays under it; a 4K screen full of water is capped.
export const defaultMaxPixels = 4000000;

// ScriptCommand::Kind in platform/include/platform/ScriptCommand.h, in its order.
const Command = { drop: 0, pause: 1, play: 2, step: 3, rain: 4, clearWater: 5, resetCamera: 6 };

// The program, its compiled wasm and its data are loaded once for all instances; a failed load
// is tried again by the next createWater. The wasm is asked for beside the program's script,
// not after it, and compiled while it downloads.
let coreLoad = null;
let wasmLoad = null;
let dataLoad = null;

// The single-file page (make-single-file.mjs) writes the program, its wasm inside, into the
// same module as this script, as inlineWaterCore; nothing is then loaded beside the page.
const inlineCore = typeof inlineWaterCore === 'function' ? inlineWaterCore : null;

function loadCore() {
  if (inlineCore) {
    // The single file: the program's factory and its emulation's names share this scope.
    return Promise.resolve({ default: inlineCore,
      forgetGLEmulation: typeof forgetGLEmulation === 'function' ? forgetGLEmulation : undefined });
  }
  coreLoad ??= import(new URL(coreScript, here).href).then((m) => m, () => {
    coreLoad = null;
    throw new Error(`The water's program (${coreScript}) could not be loaded.`);
  });
  return coreLoad;
}

function loadWasm() {
  if (inlineCore) return Promise.resolve(null);
  wasmLoad ??= WebAssembly.compileStreaming(fetch(new URL(coreWasm, here))).catch((error) => {
    wasmLoad = null;
    throw new Error(`The water's program (${coreWasm}) could not be loaded: ${error.message}`);
  });
  return wasmLoad;
}

// The four data files, drawn by our own generator in workers (page-assets-worker.js) rather
// than downloaded: { name: Uint8Array }. The pool picture's rows are split over `workers`
// workers, the first of which joins the bands and writes the files. Their script is fetched
// once and the generator's wasm compiled once, side by side. A page opened from disk carries
// the script, the wasm inside, in an element #water-generator. generationMs: from the request
// to the files; drawingMs: the workers' drawing added up.
export let generationMs = null;
export let drawingMs = null;
const poolRows = 1024; // kPoolWaterSize in assets/AssetImages.h
// Past 4 workers the bands shrink less than the join, which one worker does, and each worker
// holds a generator of its own (16 MB or more).
const processors = () => Math.max(2, Math.min(4, navigator.hardwareConcurrency || 2));

export async function drawDataFiles(workers = processors()) {
  if (!Number.isInteger(workers) || workers < 1 || workers > poolRows)
    throw new RangeError(`workers must be a whole number from 1 to ${poolRows}, not ${workers}`);
  const started = performance.now();
  const inline = document.getElementById('water-generator');
  const loadFailed = (file) => (error) => {
    throw new Error(`${file} could not be loaded: ${error.message}`);
  };
  const [text, module] = await Promise.all([
    inline ? inline.textContent : fetch(new URL(generatorWorker, here)).then((response) => {
      if (!response.ok) throw new Error(`${response.status} ${response.statusText}`);
      return response.text();
    }).catch(loadFailed(generatorWorker)),
    inline ? null : WebAssembly.compileStreaming(fetch(new URL(generatorWasm, here)))
      .catch(loadFailed(generatorWasm)),
  ]);
  const script = URL.createObjectURL(new Blob([text], { type: 'text/javascript' }));
  const drawers = Array.from({ length: workers }, () => new Worker(script));
  try {
    const { files, milliseconds } = await new Promise((resolve, reject) => {
      const bands = [];
      let drawing = 0;
      let waiting = workers - 1;
      drawers.forEach((worker, i) => {
        worker.onmessage = ({ data }) => {
          if (data.error) return reject(new Error(data.error));
          drawing += data.milliseconds;
          if (data.files) return resolve({ files: data.files, milliseconds: drawing });
          bands[i - 1] = data.band;
          if (--waiting === 0) drawers[0].postMessage({ bands }, bands.map((band) => band.buffer));
        };
        worker.onerror = (event) => {
          event.preventDefault();
          reject(new Error(event.message || `${generatorWorker} did not start`));
        };
        const first = Math.floor((i * poolRows) / workers);
        const end = Math.floor(((i + 1) * poolRows) / workers);
        worker.postMessage({ module, first, count: end - first, joins: i === 0 });
      });
      if (waiting === 0) drawers[0].postMessage({ bands });
    });
    generationMs = performance.now() - started;
    drawingMs = milliseconds;
    return files;
  } finally {
    for (const worker of drawers) worker.terminate();
    URL.revokeObjectURL(script);
  }
}

function loadData() {
  dataLoad ??= drawDataFiles().catch((error) => {
    dataLoad = null;
    throw new Error(`The water's textures could not be drawn: ${error.message}`);
  });
  return dataLoad;
}

const emulationBanner = /^WARNING: using emscripten GL (emulation|immediate mode emulation)\b/;

// Puts the data files into a program's file system before it runs.
function placeFiles(core, files) {
  for (const [name, bytes] of Object.entries(files)) {
    const folder = fileFolders[name];
    if (folder !== '/') core.FS_createPath('/', folder.slice(1), true, true);
    core.FS_createDataFile(folder, name, bytes, true, false, false);
  }
}

function hasWebGL() {
  const gl = document.createElement('canvas').getContext('webgl');
  if (!gl) return false;
  gl.getExtension('WEBGL_lose_context')?.loseContext();
  return true;
}

// The widest picture the scene fills: its camera sees the water edge to edge across a 2:3
// screen, and beside it on a wider one.
export const widestAspect = 2 / 3;

// The canvas's backing store for an element of cssWidth x cssHeight CSS pixels: its physical
// pixels, scaled down with the aspect kept when there are more than maxPixels. An element
// wider than the scene fills gets a picture of the widest aspect instead, as wide as the element
// with 'cover' (cut above and below) or as tall with 'contain' (bars beside it).
export function backingStoreSize(cssWidth, cssHeight, ratio, maxPixels = defaultMaxPixels,
                                 fit = 'cover') {
  cssWidth = Math.max(1, cssWidth);
  cssHeight = Math.max(1, cssHeight);
  if (cssWidth > cssHeight * widestAspect) {
    if (fit === 'cover') cssHeight = cssWidth / widestAspect;
    else cssWidth = cssHeight * widestAspect;
  }
  let width = cssWidth * ratio;
  let height = cssHeight * ratio;
  if (width * height > maxPixels) {
    const scale = Math.sqrt(maxPixels / (width * height));
    width *= scale;
    height *= scale;
  }
  return [Math.max(1, Math.floor(width)), Math.max(1, Math.floor(height))];
}

const reducedMotion = () => matchMedia('(prefers-reduced-motion: reduce)').matches;

class Water extends EventTarget {
  #core = null;
  #element;
  #wrapper;
  #canvas;
  #playButton = null;
  #resize = null;
  #restorePosition = null;
  #destroyed = false;
  #forget;
  frames = 0;
  finished = false;

  constructor(element, canvas, wrapper, restorePosition, forget) {
    super();
    this.#forget = forget;
    this.#element = element;
    this.#canvas = canvas;
    this.#wrapper = wrapper;
    this.#restorePosition = restorePosition;
  }

  get canvas() { return this.#canvas; }
  get destroyed() { return this.#destroyed; }

  // Called once the program runs.
  attach(core) {
    this.#core = core;
    this.#resize = new ResizeObserver(() => this.#core?._water_fit());
    this.#resize.observe(this.#element);
  }

  #command(kind, on = false, x = 0, y = 0) {
    if (this.#core && !this.#destroyed) this.#core._water_command(kind, on ? 1 : 0, x, y);
    return this;
  }

  // x and y in CSS pixels of the element.
  drop(x, y) { return this.#command(Command.drop, false, x, y); }
  rain(on = true) { return this.#command(Command.rain, on); }
  pause() { return this.#command(Command.pause); }
  play() { this.#removePlayButton(); return this.#command(Command.play); }
  step() { return this.#command(Command.step); }
  clearWater(on = true) { return this.#command(Command.clearWater, on); }
  resetCamera() { return this.#command(Command.resetCamera); }

  // A visible way to start water that reduced motion kept still.
  offerPlay() {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = '\u25B6 Play the water';
    button.style.cssText = 'position:absolute;left:50%;top:50%;transform:translate(-50%,-50%);' +
      'padding:0.6em 1.2em;font:inherit;font-size:16px;border-radius:6px;border:0;' +
      'background:rgba(20,30,50,0.85);color:#fff;cursor:pointer;z-index:1';
    button.addEventListener('click', () => this.play());
    this.#wrapper.append(button);
    this.#playButton = button;
  }

  #removePlayButton() {
    this.#playButton?.remove();
    this.#playButton = null;
  }

  report(type, detail) {
    if (!this.#destroyed) this.dispatchEvent(new CustomEvent(type, { detail }));
  }

  // Stops the loop and the listeners, frees the WebGL context at once and leaves the element
  // as it was.
  destroy() {
    if (this.#destroyed) return;
    this.#destroyed = true;
    this.#resize?.disconnect();
    if (this.#core) this.#core._water_stop();
    // Dropping the references would free the context only when the collector runs; browsers
    // allow a few contexts at a time.
    this.#canvas.getContext('webgl')?.getExtension('WEBGL_lose_context')?.loseContext();
    this.#wrapper.remove();
    this.#restorePosition();
    this.#core = null;
    this.#forget();
  }
}

// Puts the water in `element` (which it fills); resolves to the instance once it runs, or
// rejects with an Error saying why it cannot.
export async function createWater(element, options = {}) {
  if (!(element instanceof HTMLElement)) throw new TypeError('createWater needs an element');
  const fit = options.fit ?? 'cover';
  if (fit !== 'cover' && fit !== 'contain')
    throw new RangeError(`fit must be 'cover' or 'contain', not '${fit}'`);
  // All three at once, before the check for WebGL (a context made and lost, which takes a
  // while): the program's script, its wasm and the drawing of its data. Without WebGL they
  // end unused, and unobserved failures must not reach the console.
  const dataDrawn = loadData();
  const coreLoaded = Promise.all([loadCore(), loadWasm().catch(() => null)]);
  dataDrawn.catch(() => {});
  coreLoaded.catch(() => {});
  if (!hasWebGL())
    throw new Error('The water needs WebGL, which this browser does not offer or has turned off.');
  const [coreModule] = await coreLoaded;
  const createCore = coreModule.default;

  // The canvas sits in an element of its own that fills the given one.
  const oldPosition = element.style.position;
  if (getComputedStyle(element).position === 'static') element.style.position = 'relative';
  const restorePosition = () => { element.style.position = oldPosition; };
  const wrapper = document.createElement('div');
  wrapper.style.cssText = 'position:absolute;inset:0;overflow:hidden;';
  const canvas = document.createElement('canvas');
  canvas.style.cssText = 'position:absolute;display:block;outline:none;touch-action:none;' +
    'user-select:none;-webkit-user-select:none;-webkit-touch-callout:none;';
  canvas.setAttribute('role', 'img');
  canvas.setAttribute('aria-label', options.label ?? 'Animated water surface');
  const interactive = options.interactive ?? true;
  if (interactive) {
    canvas.tabIndex = 0;
    // The program keeps the press from moving the focus; the water takes it, for its keys.
    canvas.addEventListener('pointerdown', () => canvas.focus({ preventScroll: true }));
    // The right button drags; it must not open the browser's menu.
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  } else {
    canvas.style.pointerEvents = 'none';
  }
  wrapper.append(canvas);
  element.append(wrapper);

  const ratio = window.devicePixelRatio || 1;
  const [width, height] = options.size ??
    backingStoreSize(element.clientWidth || 320, element.clientHeight || 480, ratio,
                     options.maxPixels ?? defaultMaxPixels, fit);
  const water = new Water(element, canvas, wrapper, restorePosition,
                          coreModule.forgetGLEmulation ?? (() => {}));
  let startError = null;
  let started = false;
  const fail = (text) => {
    if (!started) startError ??= text;
    else water.report('error', { message: text });
  };
  let core;
  try {
    const compiled = await wasmLoad;
    const running = createCore({
      canvas,
      arguments: ['--size', `${width}x${height}`],
      fit,
      frames: options.frames ?? null,
      locateFile: (file) => new URL(file, here).href,
      // The wasm compiled once for every instance (a page from disk has it inside the script).
      instantiateWasm: compiled ? (imports, receive) => {
        WebAssembly.instantiate(compiled, imports).then(
          (instance) => receive(instance, compiled),
          (error) => fail(`The water's program could not start: ${error.message}`));
        return {};
      } : undefined,
      // The program runs once its data files are in its file system.
      preRun: [(core) => {
        core.addRunDependency('data files');
        dataDrawn.then((files) => {
          placeFiles(core, files);
          core.removeRunDependency('data files');
        }, () => { /* reported through dataDrawn below */ });
      }],
      showError: fail,
      // Emscripten's GL emulation announces itself on every start: the tool chain talking,
      // not the program, so those lines alone stay out of the console.
      printErr: (text) => { if (!emulationBanner.test(text)) console.warn(text); },
      onAbort: (what) => fail(`The water stopped: ${what}`),
      quit: (status, e) => { if (status !== 0) fail(`The water stopped: ${e?.message ?? status}`); },
      onFramesShown: (frames, finished) => {
        water.frames = frames;
        water.finished = finished;
        if (frames === 1 || (finished && frames <= 1)) water.report('ready');
        water.report('frame', { frames, finished });
      },
      onTitle: options.title ? (text) => { document.title = text; } : undefined,
    });
    [core] = await Promise.all([running, dataDrawn]);
  } catch (error) {
    startError ??= String(error?.message ?? error);
  }
  if (startError !== null) {
    water.destroy();
    throw new Error(startError);
  }
  started = true;
  water.attach(core);
  const paused = options.paused ?? reducedMotion();
  if (paused) water.pause();
  if (options.paused === undefined && paused) water.offerPlay();
  if (options.rain) water.rain(true);
  if (options.clearWater) water.clearWater(true);
  return water;
}

// <water-surface rain paused clear-water fit="contain" max-pixels="2000000"
//  interactive="false">: the water filling the element, made when it joins a document and
// destroyed when it leaves. Its instance is `.water`; its events come from the element too.
export class WaterSurfaceElement extends HTMLElement {
  static observedAttributes = ['rain', 'paused', 'clear-water'];
  #water = null;
  #making = null;
  #oldDisplay = null;

  get water() { return this.#water; }

  connectedCallback() {
    if (this.#making) return;
    if (getComputedStyle(this).display === 'inline') {
      this.#oldDisplay = this.style.display;
      this.style.display = 'block';
    }
    const maxPixels = this.getAttribute('max-pixels');
    const options = {
      rain: this.hasAttribute('rain'),
      clearWater: this.hasAttribute('clear-water'),
      fit: this.getAttribute('fit') ?? undefined,
      interactive: this.getAttribute('interactive') !== 'false',
      label: this.getAttribute('aria-label') ?? undefined,
    };
    if (this.hasAttribute('paused')) options.paused = true;
    if (maxPixels !== null) options.maxPixels = Number(maxPixels);
    const making = createWater(this, options).then((water) => {
      if (this.#making !== making) { water.destroy(); return; }
      this.#water = water;
      for (const type of ['ready', 'frame', 'error'])
        water.addEventListener(type, (e) => this.dispatchEvent(new CustomEvent(type, { detail: e.detail })));
    }, (error) => {
      if (this.#making === making)
        this.dispatchEvent(new CustomEvent('error', { detail: { message: error.message } }));
    });
    this.#making = making;
  }

  disconnectedCallback() {
    this.#making = null;
    this.#water?.destroy();
    this.#water = null;
    if (this.#oldDisplay !== null) this.style.display = this.#oldDisplay;
    this.#oldDisplay = null;
  }

  attributeChangedCallback(name, _old, value) {
    const water = this.#water;
    if (!water) return;
    const on = value !== null;
    if (name === 'rain') water.rain(on);
    else if (name === 'clear-water') water.clearWater(on);
    else if (name === 'paused') on ? water.pause() : water.play();
  }
}

if (!customElements.get('water-surface')) customElements.define('water-surface', WaterSurfaceElement);
