// The page as an app: installable, playing offline from its worker's cache, replaced by a new version, keeping the
// screen on only while the game is playing, and playing from a file without a word in the console.
import assert from 'node:assert/strict';
import { readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';
import { serve } from '../../tools/serve.mjs';
import {
  assertPlaysLikeDesktop,
  assertSameAsDesktop,
  closeClean,
  launch,
  openGame,
  playToCapture,
  problemsOf,
  session,
  siteCopy,
  WEB_DIR,
} from './browser.mjs';
import { canDo, needs } from './engines.mjs';
import { decodePng } from './png.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser?.close());

// Each test has its own origin, so that no worker or cache of another test serves it.
async function served(dir = WEB_DIR, port = 0) {
  const { server, url } = await serve(dir, port);
  return {
    url,
    port: server.address().port,
    // Stops answering at once, also on the connections the browser keeps open.
    stop() {
      server.close();
      server.closeAllConnections();
    },
  };
}

test("the page's policy: only the site's own files, inline code by hash, no JavaScript made from text", () => {
  const page = readFileSync(join(WEB_DIR, 'index.html'), 'utf8');
  const [meta, policy] = /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/.exec(page);
  assert.ok(page.indexOf(meta) < page.indexOf('<script'), 'the policy binds only what follows it');
  const directives = Object.fromEntries(policy.split(';').map((d) => d.trim().split(/\s+/)).map(([n, ...v]) => [n, v]));
  const hashes = (name) => directives[name].filter((value) => value.startsWith("'sha256-"));
  const others = (name) => directives[name].filter((value) => !value.startsWith("'sha256-"));
  assert.deepEqual(directives['default-src'], ["'self'"]);
  assert.deepEqual(others('script-src'), ["'self'", "'wasm-unsafe-eval'"]);
  // One hash for each inline script and style; that they are right, the pages' refusals show (browser.mjs).
  assert.equal(hashes('script-src').length, page.match(/<script>/g).length);
  assert.equal(hashes('style-src').length, page.match(/<style>/g).length);
  for (const name of ['style-src', 'img-src', 'worker-src', 'manifest-src', 'connect-src'])
    assert.deepEqual(others(name), ["'self'"], name);
  assert.deepEqual([directives['object-src'], directives['base-uri']], [["'none'"], ["'none'"]]);
  assert.doesNotMatch(readFileSync(join(WEB_DIR, 'vimbra.js'), 'utf8'), /\beval\(|new Function/);
});

// Resolves once the page's worker is the active one and has taken over its cache.
const workerActivated = (page) =>
  page.waitForFunction(
    async () => (await navigator.serviceWorker.getRegistration())?.active?.state === 'activated',
    { polling: 50 },
  );

const cacheNames = (page) => page.evaluate(() => caches.keys());

// Width and height from a PNG's header.
const pngSize = (png) => [png.readUInt32BE(16), png.readUInt32BE(20)];

test('installable: no installability errors, and the manifest and its icons as an app needs them', async (t) => {
  const site = await served();
  const game = await openGame(browser, site.url);
  await session(game).step(100);
  // The page links its manifest once its first frame is shown.
  await game.page.waitForFunction(() => document.querySelector('link[rel=manifest]'), { polling: 20 });
  if (canDo(t, 'devtools', 'no installability errors')) {
    const { installabilityErrors } = await game.client.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
  }

  const manifestUrl = await game.page.evaluate(() => document.querySelector('link[rel=manifest]').href);
  const manifest = JSON.parse(readFileSync(join(WEB_DIR, new URL(manifestUrl).pathname)));
  const { icons, ...fields } = manifest;
  assert.deepEqual(
    { ...fields, description: undefined },
    {
      name: 'Vimbra',
      short_name: 'Vimbra',
      description: undefined,
      lang: 'sv',
      id: 'vimbra',
      // Relative, so that the site works from any folder of a server.
      start_url: './',
      scope: './',
      display: 'fullscreen',
      orientation: 'landscape',
      background_color: '#000000',
      theme_color: '#000000',
      categories: ['games'],
    },
  );
  const sizes = Object.fromEntries(
    icons.map((icon) => [`${icon.purpose} ${icon.sizes}`, pngSize(readFileSync(join(WEB_DIR, icon.src)))]),
  );
  assert.deepEqual(sizes, { 'any 192x192': [192, 192], 'any 512x512': [512, 512], 'maskable 512x512': [512, 512] });
  const touchIcon = await game.page.evaluate(() => document.querySelector('link[rel=apple-touch-icon]').href);
  assert.deepEqual(pngSize(readFileSync(join(WEB_DIR, new URL(touchIcon).pathname))), [180, 180]);
  // What iOS reads in place of the manifest, added to the Home Screen: full screen, a black status bar, the name.
  const ios = await game.page.evaluate(() =>
    Object.fromEntries([...document.querySelectorAll('meta[name*=web-app]')].map((meta) => [meta.name, meta.content])),
  );
  assert.deepEqual(ios, {
    'apple-mobile-web-app-capable': 'yes',
    'mobile-web-app-capable': 'yes',
    'apple-mobile-web-app-status-bar-style': 'black',
    'apple-mobile-web-app-title': manifest.short_name,
  });

  // The maskable icon's figure lies inside its safe zone, the circle of 40 % of its edge around its centre, on a
  // background that fills it to the edges.
  const maskable = decodePng(readFileSync(join(WEB_DIR, icons.find((icon) => icon.purpose === 'maskable').src)));
  const background = maskable.rgba.readUInt32BE(0);
  let outside = 0;
  let figure = 0;
  for (let y = 0; y < maskable.height; ++y)
    for (let x = 0; x < maskable.width; ++x) {
      if (maskable.rgba.readUInt32BE((y * maskable.width + x) * 4) === background) continue;
      ++figure;
      if (Math.hypot(x + 0.5 - maskable.width / 2, y + 0.5 - maskable.height / 2) > 0.4 * maskable.width) ++outside;
    }
  assert.equal(background, 0x000000ff, 'an opaque black background');
  assert.ok(figure > 0.2 * maskable.width * maskable.height, 'the figure should fill a good part of the safe zone');
  assert.equal(outside, 0, 'pixels of the figure outside the safe zone');
  await closeClean(game);
  site.stop();
});

test('offline: after one visit the game loads with the server stopped, every file from the worker', async (t) => {
  const site = await served();
  const game = await openGame(browser, site.url);
  // The worker is asked for only once the first frame is shown.
  assert.equal(await game.page.evaluate(() => navigator.serviceWorker.getRegistration()), undefined);
  await session(game).step(100);
  await workerActivated(game.page);
  site.stop();

  const responses = [];
  game.page.on('response', (response) => responses.push(response));
  await game.page.reload({ waitUntil: 'load' });
  await game.page.waitForFunction(() => window.vimbraPending() > 0, { polling: 20 });
  await assertPlaysLikeDesktop(game, 'offline');
  // Where the browser's answers are not seen, the server's being stopped shows it: without the worker the page
  // would not have loaded.
  if (canDo(t, 'responses', 'the page, the module and the wasm each answered by the worker')) {
    const names = responses.map((response) => new URL(response.url()).pathname.slice(1));
    assert.deepEqual(names.filter((name) => ['', 'vimbra.js', 'vimbra.wasm'].includes(name)).sort(), [
      '',
      'vimbra.js',
      'vimbra.wasm',
    ]);
    assert.deepEqual(
      responses.filter((response) => !response.fromServiceWorker()).map((response) => response.url()),
      [],
    );
  }
  await closeClean(game);
});

test('a new version replaces the files and deletes the old cache', async () => {
  // Two builds that differ in their version and in a mark on the page.
  const original = (file) => readFileSync(join(WEB_DIR, file), 'utf8');
  const dirs = ['1.0.0-old', '1.0.1-new'].map((version) =>
    siteCopy('vimbra-site-', {
      write: {
        'sw.js': original('sw.js').replace(/^const VERSION = '.*';$/m, `const VERSION = '${version}';`),
        'index.html': `${original('index.html')}<!-- ${version} -->\n`,
      },
    }),
  );
  try {
    const old = await served(dirs[0]);
    const game = await openGame(browser, old.url);
    await session(game).step(100);
    await workerActivated(game.page);
    const [oldCache] = await cacheNames(game.page);
    assert.match(oldCache, /^vimbra 1\.0\.0-old http:\/\/127\.0\.0\.1:\d+\/$/);
    old.stop();

    const site = await served(dirs[1], old.port);
    // The first load after the release still comes from the old cache, and brings the new worker.
    await game.page.reload({ waitUntil: 'load' });
    await game.page.waitForFunction(() => window.vimbraPending() > 0, { polling: 20 });
    assert.match(await game.page.content(), /<!-- 1\.0\.0-old -->/);
    await session(game).step(100);
    await game.page.waitForFunction(
      async () => {
        const names = await caches.keys();
        return names.length === 1 && names[0].startsWith('vimbra 1.0.1-new ');
      },
      { polling: 50 },
    );
    await workerActivated(game.page);

    site.stop();
    await game.page.reload({ waitUntil: 'load' });
    await game.page.waitForFunction(() => window.vimbraPending() > 0, { polling: 20 });
    assert.match(await game.page.content(), /<!-- 1\.0\.1-new -->/);
    const s = session(game);
    await s.run(0, 30);
    await assertSameAsDesktop(game, s.frames, 'the new version, offline');
    assert.deepEqual(await cacheNames(game.page), [oldCache.replace('1.0.0-old', '1.0.1-new')]);
    await closeClean(game);
  } finally {
    for (const dir of dirs) rmSync(dir, { recursive: true, force: true });
  }
});

// Runs before the page's own scripts: a wake lock that notes what the page asks for and lets go of.
const WAKE_LOCK_RECORDER = () => {
  const locks = [];
  window.wakeLocksHeld = () => locks.filter((lock) => !lock.released).length;
  window.wakeLocksAsked = () => locks.length;
  const request = async (type) => {
    const lock = Object.assign(new EventTarget(), { type, released: false });
    lock.release = async () => {
      if (lock.released) return;
      lock.released = true;
      lock.dispatchEvent(new Event('release'));
    };
    locks.push(lock);
    return lock;
  };
  Object.defineProperty(navigator, 'wakeLock', { value: { request }, configurable: true });
};

test('the screen stays on while playing, not on the Defeat screen nor while hidden', async (t) => {
  const site = await served();
  const game = await openGame(browser, site.url, { init: WAKE_LOCK_RECORDER });
  const locks = () => game.page.evaluate(() => [window.wakeLocksHeld(), window.wakeLocksAsked()]);
  const settled = (held, asked) =>
    game.page.waitForFunction(
      (h, a) => window.wakeLocksHeld() === h && window.wakeLocksAsked() === a,
      { polling: 20 },
      held,
      asked,
    );
  assert.deepEqual(await locks(), [0, 0], 'nothing is held before the game runs');

  const s = session(game);
  let at = await playToCapture(s, () => settled(1, 1));
  await settled(0, 1);
  assert.equal((await assertSameAsDesktop(game, s.frames, 'the Defeat screen')).game_over, true);
  at = await s.run(at, 30);
  assert.deepEqual(await locks(), [0, 1], 'the Defeat screen holds nothing');

  await s.down('KeyR');
  at = await s.run(at, 1);
  await s.up('KeyR');
  await settled(1, 2);
  const hides = canDo(t, 'hide', 'no lock while the page is hidden, a new one when shown');
  if (hides) {
    await s.setHidden(true);
    await settled(0, 2);
    await s.setHidden(false);
    await settled(1, 3);
  }
  await s.run(at, 10);
  assert.deepEqual(await locks(), hides ? [1, 3] : [1, 2]);
  await closeClean(game);
  await game.cover?.close();
  site.stop();
});

test('without a wake lock, or where workers are not allowed, the game plays and logs nothing', needs('hostRules'), async () => {
  // A plain HTTP host that is not this machine: no worker, no wake lock.
  const site = await served();
  const remote = await launch([`--host-resolver-rules=MAP vimbra.test 127.0.0.1`]);
  try {
    const game = await openGame(remote, `http://vimbra.test:${site.port}/`);
    assert.deepEqual(await game.page.evaluate(() => [isSecureContext, 'serviceWorker' in navigator]), [false, false]);
    await assertPlaysLikeDesktop(game, 'over plain HTTP');
    assert.deepEqual(await problemsOf(game), []);
  } finally {
    await remote.close();
    site.stop();
  }
});

test('opened from a file, the game plays without an error in the console', async () => {
  const game = await openGame(browser, pathToFileURL(join(WEB_DIR, 'index.html')).href);
  await assertPlaysLikeDesktop(game, 'from a file');
  await closeClean(game);
});
