// The game on a game portal: in a cross-origin frame of a page taller than the window, sandboxed or not, with the
// site's own origin or an opaque one. One click or tap gives it the keys and touch; no key moves the portal's page
// while the game has them, and the browser's shortcuts and Tab stay the browser's; the canvas fits the frame; keys,
// controllers and swipes play as on the desktop; a worker the browser refuses or keeps apart in a third-party frame
// costs nothing; an opaque origin asks for nothing it forbids; nothing goes wrong in either page.
import assert from 'node:assert/strict';
import { rmSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { serve } from '../../tools/serve.mjs';
import {
  HEIGHT,
  WIDTH,
  CANNOT_START,
  assertPlaysLikeDesktop,
  assertSameAsDesktop,
  assertSaysCannotStart,
  engine,
  launch,
  openGame,
  problemsOf,
  session,
  siteCopy,
} from './browser.mjs';
import { CANNOT, needs } from './engines.mjs';

// The portal's page: 3,000 pixels tall, the frame 1,200 pixels down, a button after it for Tab to reach. The game
// comes from the other name of this machine, another origin and another site of the same server; the frame is
// sandboxed with the tokens of `sandbox`, where given.
const PORTAL = `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Portal</title><link rel="icon" href="data:,"></head>
<body style="margin:0;height:3000px;background:#ddd">
<iframe id="game" style="position:absolute;left:40px;top:1200px;border:0"></iframe>
<button id="after" style="position:absolute;left:40px;top:2000px">after</button>
<script>
const frame = document.getElementById('game');
const size = new URLSearchParams(location.search);
frame.width = size.get('width');
frame.height = size.get('height');
if (size.has('sandbox')) frame.setAttribute('sandbox', size.get('sandbox'));
frame.src = location.href.replace('//127.0.0.1', '//localhost').replace(/portal\\.html.*$/, '');
</script></body></html>
`;
const SCROLLED = 1000; // where the portal's page is scrolled to, the frame in view

// Runs in both pages before their own scripts, with the browser's own frame clock: `vimbraStill()` resolves to the
// page's scroll once it has held still for 20 frames; `vimbraPrevented` lists the keys whose default the page
// prevented, by their modifiers and code; `vimbraPointed` counts the presses of a mouse or finger that the page got.
const WATCH = () => {
  window.vimbraPointed = 0;
  addEventListener('pointerdown', () => ++window.vimbraPointed, true);
  const frame = window.requestAnimationFrame.bind(window);
  window.vimbraStill = () =>
    new Promise((done) => {
      let [last, still] = [scrollY, 0];
      const tick = () => {
        if (scrollY !== last) [last, still] = [scrollY, 0];
        else if (++still === 20) return done(scrollY);
        frame(tick);
      };
      frame(tick);
    });
  window.vimbraPrevented = [];
  const prevent = Event.prototype.preventDefault;
  Event.prototype.preventDefault = function () {
    if (this.type === 'keydown') {
      const held = ['ctrlKey', 'altKey', 'metaKey', 'shiftKey'].filter((m) => this[m]).map((m) => m.slice(0, -3));
      window.vimbraPrevented.push([...held, this.code].join('+'));
    }
    return prevent.call(this);
  };
};

// Runs in both pages before their own scripts: `vimbraAsked` lists what the page asked for of what an opaque origin
// forbids it: a worker, storage, a fetch with CORS.
const ASKED = () => {
  window.vimbraAsked = [];
  const spy = (target, name) => {
    const { get } = Object.getOwnPropertyDescriptor(target, name) ?? {};
    if (!get) return;
    Object.defineProperty(target, name, {
      configurable: true,
      get() {
        window.vimbraAsked.push(name);
        return get.call(this);
      },
    });
  };
  spy(Navigator.prototype, 'serviceWorker');
  for (const name of ['localStorage', 'sessionStorage', 'indexedDB', 'caches']) spy(window, name);
  const plain = window.fetch;
  window.fetch = function (resource, options) {
    if ((options?.mode ?? 'cors') === 'cors') window.vimbraAsked.push(`fetch ${resource} with CORS`);
    return plain.apply(this, arguments);
  };
};

let site;
let server;
let browser;
before(async () => {
  site = siteCopy('vimbra-portal-', { write: { 'portal.html': PORTAL } });
  ({ server } = await serve(site));
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.close();
  if (site) rmSync(site, { recursive: true, force: true });
});

// The game in a frame of `width` x `height` CSS pixels, sandboxed with the tokens of `sandbox` where given, the portal
// scrolled to show it, in a window that holds it.
async function portal(width, height, { sandbox, ...options } = {}) {
  const query = new URLSearchParams({ width, height, ...(sandbox !== undefined && { sandbox }) });
  const url = `http://127.0.0.1:${server.address().port}/portal.html?${query}`;
  const viewport = { width: 1280, height: 900 };
  const game = await openGame(browser, url, { viewport, init: [WATCH, ASKED], inFrame: true, ...options });
  // The portal has the keys, on its button after the frame, until the player clicks into the frame.
  await game.top.evaluate(() => document.getElementById('after').focus({ preventScroll: true }));
  await game.top.evaluate((y) => scrollTo(0, y), SCROLLED);
  // Drawn in its new place before any click: until then the browser may find what is under a click from the
  // picture before the scroll, where the frame was out of view, and give the click to the portal.
  assert.equal(await game.top.evaluate(() => window.vimbraStill()), SCROLLED);
  // Where the frame's content starts in the window, for clicks and touches given in the window's pixels.
  game.offset = await game.top.evaluate(() => {
    const box = document.getElementById('game').getBoundingClientRect();
    return [box.left, box.top];
  });
  return game;
}

// The canvas's box in the frame, and the frame's size, in CSS pixels.
const canvasBox = (game) =>
  game.page.evaluate(() => {
    const { left, top, width, height } = document.getElementById('canvas').getBoundingClientRect();
    return { left, top, width, height, page: [innerWidth, innerHeight], rendering: getComputedStyle(document.getElementById('canvas')).imageRendering };
  });

// The centre of the canvas, in the window's pixels.
async function canvasCentre(game) {
  const box = await canvasBox(game);
  return [game.offset[0] + box.left + box.width / 2, game.offset[1] + box.top + box.height / 2];
}

// The keys that would scroll the portal's page, sent one at a time to the game while it has the keys. Each key's
// scroll of the portal once its page holds still, from SCROLLED; the game's own keys go through the play session.
const SCROLL_KEYS = ['Space', 'PageUp', 'PageDown', 'Home', 'End', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight'];

async function scrollByKey(game, s) {
  const scrolled = {};
  for (const code of SCROLL_KEYS) {
    await game.top.evaluate((y) => scrollTo(0, y), SCROLLED);
    assert.equal(await game.top.evaluate(() => window.vimbraStill()), SCROLLED);
    if (code.startsWith('Arrow')) {
      await s.down(code);
      await s.up(code);
    } else await s.type(code);
    scrolled[code] = (await game.top.evaluate(() => window.vimbraStill())) - SCROLLED;
  }
  return scrolled;
}

// At the common embed sizes: at 640 x 480 the canvas takes one CSS pixel per canvas pixel; at 960 x 600 it fits as
// in a window, as large as the frame's height allows under the help line.
const SIZES = [
  { width: 640, height: 480, canvas: [WIDTH, HEIGHT] },
  { width: 960, height: 600, canvas: [Math.floor((600 - 42) * (WIDTH / HEIGHT)), 600 - 42] },
];

// Each frame a portal gives: a plain one at both sizes; one sandboxed as many portals do, with an opaque origin;
// and one sandboxed with allow-same-origin, with the site's own.
const FRAMES = [
  { ...SIZES[0], name: 'frame' },
  { ...SIZES[1], name: 'frame' },
  { ...SIZES[0], name: 'sandboxed frame', sandbox: 'allow-scripts' },
  { ...SIZES[1], name: 'frame sandboxed with allow-same-origin', sandbox: 'allow-scripts allow-same-origin' },
];

for (const { width, height, canvas, name, sandbox } of FRAMES)
  test(`in a ${width} x ${height} ${name} of a taller page: fits, one click gives the keys, no key moves the page, keys and controllers play`, async () => {
    const opaque = sandbox !== undefined && !sandbox.includes('allow-same-origin');
    // Where the engine refuses the site's own files to an opaque origin, the player reads that the game cannot start.
    const refused = opaque && !engine.can.opaqueSelf;
    const game = await portal(width, height, { pads: true, sandbox, stepped: !refused });
    assert.equal(await game.page.evaluate(() => self.origin === 'null'), opaque, 'an opaque origin');
    if (refused) {
      console.log(`# ${engine.name} plays in no opaque origin: ${CANNOT.opaqueSelf}`);
      assert.equal(await assertSaysCannotStart(game.page), CANNOT_START.file);
      await game.top.close();
      return;
    }
    const box = await canvasBox(game);
    assert.deepEqual(box.page, [width, height]);
    assert.deepEqual([Math.round(box.width), Math.round(box.height)], canvas, 'the canvas as large as the frame allows');
    assert.ok(box.left >= 0 && box.top >= 0 && box.left + box.width <= width && box.top + box.height <= height);
    assert.equal(box.rendering, 'pixelated');

    // The frame has the keys once the portal's focus is on it (WebKit's window under Xvfb has no focus at all).
    const frameFocused = () => document.activeElement?.id === 'game';
    assert.equal(await game.top.evaluate(frameFocused), false, 'the portal has the keys before the click');
    await game.top.mouse.click(...(await canvasCentre(game)));
    await game.top.waitForFunction(frameFocused, { polling: 20 });
    const pointed = (p) => p.evaluate(() => window.vimbraPointed);
    assert.deepEqual([await pointed(game.page), await pointed(game.top)], [1, 0], 'the click went to the game, not the portal');

    const s = session(game);
    const scrolled = await scrollByKey(game, s);
    console.log(`# ${engine.name}, ${width} x ${height} ${name}: the portal's scroll by key: ${JSON.stringify(scrolled)}`);
    const prevented = async (p) => (await p.evaluate(() => window.vimbraPrevented)).join(' ');
    assert.deepEqual(scrolled, Object.fromEntries(SCROLL_KEYS.map((code) => [code, 0])),
      `keys whose default the game's page prevented: ${await prevented(game.page)}; the portal's: ${await prevented(game.top)}`);

    let t = await assertPlaysLikeDesktop(game, 'keys in the frame', s);
    // A controller's South button starts a new game and its D-pad steers.
    await s.pad(0, { buttons: [0] }, ['R']);
    t = await s.run(t, 1);
    await s.pad(0, { buttons: [15] }, ['Right']);
    t = await s.run(t, 40);
    await s.pad(0, { buttons: [13] }, ['Down']);
    await s.run(t, 40);
    assert.equal((await assertSameAsDesktop(game, s.frames, 'a controller in the frame')).game_over, false);

    // Tab leaves the frame for what follows it in the portal.
    await s.type('Tab');
    await game.top.waitForFunction(() => document.activeElement?.id === 'after', { polling: 20 });
    // Long after the first frame, an opaque origin has asked for nothing it forbids, the manifest neither; the site's
    // own origin for the worker and the manifest, as the spy saw.
    const asked = await game.page.evaluate(() => [
      ...window.vimbraAsked,
      ...[...document.querySelectorAll('link[rel=manifest]')].map(() => 'manifest'),
    ]);
    assert.deepEqual(asked, opaque ? [] : ['serviceWorker', 'manifest']);
    assert.deepEqual(await problemsOf(game), []);
    assert.deepEqual(await problemsOf({ ...game, page: game.top }), []);
    await game.top.close();
  });

// Each key as the game gets it in the frame, with the modifiers held; whether the page kept the browser from its
// default action. Sent as events of the page's own: some of the browser's actions (reload, back) would end the test.
const CHORDS = [
  { keys: 'Space', taken: true },
  { keys: 'shift+Space', taken: true },
  { keys: 'PageDown', taken: true },
  { keys: 'PageUp', taken: true },
  { keys: 'Home', taken: true },
  { keys: 'End', taken: true },
  { keys: 'ctrl+Home', taken: true },
  { keys: 'ctrl+End', taken: true },
  { keys: 'meta+ArrowDown', taken: true },
  { keys: 'ArrowLeft', taken: true },
  { keys: 'KeyW', taken: true },
  { keys: 'KeyR', taken: true },
  { keys: 'ctrl+KeyR', taken: false },
  { keys: 'meta+KeyR', taken: false },
  { keys: 'F5', taken: false },
  { keys: 'ctrl+Equal', taken: false },
  { keys: 'ctrl+Minus', taken: false },
  { keys: 'ctrl+PageDown', taken: false },
  { keys: 'ctrl+Tab', taken: false },
  { keys: 'alt+ArrowLeft', taken: false },
  { keys: 'alt+Home', taken: false },
  { keys: 'meta+ArrowLeft', taken: false },
  { keys: 'ctrl+KeyW', taken: false },
  { keys: 'Tab', taken: false },
  { keys: 'shift+Tab', taken: false },
  { keys: 'F11', taken: false },
];

test('the page takes the keys that scroll and the game\'s own, and leaves the browser\'s shortcuts, Tab and the F keys', async () => {
  const game = await portal(640, 480, { stepped: false });
  await game.page.waitForFunction(() => document.getElementById('canvas').width > 0, { polling: 20 });
  const prevented = await game.page.evaluate((chords) => {
    for (const keys of chords) {
      const parts = keys.split('+');
      const modifiers = Object.fromEntries(parts.slice(0, -1).map((m) => [`${m}Key`, true]));
      for (const type of ['keydown', 'keyup'])
        dispatchEvent(new KeyboardEvent(type, { code: parts.at(-1), bubbles: true, cancelable: true, ...modifiers }));
    }
    return window.vimbraPrevented;
  }, CHORDS.map((c) => c.keys));
  assert.deepEqual(
    prevented,
    CHORDS.filter((c) => c.taken).map((c) => c.keys),
  );
  assert.deepEqual(await problemsOf(game), []);
  await game.top.close();
});

for (const { name, sandbox } of [FRAMES[0], FRAMES[2]])
  test(`one tap into the ${name} gives the game touch: a swipe steers as on the desktop`, needs('touch'), async () => {
    const game = await portal(640, 480, { sandbox });
    const s = session(game);
    const centre = await canvasCentre(game);
    let t = await s.run(0, 10);
    await s.swipe('Down', centre);
    t = await s.run(t, 60);
    await s.swipe('Right', centre);
    await s.run(t, 60);
    await assertSameAsDesktop(game, s.frames, 'swipes in the frame');
    assert.deepEqual(await problemsOf(game), []);
    await game.top.close();
  });
