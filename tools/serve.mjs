// Serves the browser build's folder over HTTP on 127.0.0.1, with the types a browser needs to stream-compile
// WebAssembly. `scripts/web` runs it for players (`node serve.mjs DIR [PORT]`); the browser tests and
// the scripts of bench/web import it.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, isAbsolute, join, normalize, relative, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.css': 'text/css; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
};

// The answer to one request: a status, and for 200 the file and its type; for a folder named without its
// closing slash, where it is, so that the page's relative links resolve in it.
async function answer(root, method, target) {
  if (method !== 'GET' && method !== 'HEAD') return { status: 405 };
  let url, path;
  try {
    url = new URL(target, 'http://localhost');
    path = decodeURIComponent(url.pathname);
  } catch {
    return { status: 400 };
  }
  if (path.includes('\0')) return { status: 400 };
  let file = normalize(join(root, path));
  const inside = relative(root, file);
  if (inside === '..' || inside.startsWith(`..${sep}`) || isAbsolute(inside)) return { status: 403 };
  let found = await stat(file).catch(() => null);
  if (found?.isDirectory()) {
    if (!path.endsWith('/')) return { status: 301, location: `${url.pathname}/${url.search}` };
    file = join(file, 'index.html');
    found = await stat(file).catch(() => null);
  }
  if (!found?.isFile()) return { status: 404 };
  return { status: 200, file, body: await readFile(file) };
}

const REASONS = { 301: 'moved', 400: 'bad request', 403: 'forbidden', 404: 'not found', 405: 'method not allowed' };

// Starts serving `dir`; port 0 picks a free one. Resolves to the server and its address. `headers` go with every
// answer; `types` replace the type of a file by its extension, as a host that knows another one would send.
export function serve(dir, port = 0, headers = {}, types = {}) {
  const root = resolve(dir);
  const server = createServer(async (request, response) => {
    let result;
    try {
      result = await answer(root, request.method, request.url);
    } catch {
      // Found a moment ago, gone or unreadable now.
      result = { status: 404 };
    }
    if (result.status === 200) {
      const extension = extname(result.file);
      response.writeHead(200, {
        'Content-Type': types[extension] ?? TYPES[extension] ?? 'application/octet-stream',
        'Content-Length': result.body.length,
        'Cache-Control': 'no-cache',
        ...headers,
      });
      response.end(request.method === 'HEAD' ? undefined : result.body);
      return;
    }
    response.writeHead(result.status, {
      'Content-Type': 'text/plain; charset=utf-8',
      ...(result.location && { Location: result.location }),
      ...(result.status === 405 && { Allow: 'GET, HEAD' }),
    });
    response.end(`${REASONS[result.status]}\n`);
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => done({ server, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [dir, port = '8000'] = process.argv.slice(2);
  if (!dir) {
    console.error('usage: node serve.mjs DIR [PORT]');
    process.exit(2);
  }
  const { url } = await serve(dir, Number(port));
  console.log(`Vimbra is served on ${url} (Ctrl+C stops it)`);
}
