// Declarations for water-surface.mjs: the water on any page.

export interface WaterOptions {
  /** Mouse, touch and keys (while the canvas has the focus) play with the water. Default true. */
  interactive?: boolean;
  /** Rain from the start. Default false. */
  rain?: boolean;
  /** Start paused. Default: paused when the visitor prefers reduced motion (a button offers to start). */
  paused?: boolean;
  /** Clear water: the floor shows through. Default false. */
  clearWater?: boolean;
  /** 'cover' (default): fill the element, cut at the edges; 'contain': letterboxed. */
  fit?: 'cover' | 'contain';
  /** Cap on the canvas's backing store in pixels. Default 4,000,000. */
  maxPixels?: number;
  /** The canvas's label for screen readers. Default "Animated water surface". */
  label?: string;
  /** A fixed backing store [width, height] instead of the element's physical pixels. */
  size?: [number, number];
  /** Run this many frames on a virtual clock, one per browser frame, then hold the picture. */
  frames?: number | string | null;
  /** Show the frame rate in the document's title. Default false. */
  title?: boolean;
  /** A picture as the floor from the first frame, with clear water on to show it. */
  floor?: PictureSource;
  /** A picture as the sky the ripples reflect, from the first frame. */
  sky?: PictureSource;
}

/** A picture the browser decodes: a URL, a Blob or File, an <img> or an ImageBitmap. */
export type PictureSource = string | Blob | HTMLImageElement | ImageBitmap;

export interface WaterFrameDetail {
  frames: number;
  finished: boolean;
}

export interface WaterErrorDetail {
  /** One line; for a picture "cannot show NAME: REASON". */
  message: string;
  /** Set when a picture could not be shown (the water goes on with the previous one). */
  picture?: 'floor' | 'sky';
}

/** What the water does now: set by the methods and by the keys typed into the water. */
export interface WaterState {
  paused: boolean;
  rain: boolean;
  clearWater: boolean;
}

/** Said once a replay, when input (keys, touches, methods) is refused until its end. */
export interface WaterNoticeDetail {
  message: string;
}

/** A replay's end: frames drawn, the surface's digest after them, and whether it is the recording's. */
export interface WaterReplayResult {
  frames: number;
  /** 16 hex digits, as a recording's `end` line writes it. */
  digest: string;
  matched: boolean;
}

export interface WaterEventMap {
  ready: CustomEvent<undefined>;
  frame: CustomEvent<WaterFrameDetail>;
  error: CustomEvent<WaterErrorDetail>;
  /** The state changed (detail: the new state). */
  state: CustomEvent<WaterState>;
  notice: CustomEvent<WaterNoticeDetail>;
}

export interface Water extends EventTarget {
  /** The water's canvas: a new one after record() and replay(). */
  readonly canvas: HTMLCanvasElement;
  readonly destroyed: boolean;
  /** Frames drawn so far. */
  readonly frames: number;
  /** A copy of the current state. */
  readonly state: WaterState;
  /** A drop at (x, y) in CSS pixels of the element. */
  drop(x: number, y: number): this;
  rain(on?: boolean): this;
  pause(): this;
  play(): this;
  /** While paused: one step of the water. */
  step(): this;
  clearWater(on?: boolean): this;
  resetCamera(): this;
  /** The render size [width, height]: the backing store's, or a replay's recorded size. */
  readonly size: [number, number];
  /** Whether a replay is playing. */
  readonly replaying: boolean;
  /** Whether record() is recording (until stopRecording(), record() or replay()). */
  readonly recording: boolean;
  /**
   * Starts recording: the water starts afresh (still water, the camera at its start, frame 0)
   * at the render size, keeping pause, rain and clear water. Resolves once it runs; rejects
   * while an earlier record() or replay() is still starting.
   */
  record(): Promise<void>;
  /**
   * The recording's text since record() (docs/recording.md), ending `end FRAMES digest HEX`;
   * the water goes on unrecorded. Null when nothing is being recorded.
   */
  stopRecording(): string | null;
  /**
   * Plays a recording from still water at its recorded size, fitted into the element; input is
   * refused until its end (one `notice`). Resolves at its end; a text that is no recording
   * rejects, and reports `error`, with "line N: what is wrong".
   */
  replay(text: string): Promise<WaterReplayResult>;
  /** The floor under the water (clear water turns on). Resolves once drawn; rejects, with an
   *  `error` event, when the picture cannot be shown, and the previous one stays. */
  setFloor(source: PictureSource): Promise<void>;
  /** The sky the ripples reflect; as setFloor. */
  setSky(source: PictureSource): Promise<void>;
  /** Stops the loop and the listeners, frees the WebGL context and leaves the element as it was. */
  destroy(): void;
  addEventListener<K extends keyof WaterEventMap>(
    type: K, listener: (event: WaterEventMap[K]) => void, options?: boolean | AddEventListenerOptions): void;
  addEventListener(type: string, listener: EventListenerOrEventListenerObject | null,
                   options?: boolean | AddEventListenerOptions): void;
}

export const defaultMaxPixels: number;
/** The largest picture setFloor and setSky take, in pixels (64 megapixels). */
export const maxPicturePixels: number;
/** The widest aspect (width / height) the scene fills without bars. */
export const widestAspect: number;

/** The backing store for an element of cssWidth x cssHeight at a pixel ratio, capped by maxPixels. */
export function backingStoreSize(cssWidth: number, cssHeight: number, ratio: number,
                                 maxPixels?: number, fit?: 'cover' | 'contain'): [number, number];

/** Puts the water in `element`; rejects with an Error saying why when it cannot run. */
export function createWater(element: HTMLElement, options?: WaterOptions): Promise<Water>;

/** The four data files the water's program reads (map1.dat, map2.dat, sky.raw, stone3.raw),
 *  drawn by the generator in `workers` workers (default: the processors, at least 2, at most 4),
 *  the same bytes whatever their number. */
export function drawDataFiles(workers?: number): Promise<Record<string, Uint8Array>>;
/** The last drawing's time in milliseconds, from the request to the files, and the workers'
 *  drawing added up; null before the first. */
export let generationMs: number | null;
export let drawingMs: number | null;

/** <water-surface rain paused clear-water fit="contain" max-pixels="N" interactive="false"> */
/** <water-surface rain paused clear-water fit="contain" max-pixels="N" interactive="false"
 *  floor="URL" sky="URL"> */
export class WaterSurfaceElement extends HTMLElement {
  readonly water: Water | null;
}

declare global {
  interface HTMLElementTagNameMap {
    'water-surface': WaterSurfaceElement;
  }
}
