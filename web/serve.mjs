// Serves the built page on 127.0.0.1 only: node web/serve.mjs <folder> [port]
import { serve } from './page-server.mjs';

const [folder, port = '8000'] = process.argv.slice(2);
if (!folder) {
  console.error('usage: node web/serve.mjs <folder with water-demo.html> [port]');
  process.exit(2);
}
const server = await serve(folder, { port: Number(port) });
console.log(`water-demo: open ${server.url} (Ctrl+C stops the server)`);
