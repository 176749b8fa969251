// A static file server on 127.0.0.1 only, for the page's folder; `hide` names files it answers
// 404 for (a deployment that lost one); `extra` maps more names to files elsewhere (a test's
// own pages); port 0 takes a free port. What compresses (the page, the scripts, the wasm) goes
// out as brotli or gzip when the browser accepts it: the page's first frame waits on these
// downloads, and over a phone's connection their size is the wait.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { promisify } from 'node:util';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.mjs': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};
const compressible = new Set(['.html', '.js', '.mjs', '.css', '.wasm']);

// The encodings a request's Accept-Encoding allows, best first (q=0 refuses one).
export function chooseEncoding(acceptEncoding = '') {
  const accepted = new Map();
  for (const part of acceptEncoding.split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    accepted.set(name, q ? Number(q.slice(2)) : 1);
  }
  const allows = (name) => (accepted.get(name) ?? accepted.get('*') ?? 0) > 0;
  return ['br', 'gzip'].find(allows) ?? null;
}

// Compressed once per file, encoding and modification time, off the event loop: a rebuild is
// seen, a reload is not compressed again. Brotli's best quality is about ten times slower than
// 9 for a tenth fewer bytes: worth it for the program's files, not for the large single file.
const cache = new Map();
function compressed(file, encoding, stat) {
  const key = `${file}\0${encoding}`;
  const hit = cache.get(key);
  if (hit && hit.mtimeMs === stat.mtimeMs && hit.size === stat.size) return hit.body;
  const raw = fs.readFileSync(file);
  const quality = raw.length <= 300 * 1024 ? 11 : 9;
  const body = encoding === 'br'
    ? promisify(zlib.brotliCompress)(raw, { params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: quality,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: raw.length } })
    : promisify(zlib.gzip)(raw, { level: 9 });
  cache.set(key, { mtimeMs: stat.mtimeMs, size: stat.size, body });
  return body;
}

export function serve(folder, { hide = [], extra = {}, port = 0 } = {}) {
  folder = path.resolve(folder);
  // Compression starts at once, so that visitors seldom wait for it; `ready` says when it is
  // done (a measurement waits for it).
  const warming = [];
  for (const name of fs.readdirSync(folder)) {
    const file = path.join(folder, name);
    const stat = fs.statSync(file);
    if (!stat.isFile() || !compressible.has(path.extname(file))) continue;
    for (const encoding of ['br', 'gzip']) warming.push(compressed(file, encoding, stat));
  }
  const ready = Promise.allSettled(warming).then(() => {});
  const server = http.createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://host').pathname).slice(1);
    const extraFile = Object.hasOwn(extra, name) ? extra[name] : null;
    const file = extraFile ?? path.join(folder, name || 'water-demo.html');
    if (hide.includes(path.basename(file)) || (!extraFile && !file.startsWith(folder + path.sep)) ||
        !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found');
      return;
    }
    const extension = path.extname(file);
    const headers = {
      'Content-Type': types[extension] ?? 'application/octet-stream',
      // Never kept by the browser: the service worker's script, above all, is read afresh on
      // each check, so that a new version served is seen at once.
      'Cache-Control': 'no-store',
    };
    if (!compressible.has(extension)) {
      response.writeHead(200, headers);
      fs.createReadStream(file).pipe(response);
      return;
    }
    // The answer depends on the request's Accept-Encoding: caches must keep them apart.
    headers.Vary = 'Accept-Encoding';
    const encoding = chooseEncoding(request.headers['accept-encoding']);
    const stat = fs.statSync(file);
    let body = null;
    if (encoding) body = await compressed(file, encoding, stat).catch(() => null);
    if (body) headers['Content-Encoding'] = encoding;
    else body = fs.readFileSync(file); // not compressed: sent as it is
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const { port } = server.address();
      resolve({
        url: `http://127.0.0.1:${port}/water-demo.html`,
        ready,
        close: () => new Promise((done) => {
          server.close(done);
          server.closeAllConnections(); // the browser keeps its connections open
        }),
      });
    });
  });
}
