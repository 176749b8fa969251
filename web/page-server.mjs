// A static file server on 127.0.0.1 only, for the page's folder; `hide` names files it answers
// 404 for (a deployment that lost one); `extra` maps more names to files elsewhere (a test's
// own pages); port 0 takes a free port.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.mjs': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

export function serve(folder, { hide = [], extra = {}, port = 0 } = {}) {
  folder = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://host').pathname).slice(1);
    const extraFile = Object.hasOwn(extra, name) ? extra[name] : null;
    const file = extraFile ?? path.join(folder, name || 'water-demo.html');
    if (hide.includes(path.basename(file)) || (!extraFile && !file.startsWith(folder + path.sep)) ||
        !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found');
      return;
    }
    response.writeHead(200, {
      'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const { port } = server.address();
      resolve({
        url: `http://127.0.0.1:${port}/water-demo.html`,
        close: () => new Promise((done) => {
          server.close(done);
          server.closeAllConnections(); // the browser keeps its connections open
        }),
      });
    });
  });
}
