// The water on any page: createWater(element, options) puts an animated water surface in an
// element and returns a promise of its instance; <water-surface> does the same as an HTML
// element. Each instance is its own instance of the program (water-surface-core.mjs): its own
// canvas, GL context, surface and loop. Every method goes to the program's one command entry,
// where the command joins the mouse, touch and key input in order.

const here = new URL('.', import.meta.url);
const coreScript = 'water-surface-core.mjs';
const coreWasm = 'water-surface-core.wasm';
const generatorWorker = 'page-assets-worker.js';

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

// The four data files, drawn by our own generator in a worker (page-assets-worker.js) rather
// than downloaded: { name: Uint8Array }. A page opened from disk carries the generator's
// script in an element #water-generator, and the worker starts from that text.
export let generationMs = null;
function loadData() {
  dataLoad ??= new Promise((resolve, reject) => {
    const inline = document.getElementById('water-generator');
    const worker = inline
      ? new Worker(URL.createObjectURL(new Blob([inline.textContent], { type: 'text/javascript' })))
      : new Worker(new URL(generatorWorker, here));
    worker.onmessage = ({ data }) => {
      worker.terminate();
      if (data.error) return reject(new Error(data.error));
      generationMs = data.milliseconds;
      resolve(data.files);
    };
    worker.onerror = (event) => {
      event.preventDefault();
      worker.terminate();
      reject(new Error(event.message || `${generatorWorker} could not be loaded`));
    };
  }).catch((error) => {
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

// A person's picture for the floor or the sky, decoded by the browser (upright as a photo viewer
// shows it) into RGBA pixels, which the program fits to its texture.
export const maxPicturePixels = 64000000;
const PictureRole = { floor: 0, sky: 1 }; // PagePicture::Role in platform/include/platform/PagePicture.h

function pictureName(source) {
  if (typeof source === 'string') return source;
  if (typeof File === 'function' && source instanceof File) return source.name || 'a file';
  if (source instanceof HTMLImageElement) return source.currentSrc || source.src || 'an image';
  if (source instanceof Blob) return 'a picture';
  if (typeof ImageBitmap === 'function' && source instanceof ImageBitmap) return 'an ImageBitmap';
  return String(source);
}

// Resolves to { bitmap, own } (own: made here, to be closed), or rejects with the reason alone.
async function decodePicture(source) {
  const undecodable = 'not a picture the browser can decode';
  if (typeof ImageBitmap === 'function' && source instanceof ImageBitmap)
    return { bitmap: source, own: false };
  let from = source;
  if (typeof source === 'string') {
    let response;
    try { response = await fetch(new URL(source, document.baseURI)); } catch (error) {
      throw `it could not be fetched (${error.message})`;
    }
    if (!response.ok) throw `fetching it failed with status ${response.status}`;
    from = await response.blob();
  } else if (source instanceof HTMLImageElement) {
    try { await source.decode(); } catch { throw undecodable; }
  } else if (!(source instanceof Blob)) {
    throw 'give a URL, a Blob or File, an <img> or an ImageBitmap';
  }
  try {
    return { bitmap: await createImageBitmap(from, { imageOrientation: 'from-image',
                                                     premultiplyAlpha: 'none' }), own: true };
  } catch { throw undecodable; }
}

// The picture's RGBA pixels, rows top to bottom; refused over the pixel limit before copying.
function picturePixels(bitmap) {
  const { width, height } = bitmap;
  if (width * height > maxPicturePixels)
    throw `too large (${width} x ${height}, over ${maxPicturePixels / 1e6} megapixels)`;
  if (width === 0 || height === 0) throw 'the picture is empty';
  const canvas = new OffscreenCanvas(width, height);
  const context = canvas.getContext('2d', { willReadFrequently: true });
  context.drawImage(bitmap, 0, 0);
  try { return context.getImageData(0, 0, width, height).data; } catch {
    throw 'another site\'s picture that it does not let this page read (CORS)';
  }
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
  #whenDrawn = []; // promises waiting for the next frame: [resolve, reject]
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

  // A person's picture as the floor (clear water turns on to show it) or the sky (what the
  // ripples reflect). Resolves once a frame shows it; on failure the previous picture stays,
  // and the promise rejects with the same message as the `error` event.
  setFloor(source) { return this.#picture('floor', source); }
  setSky(source) { return this.#picture('sky', source); }

  async #picture(role, source) {
    const name = pictureName(source);
    try {
      const pixels = await this.pictureForCore(source);
      if (this.finished) throw 'the water has stopped';
      this.givePicture(role, name, pixels);
      await new Promise((resolve, reject) => this.#whenDrawn.push([resolve, reject]));
    } catch (reason) {
      const message = `cannot show ${name}: ${reason?.message ?? reason}`;
      this.report('error', { message, picture: role });
      throw new Error(message);
    }
  }

  // Decoding and the size check, before the program exists if need be: { width, height, rgba }.
  async pictureForCore(source) {
    const { bitmap, own } = await decodePicture(source);
    try {
      return { width: bitmap.width, height: bitmap.height, rgba: picturePixels(bitmap) };
    } finally {
      if (own) bitmap.close();
    }
  }

  // Into the program's memory and its input: fitted and uploaded in its next frame.
  givePicture(role, name, { width, height, rgba }) {
    const core = this.#core;
    if (!core || this.#destroyed) throw 'the water was removed';
    const pixels = core._malloc(rgba.length);
    if (!pixels) throw 'not enough memory for it';
    const text = core.stringToNewUTF8(name);
    core.HEAPU8.set(rgba, pixels);
    const taken = core._water_picture(PictureRole[role], width, height, pixels, text);
    core._free(text);
    core._free(pixels);
    if (!taken) throw 'the water is not running';
  }

  // Each frame drawn answers the pictures given before it.
  framed(finished) {
    const waiting = this.#whenDrawn;
    this.#whenDrawn = [];
    for (const [resolve] of waiting) resolve();
    if (finished) this.#settleWaiting('the water has stopped');
  }

  #settleWaiting(reason) {
    for (const [, reject] of this.#whenDrawn) reject(reason);
    this.#whenDrawn = [];
  }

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
    this.#settleWaiting('the water was removed');
    this.#forget();
  }
}

// Puts the water in `element` (which it fills); resolves to the instance once it runs, or
// rejects with an Error saying why it cannot.
export async function createWater(element, options = {}) {
  if (!(element instanceof HTMLElement)) throw new TypeError('createWater needs an element');
  if (!hasWebGL())
    throw new Error('The water needs WebGL, which this browser does not offer or has turned off.');
  const fit = options.fit ?? 'cover';
  if (fit !== 'cover' && fit !== 'contain')
    throw new RangeError(`fit must be 'cover' or 'contain', not '${fit}'`);
  // All three at once: the program's script, its wasm and the drawing of its data.
  const dataDrawn = loadData();
  const [coreModule] = await Promise.all([loadCore(), loadWasm().catch(() => null)]);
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
  // The option pictures are decoded while the program loads and given before its first frame.
  const startPictures = ['floor', 'sky'].filter((role) => options[role] != null).map((role) =>
    water.pictureForCore(options[role]).then((pixels) => ({ role, pixels }), (reason) => {
      fail(`cannot show ${pictureName(options[role])}: ${reason?.message ?? reason}`);
      return null;
    }));
  let core;
  let givenPictures = [];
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
        // Nor is a frame drawn before the option pictures can be given.
        core.addRunDependency('pictures');
        Promise.all(startPictures).then(() => core.removeRunDependency('pictures'));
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
        water.framed(finished);
        if (frames === 1 || (finished && frames <= 1)) water.report('ready');
        water.report('frame', { frames, finished });
      },
      onTitle: options.title ? (text) => { document.title = text; } : undefined,
    });
    [core, , givenPictures] = await Promise.all([running, dataDrawn, Promise.all(startPictures)]);
  } catch (error) {
    startError ??= String(error?.message ?? error);
  }
  if (startError !== null) {
    water.destroy();
    throw new Error(startError);
  }
  started = true;
  water.attach(core);
  for (const given of givenPictures)
    water.givePicture(given.role, pictureName(options[given.role]), given.pixels);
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
  static observedAttributes = ['rain', 'paused', 'clear-water', 'floor', 'sky'];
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
      floor: this.getAttribute('floor') ?? undefined,
      sky: this.getAttribute('sky') ?? undefined,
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
    // The element's error event says why a picture cannot be shown.
    else if (name === 'floor' && on) water.setFloor(value).catch(() => {});
    else if (name === 'sky' && on) water.setSky(value).catch(() => {});
  }
}

if (!customElements.get('water-surface')) customElements.define('water-surface', WaterSurfaceElement);
