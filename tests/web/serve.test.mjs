// The players' server, tools/serve.mjs: every file of the site with its proper type, a folder by its index.html,
// and a bad request answered with a 4xx status, after which it serves on.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { serve } from '../../tools/serve.mjs';

const WEB_DIR = process.env.VIMBRA_WEB_DIR;

// The type each of the site's files needs, by its name's end: the page, scripts (the worker too, which browsers
// refuse under another), the module for streamed compiling, the manifest and the icons.
const SITE_TYPES = [
  [/\.html$/, 'text/html'],
  [/\.js$/, 'text/javascript'],
  [/\.wasm$/, 'application/wasm'],
  [/\.webmanifest$/, 'application/manifest+json'],
  [/\.png$/, 'image/png'],
];

let server;
let port;
let folders;
before(async () => {
  // The site, with a folder beside it holding a page and one holding none.
  folders = mkdtempSync(join(tmpdir(), 'vimbra-serve-'));
  mkdirSync(join(folders, 'with-page'));
  mkdirSync(join(folders, 'without-page'));
  writeFileSync(join(folders, 'with-page', 'index.html'), 'the folder\'s page\n');
  ({ server } = await serve(WEB_DIR));
  port = server.address().port;
});
after(() => {
  server?.close();
  rmSync(folders, { recursive: true, force: true });
});

// One request as written, unparsed by any client: its status line's code, its headers, its body.
function request(target, { method = 'GET', at = port } = {}) {
  return new Promise((done, fail) => {
    const socket = connect(at, '127.0.0.1', () =>
      socket.write(`${method} ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n`),
    );
    const chunks = [];
    socket.on('data', (chunk) => chunks.push(chunk));
    socket.on('error', fail);
    socket.on('end', () => {
      const text = Buffer.concat(chunks).toString('latin1');
      const [head, ...body] = text.split('\r\n\r\n');
      const [status, ...lines] = head.split('\r\n');
      const headers = Object.fromEntries(lines.map((line) => line.split(/:\s*/, 2)).map(([n, v]) => [n.toLowerCase(), v]));
      done({ status: Number(status.split(' ')[1]), headers, body: body.join('\r\n\r\n') });
    });
  });
}

test("every file of the site goes with its proper type, and the site's folder with its page", async () => {
  const files = readdirSync(WEB_DIR);
  assert.ok(files.includes('index.html') && files.includes('vimbra.wasm'), `no site in ${WEB_DIR}`);
  for (const file of files) {
    const wanted = SITE_TYPES.find(([name]) => name.test(file));
    assert.ok(wanted, `${file}: a file of the site that the test names no type for`);
    const { status, headers } = await request(`/${file}`);
    assert.equal(status, 200, file);
    assert.equal(headers['content-type'].split(';')[0], wanted[1], file);
  }
  const root = await request('/');
  assert.equal(root.headers['content-type'].split(';')[0], 'text/html');
  assert.equal(root.body, (await request('/index.html')).body);
});

// Bad and odd requests, each followed by a good one that must still be answered.
const REQUESTS = [
  { name: 'a malformed escape', target: '/%', status: 400 },
  { name: 'a malformed escape in a folder', target: '/a/%zz/b', status: 400 },
  { name: 'a NUL byte', target: '/index.html%00.png', status: 400 },
  { name: 'a way out of the folder with escaped slashes', target: '/..%2f..%2f..%2fetc%2fpasswd', status: 403 },
  { name: 'a way out of the folder with backslashes', target: '/..%5c..%5cetc%5cpasswd', status: 404 },
  { name: 'a missing file', target: '/nothing.js', status: 404 },
  { name: 'a file asked for as a folder', target: '/index.html/', status: 404 },
  { name: 'an asterisk', target: '*', status: 404 },
  { name: 'another method', target: '/index.html', method: 'DELETE', status: 405 },
];

for (const { name, target, method, status } of REQUESTS)
  test(`${name} gets a ${status}, and the server serves on`, async () => {
    assert.equal((await request(target, { method })).status, status);
    assert.equal((await request('/vimbra.wasm')).status, 200);
  });

test('a folder gets its index.html, or a 404 without one; named without its slash, it is sent there', async () => {
  const { server: other } = await serve(folders);
  const at = other.address().port;
  try {
    const page = await request('/with-page/', { at });
    assert.deepEqual([page.status, page.body], [200, "the folder's page\n"]);
    assert.equal((await request('/without-page/', { at })).status, 404);
    const moved = await request('/with-page?x=1', { at });
    assert.deepEqual([moved.status, moved.headers.location], [301, '/with-page/?x=1']);
  } finally {
    other.close();
  }
});

test('HEAD gets the headers of GET, without the body', async () => {
  const [get, head] = [await request('/vimbra.js'), await request('/vimbra.js', { method: 'HEAD' })];
  assert.equal(head.status, 200);
  assert.equal(head.headers['content-length'], get.headers['content-length']);
  assert.equal(head.body, '');
});
