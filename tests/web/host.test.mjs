// The game on hosts that know less than tools/serve.mjs: one that sends the module under another type, with or
// without nosniff, plays as on the desktop. Where the page cannot start the game (no WebAssembly, a file missing, a
// broken module, a first frame that fails, a host's policy against compiling it) the player reads why, in place of
// the game, and the cause goes to the console.
import assert from 'node:assert/strict';
import { rmSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';
import { serve } from '../../tools/serve.mjs';
import {
  CANNOT_START,
  assertPlaysLikeDesktop,
  assertSaysCannotStart,
  closeClean,
  launch,
  openGame,
  problemsOf,
  siteCopy,
  WEB_DIR,
} from './browser.mjs';

let browser;
const sites = [];
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
  for (const site of sites) rmSync(site, { recursive: true, force: true });
});

// A copy of the site with `changes` (siteCopy), removed after the tests.
function site(changes) {
  const dir = siteCopy('vimbra-host-', changes);
  sites.push(dir);
  return dir;
}

for (const nosniff of [false, true])
  test(`from a host that sends the module as application/octet-stream${nosniff ? ', with nosniff' : ''}, the game plays as on the desktop`, async () => {
    const headers = nosniff ? { 'X-Content-Type-Options': 'nosniff' } : {};
    const { server, url } = await serve(WEB_DIR, 0, headers, { '.wasm': 'application/octet-stream' });
    try {
      const game = await openGame(browser, url);
      const sent = await game.page.evaluate(async () => (await fetch('vimbra.wasm')).headers.get('Content-Type'));
      assert.equal(sent, 'application/octet-stream');
      await assertPlaysLikeDesktop(game, 'from the host');
      await closeClean(game);
    } finally {
      server.close();
    }
  });

// Each way the game cannot start: the site as served (`remove`, `write`, the host's `headers`) or opened from a file;
// what the page says; what the console must name.
const FAILURES = [
  { name: 'without WebAssembly', init: () => delete window.WebAssembly, why: 'wasm', cause: /WebAssembly/ },
  { name: 'without vimbra.wasm on the host', remove: 'vimbra.wasm', why: 'file', cause: /vimbra\.wasm/ },
  { name: 'without vimbra.js on the host', remove: 'vimbra.js', why: 'file', cause: /vimbra\.js/ },
  { name: 'opened from a file, without vimbra.wasm.js', remove: 'vimbra.wasm.js', fromFile: true, why: 'file', cause: /vimbra\.wasm\.js/ },
  { name: 'with a broken vimbra.wasm', write: { 'vimbra.wasm': 'not a module\n' }, why: 'fault', cause: /./ },
  {
    name: 'where the canvas has no 2D context, so that the first frame fails',
    init: () => (HTMLCanvasElement.prototype.getContext = () => null),
    why: 'fault',
    cause: /putImageData/,
  },
  {
    name: "on a host whose own policy forbids compiling WebAssembly",
    headers: { 'Content-Security-Policy': "script-src 'self' 'unsafe-inline'" },
    why: 'policy',
    cause: /./,
  },
];

for (const { name, init, remove, write, headers, fromFile, why, cause } of FAILURES)
  test(`${name}, the page says that the game cannot start, and why in the console`, async () => {
    const dir = site({ remove, write });
    const served = fromFile ? null : await serve(dir, 0, headers);
    try {
      const url = fromFile ? pathToFileURL(join(dir, 'index.html')).href : served.url;
      const game = await openGame(browser, url, { stepped: false, init });
      assert.equal(await assertSaysCannotStart(game.page), CANNOT_START[why]);
      const problems = await problemsOf(game);
      const told = problems.find((problem) => problem.startsWith('console: Vimbra cannot start:'));
      assert.ok(told, `the console should say why; it has ${JSON.stringify(problems)}`);
      assert.match(told, cause);
      await game.page.close();
    } finally {
      served?.server.close();
    }
  });
