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
    // The single file: the program's factory shares this scope.
    return Promise.resolve({ default: inlineCore });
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

// Puts the data files into a program's file system before it runs.
function placeFiles(core, files) {
  for (const [name, bytes] of Object.entries(files)) {
    const folder = fileFolders[name];
    if (folder !== '/') core.FS_createPath('/', folder.slice(1), true, true);
    core.FS_createDataFile(folder, name, bytes, true, false, false);
  }
}

// The largest side GL may draw here (its viewport), learnt with the WebGL check; the program
// takes no screen side over 8192 (platform/ScreenLimits.h).
let largestSide = 4096;

function hasWebGL() {
  const gl = document.createElement('canvas').getContext('webgl');
  if (!gl) return false;
  const [width, height] = gl.getParameter(gl.MAX_VIEWPORT_DIMS) ?? [4096, 4096];
  largestSide = Math.min(width, height, 8192);
  gl.getExtension('WEBGL_lose_context')?.loseContext();
  return true;
}

// The widest picture the scene fills: its camera sees the water edge to edge across a 2:3
// screen, and beside it on a wider one.
export const widestAspect = 2 / 3;

// The canvas's backing store for an element of cssWidth x cssHeight CSS pixels: its physical
// pixels, scaled down with the aspect kept when there are more than maxPixels. With 'contain'
// an element wider than the scene fills gets a picture of the widest aspect, as tall as the
// element, with bars beside it.
export function backingStoreSize(cssWidth, cssHeight, ratio, maxPixels = defaultMaxPixels,
                                 fit = 'cover') {
  cssWidth = Math.max(1, cssWidth);
  cssHeight = Math.max(1, cssHeight);
  if (fit === 'contain' && cssWidth > cssHeight * widestAspect)
    cssWidth = cssHeight * widestAspect;
  let width = cssWidth * ratio;
  let height = cssHeight * ratio;
  if (width * height > maxPixels) {
    const scale = Math.sqrt(maxPixels / (width * height));
    width *= scale;
    height *= scale;
  }
  return [Math.max(1, Math.floor(width)), Math.max(1, Math.floor(height))];
}

// The screen the program draws for a backing store: the store itself, or for a store wider
// than the scene fills a screen of the widest aspect as wide as it, whose middle rows the
// canvas shows: the water fills the element, every canvas pixel drawn at the scene's own
// proportions. Both shrink together when the screen would be taller than GL draws.
function screenAndCanvas([width, height]) {
  let screenHeight = Math.max(height, Math.round(width / widestAspect));
  const scale = Math.min(1, largestSide / Math.max(width, screenHeight));
  if (scale < 1) {
    width = Math.max(1, Math.floor(width * scale));
    height = Math.max(1, Math.floor(height * scale));
    screenHeight = Math.max(height, Math.round(width / widestAspect));
  }
  return { screen: [width, screenHeight], canvas: [width, height] };
}

function loseContext(canvas) {
  canvas.getContext('webgl')?.getExtension('WEBGL_lose_context')?.loseContext();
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

// Where a replay's text is put in the program's file system.
const replayFile = '/replay.rec';

class Water extends EventTarget {
  #core = null;
  #element;
  #wrapper;
  #canvas;
  #playButton = null;
  #resize = null;
  #listening = new AbortController();
  #ratioQuery = null; // kept: a query nothing refers to is collected with its listener
  #ratio = window.devicePixelRatio || 1;
  #sizes;
  #restorePosition = null;
  #destroyed = false;
  #state = { paused: false, rain: false, clearWater: false };
  #start = null;
  #size;
  #canvasSize;
  #replaying = null;
  #restarting = false;
  #recording = false;
  #readySent = false;
  #whenDrawn = []; // promises waiting for the next frame: [resolve, reject]
  frames = 0;
  finished = false;

  // sizes: the element's backing store as a function of its CSS size and the pixel ratio, or
  // null for a fixed one; size and canvasSize: the render size and the canvas's at the start.
  constructor(element, canvas, wrapper, restorePosition, sizes, size, canvasSize) {
    super();
    this.#sizes = sizes;
    this.#element = element;
    this.#canvas = canvas;
    this.#wrapper = wrapper;
    this.#restorePosition = restorePosition;
    this.#size = size;
    this.#canvasSize = canvasSize;
  }

  get canvas() { return this.#canvas; }
  get destroyed() { return this.#destroyed; }
  // The render size [width, height]: the backing store's, or a replay's recorded size.
  get size() { return [...this.#size]; }
  get replaying() { return this.#replaying !== null; }
  // Whether record() is recording. While it records or replays, the render size must stay.
  get recording() { return this.#recording; }
  // Whether the water is paused, rains and is clear: what the commands and the keys typed into
  // the water set. A 'state' event says each change.
  get state() { return { ...this.#state }; }

  #setState(change) {
    const next = { ...this.#state, ...change };
    if (Object.keys(next).every((key) => next[key] === this.#state[key])) return;
    this.#state = next;
    this.report('state', this.state);
  }

  // A key typed into the water, as the program's key table takes it (Space, R, C; no
  // Ctrl or Alt, no repeats).
  followKey(e) {
    if (e.ctrlKey || e.altKey || e.repeat) return;
    const key = e.key.toLowerCase();
    if (key === ' ') this.#setState({ paused: !this.#state.paused });
    else if (key === 'r') this.#setState({ rain: !this.#state.rain });
    else if (key === 'c') this.#setState({ clearWater: !this.#state.clearWater });
  }

  // Called once the program runs; `start(args, files, canvasSize)` runs the program afresh on a
  // new canvas in the same element (record and replay).
  attach(core, start) {
    this.#core = core;
    this.#start ??= start;
    this.#resize?.disconnect();
    this.#resize = new ResizeObserver(() => this.#follow());
    this.#resize.observe(this.#element);
    if (!this.#ratioQuery) this.#watchRatio();
  }

  // Each frame drawn; also, a pixel ratio changed where no media query said so (headless
  // Chromium's emulated screens change it without the event).
  frameShown(frames, finished) {
    this.frames = frames;
    this.finished = finished;
    if ((window.devicePixelRatio || 1) !== this.#ratio) this.#follow();
    this.framed(finished);
    if (!this.#readySent && (frames === 1 || (finished && frames <= 1))) {
      this.#readySent = true;
      this.report('ready');
    }
    this.report('frame', { frames, finished });
  }

  // A new pixel ratio (a zoom, another screen): the query matches only the ratio it was made
  // for, so it is made again for each.
  #watchRatio() {
    this.#ratioQuery = matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    this.#ratioQuery.addEventListener('change', () => { this.#follow(); this.#watchRatio(); },
                                      { once: true, signal: this.#listening.signal });
  }

  // The backing store follows the element's size and the pixel ratio; the program takes the
  // last size asked for at its next frame.
  #follow() {
    if (!this.#core || this.#destroyed) return;
    this.#ratio = window.devicePixelRatio || 1;
    // A recording or a replay keeps its render size: the picture is only fitted again.
    if (!this.#sizes || this.#recording || this.#replaying)
      return void this.#core._water_fit();
    const { screen, canvas } = this.#sizes(this.#element.clientWidth, this.#element.clientHeight,
                                           window.devicePixelRatio || 1);
    this.#size = screen;
    this.#canvasSize = canvas;
    this.#core._water_resize(...screen, ...canvas);
  }

  // Asks the running program (PageSession.cpp): its answer as text.
  #ask(name, argument = '') {
    const core = this.#core;
    if (!core) return '';
    const put = (text) => {
      const bytes = core.lengthBytesUTF8(text) + 1;
      const at = core._malloc(bytes);
      core.stringToUTF8(text, at, bytes);
      return at;
    };
    const nameAt = put(name);
    const argumentAt = put(argument);
    try {
      return core.UTF8ToString(core._water_ask(nameAt, argumentAt));
    } finally {
      core._free(nameAt);
      core._free(argumentAt);
    }
  }

  // What the program reports (PageSession.cpp).
  hear(type, detail) {
    if (type === 'notice') {
      this.report('notice', detail);
    } else if (type === 'replayed') {
      const replaying = this.#replaying;
      this.#replaying = null;
      replaying?.resolve(detail);
      // A replay set them as its recording did: the program says how it left them.
      const asked = this.#ask('state');
      if (asked) this.#setState(JSON.parse(asked));
    }
  }

  // A recording starts from still water, frame 0 and the camera at its start, or it could not
  // be replayed: the program starts afresh at this render size, keeping pause, rain and clear
  // water, which the recording then starts with.
  async record() {
    this.#canRestart();
    const state = JSON.parse(this.#ask('state') || '{}');
    await this.#restart(['--record', 'page', '--size', this.#size.join('x')], {}, null,
                        this.#canvasSize);
    this.#recording = true;
    if (state.paused) this.pause();
    if (state.rain) this.rain(true);
    if (state.clearWater) this.clearWater(true);
  }

  // The recording's text from record() on, ending with its frame count and digest; the water
  // goes on, no longer recorded. Null when nothing is being recorded.
  stopRecording() {
    this.#recording = false;
    return this.#ask('recording') || null;
  }

  // Plays a recording from still water at its recorded size, fitted into the element; input
  // is refused until its end (one 'notice' says so). Resolves at its end with
  // { frames, digest, matched }; a text that is no recording rejects (and reports 'error')
  // with "line N: what is wrong".
  async replay(text) {
    this.#canRestart();
    text = String(text);
    const problem = this.#ask('check-recording', text);
    if (problem) {
      this.report('error', { message: problem });
      throw new Error(problem);
    }
    const size = /^size (\d+)x(\d+)$/m.exec(text);
    // The reader's default when the text names no size; the canvas shows all of it, fitted.
    const recorded = size ? [Number(size[1]), Number(size[2])] : [320, 480];
    let replaying;
    const ended = new Promise((resolve, reject) => { replaying = { resolve, reject }; });
    try {
      await this.#restart(['--replay', replayFile], { [replayFile]: text }, replaying, recorded);
    } catch (error) {
      ended.catch(() => {}); // the rejection is this call's
      throw error;
    }
    this.#size = recorded;
    this.#canvasSize = recorded;
    return ended;
  }

  // One fresh start at a time: a second would leave the first's program running.
  #canRestart() {
    if (this.#destroyed) throw new Error('The water has been destroyed.');
    if (this.#restarting) throw new Error('The water is already starting afresh for record() or replay().');
  }

  // Stops this run and starts another on a new canvas (the old context is lost at once);
  // `replaying` hears of the new run's replay.
  async #restart(args, files, replaying, canvasSize) {
    this.#abandonReplay('The replay was replaced by another run of the water.');
    // A picture given to the run that ends is not shown.
    this.#settleWaiting('the water started afresh');
    this.#replaying = replaying;
    this.#recording = false;
    const old = this.#canvas;
    this.#stopCore();
    this.frames = 0;
    this.finished = false;
    this.#restarting = true;
    let started;
    try {
      started = await this.#start(args, files, canvasSize);
    } catch (error) {
      this.#replaying = null;
      throw error;
    } finally {
      this.#restarting = false;
    }
    const { core, canvas } = started;
    if (this.#destroyed) {
      core._water_stop();
      loseContext(canvas);
      canvas.remove();
      throw new Error('The water has been destroyed.');
    }
    // The keys go on reaching the water that had them.
    const focused = document.activeElement === old;
    old.remove();
    this.#canvas = canvas;
    if (focused) canvas.focus({ preventScroll: true });
    this.attach(core);
    // A replay starts from the program's start; its recording sets the rest as it goes.
    if (replaying) this.#setState({ paused: false, rain: false, clearWater: false });
  }

  #stopCore() {
    if (this.#core) this.#core._water_stop();
    // Dropping the references would free the context only when the collector runs; browsers
    // allow a few contexts at a time.
    const gl = this.#canvas.getContext('webgl');
    loseContext(this.#canvas);
    // The program hung functions of its own on the context and the context on the canvas:
    // whoever keeps the canvas (or this instance) would keep the whole program with them.
    for (const key of Object.keys(gl ?? {})) delete gl[key];
    for (const key of Object.keys(this.#canvas)) delete this.#canvas[key];
    this.#core = null;
  }

  #abandonReplay(why) {
    const replaying = this.#replaying;
    this.#replaying = null;
    replaying?.reject(new Error(why));
  }


  #command(kind, on = false, x = 0, y = 0) {
    if (this.#core && !this.#destroyed) this.#core._water_command(kind, on ? 1 : 0, x, y);
    return this;
  }

  // x and y in CSS pixels of the element.
  drop(x, y) { return this.#command(Command.drop, false, x, y); }
  rain(on = true) { this.#setState({ rain: !!on }); return this.#command(Command.rain, on); }
  pause() { this.#setState({ paused: true }); return this.#command(Command.pause); }
  play() {
    this.#removePlayButton();
    this.#setState({ paused: false });
    return this.#command(Command.play);
  }
  step() { return this.#command(Command.step); }
  clearWater(on = true) {
    this.#setState({ clearWater: !!on });
    return this.#command(Command.clearWater, on);
  }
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
    this.#abandonReplay('The water was destroyed during the replay.');
    this.#destroyed = true;
    this.#resize?.disconnect();
    this.#listening.abort();
    this.#stopCore();
    this.#wrapper.remove();
    this.#restorePosition();
    this.#settleWaiting('the water was removed');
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
  const interactive = options.interactive ?? true;
  let water = null;
  const onKey = (e) => water?.followKey(e);
  const canvas = makeCanvas(interactive, options.label, onKey);
  wrapper.append(canvas);
  element.append(wrapper);

  const maxPixels = options.maxPixels ?? defaultMaxPixels;
  const sizes = options.size ? null : (cssWidth, cssHeight, ratio) => {
    const store = backingStoreSize(cssWidth || 320, cssHeight || 480, ratio, maxPixels, fit);
    return fit === 'cover' ? screenAndCanvas(store) : { screen: store, canvas: store };
  };
  const { screen, canvas: store } = sizes?.(element.clientWidth, element.clientHeight,
                                            window.devicePixelRatio || 1) ??
    { screen: options.size, canvas: options.size };
  water = new Water(element, canvas, wrapper, restorePosition, sizes, screen, store);

  // Runs the program on `target` with `args` and the extra `files` in its file system;
  // resolves to it once it runs, or rejects with an Error saying why it cannot. Errors after
  // that are the instance's 'error' events. `picturesDecoded`: what the first frame waits for.
  const run = async (target, args, files, canvasSize, frames, picturesDecoded = null) => {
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
        canvas: target,
        arguments: args,
        canvasSize,
        fit,
        frames,
        locateFile: (file) => new URL(file, here).href,
        // The wasm compiled once for every instance (a page from disk has it inside the script).
        instantiateWasm: compiled ? (imports, receive) => {
          WebAssembly.instantiate(compiled, imports).then(
            (instance) => receive(instance, compiled),
            (error) => fail(`The water's program could not start: ${error.message}`));
          return {};
        } : undefined,
        // The program runs once its data files are in its file system, and draws no frame
        // before the pictures it is to start with are decoded.
        preRun: [(core) => {
          if (picturesDecoded) {
            core.addRunDependency('pictures');
            picturesDecoded.then(() => core.removeRunDependency('pictures'));
          }
          core.addRunDependency('data files');
          for (const [name, text] of Object.entries(files))
            core.FS_createDataFile('/', name.slice(1), new TextEncoder().encode(text), true, false, false);
          dataDrawn.then((data) => {
            placeFiles(core, data);
            core.removeRunDependency('data files');
          }, () => { /* reported through dataDrawn below */ });
        }],
        showError: fail,
        onAbort: (what) => fail(`The water stopped: ${what}`),
        quit: (status, e) => { if (status !== 0) fail(`The water stopped: ${e?.message ?? status}`); },
        onFramesShown: (shown, finished) => water.frameShown(shown, finished),
        onReport: (type, detail) => water.hear(type, detail),
        onTitle: options.title ? (text) => { document.title = text; } : undefined,
      });
      [core] = await Promise.all([running, dataDrawn]);
    } catch (error) {
      startError ??= String(error?.message ?? error);
    }
    if (startError !== null) throw new Error(startError);
    started = true;
    return core;
  };
  // A later run of the same instance: on a new canvas (the old one's context is lost).
  const restart = async (args, files, canvasSize) => {
    const target = makeCanvas(interactive, options.label, onKey);
    wrapper.prepend(target);
    try {
      return { core: await run(target, args, files, canvasSize, null), canvas: target };
    } catch (error) {
      target.remove();
      water.report('error', { message: error.message });
      throw error;
    }
  };

  // The option pictures are decoded while the program loads and given before its first frame;
  // one that cannot be shown refuses the water.
  const startPictures = ['floor', 'sky'].filter((role) => options[role] != null).map((role) =>
    water.pictureForCore(options[role]).then((pixels) => ({ role, pixels }), (reason) => {
      throw `cannot show ${pictureName(options[role])}: ${reason?.message ?? reason}`;
    }));
  const picturesDecoded = startPictures.length ? Promise.allSettled(startPictures) : null;
  let core;
  try {
    core = await run(canvas, ['--size', `${screen[0]}x${screen[1]}`], {}, store,
                     options.frames ?? null, picturesDecoded);
  } catch (error) {
    water.destroy();
    throw error;
  }
  water.attach(core, restart);
  try {
    for (const given of await Promise.all(startPictures))
      water.givePicture(given.role, pictureName(options[given.role]), given.pixels);
  } catch (reason) {
    water.destroy();
    throw new Error(String(reason?.message ?? reason));
  }
  const paused = options.paused ?? reducedMotion();
  if (paused) water.pause();
  if (options.paused === undefined && paused) water.offerPlay();
  if (options.rain) water.rain(true);
  if (options.clearWater) water.clearWater(true);
  return water;
}

// The water's canvas: a role and a label for screen readers; when interactive, the focus for
// its keys (which onKey hears too) and no context menu.
function makeCanvas(interactive, label, onKey) {
  const canvas = document.createElement('canvas');
  canvas.style.cssText = 'position:absolute;display:block;outline:none;touch-action:none;' +
    'user-select:none;-webkit-user-select:none;-webkit-touch-callout:none;';
  canvas.setAttribute('role', 'img');
  canvas.setAttribute('aria-label', label ?? 'Animated water surface');
  if (interactive) {
    canvas.tabIndex = 0;
    // The program keeps the press from moving the focus; the water takes it, for its keys.
    canvas.addEventListener('pointerdown', () => canvas.focus({ preventScroll: true }));
    // The right button drags; it must not open the browser's menu.
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    canvas.addEventListener('keydown', onKey);
  } else {
    canvas.style.pointerEvents = 'none';
  }
  return canvas;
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
      for (const type of ['ready', 'frame', 'error', 'state', 'notice'])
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
