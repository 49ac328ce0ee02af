// The browser engine of VIMBRA_ENGINE (engines.mjs); frames stepped by hand with chosen timestamps; real key events
// by physical position; and the desktop build's rendering of the same frames.
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import assert from 'node:assert/strict';
import { after, before } from 'node:test';
import { serve } from '../../tools/serve.mjs';
import { KEYS, engine } from './engines.mjs';

export { ENGINE, engine } from './engines.mjs';

export const WIDTH = 608;
export const HEIGHT = 416;
export const FIRST_FRAME = 1 / 60;

// Where the build put the page and the host's reference renderer; CTest sets both.
export const WEB_DIR = process.env.VIMBRA_WEB_DIR;
export const REFERENCE = process.env.VIMBRA_REFERENCE;

// Each launch has a profile of its own, new and empty: no cache, no worker, no data of another launch.
export function launch(args = []) {
  return engine.launch(args);
}

// A site already served by another server (VIMBRA_WEB_URL), which the tests then play in place of WEB_DIR.
export const WEB_URL = process.env.VIMBRA_WEB_URL;

// Serves the page and starts Chromium before a file's tests, and stops both after them: `browser` and `url`.
export function servePage() {
  const served = {};
  before(async () => {
    if (WEB_URL) served.url = WEB_URL;
    else ({ server: served.server, url: served.url } = await serve(WEB_DIR));
    served.browser = await launch();
  });
  after(async () => {
    await served.browser?.close();
    served.server?.close();
  });
  return served;
}

// Runs before the page's own scripts: notes what the page's Content-Security-Policy refused, in every engine.
const REFUSALS = () => {
  window.vimbraRefused = [];
  document.addEventListener('securitypolicyviolation', (event) =>
    window.vimbraRefused.push(`policy: ${event.effectiveDirective} refused ${event.blockedURI || 'inline code'}`),
  );
};

// Runs before the page's own scripts: notes each touch point the page has seen change, so that a test can wait
// for the browser to deliver its events. Without the touch's identifier, which WebDriver's engines choose.
const TOUCH_LOG = () => {
  window.vimbraTouches = [];
  for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel'])
    addEventListener(
      type,
      (event) => {
        for (const t of event.changedTouches)
          window.vimbraTouches.push(`${type} ${Math.round(t.clientX)} ${Math.round(t.clientY)}`);
      },
      { capture: true },
    );
};

// Runs before the page's own scripts: the browser's frame clock is replaced by one the test steps. The browser's
// own frames go on, and `vimbraRealFrames` waits for some, after which it has laid out and resized the page.
const STEPPED_FRAMES = () => {
  let due = [];
  const real = window.requestAnimationFrame.bind(window);
  window.vimbraRealFrames = (count) =>
    new Promise((done) => {
      const next = () => (--count > 0 ? real(next) : done());
      real(next);
    });
  window.requestAnimationFrame = (callback) => due.push(callback);
  window.cancelAnimationFrame = () => {};
  window.vimbraPending = () => due.length;
  // Calls back everything that asked for a frame, with the given timestamp in milliseconds.
  window.vimbraStep = (time) => {
    const now = due;
    due = [];
    for (const callback of now) callback(time);
  };
};

// Runs before the page's own scripts: navigator.getGamepads() gives the test's own controllers, with the standard
// layout, which `vimbraPad(index, state)` plugs in and changes, and `vimbraPad(index, null)` unplugs; each plug
// and unplug is announced as the browser does. A state names the pressed buttons by their standard index and the
// left stick's axes.
const TEST_PADS = () => {
  const pads = [];
  Object.defineProperty(navigator, 'getGamepads', { value: () => pads.slice(), configurable: true });
  const announce = (type, gamepad) => {
    const event = new Event(type);
    Object.defineProperty(event, 'gamepad', { value: gamepad });
    dispatchEvent(event);
  };
  window.vimbraPad = (index, state) => {
    if (state === null) {
      const gone = pads[index];
      gone.connected = false;
      pads[index] = null;
      announce('gamepaddisconnected', gone);
      return;
    }
    const plugged = !pads[index];
    const pad = pads[index] ?? {
      id: 'Vimbra test controller',
      index,
      mapping: 'standard',
      connected: true,
      buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
    };
    pad.axes = [...(state.axes ?? [0, 0]), 0, 0];
    pad.buttons.forEach((button, i) => {
      button.pressed = button.touched = (state.buttons ?? []).includes(i);
      button.value = button.pressed ? 1 : 0;
    });
    pad.timestamp = performance.now();
    pads[index] = pad;
    if (plugged) announce('gamepadconnected', pad);
  };
};

// Opens the game; with `stepped`, frames run only when the test steps them; `viewport` as puppeteer's setViewport
// takes it; `init`, a function or a list of them, runs before the page's own scripts; with `pads`, the test's own
// controllers stand in for the browser's; with `inFrame`, `url` is a page that shows the game in its one frame, whose
// scripts run in both. Collects console errors and failed requests in `problems`. The game's page is `page`, the top
// one `top`.
export async function openGame(browser, url, { stepped = true, viewport, init, pads = false, inFrame = false } = {}) {
  const page = await browser.newPage();
  if (viewport) await page.setViewport(viewport);
  await page.evaluateOnNewDocument(REFUSALS);
  await page.evaluateOnNewDocument(TOUCH_LOG);
  for (const fn of [init ?? []].flat()) await page.evaluateOnNewDocument(fn);
  if (pads) await page.evaluateOnNewDocument(TEST_PADS);
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page: ${error.message}`));
  page.on('requestfailed', (request) => problems.push(`request failed: ${request.url()}`));
  page.on('response', (response) => {
    if (!response.ok()) problems.push(`HTTP ${response.status()}: ${response.url()}`);
  });
  if (stepped) await page.evaluateOnNewDocument(STEPPED_FRAMES);
  await page.goto(url, { waitUntil: 'load' });
  const game = inFrame ? await (page.frame?.() ?? page.waitForFrame((frame) => frame.parentFrame() !== null)) : page;
  if (stepped) await game.waitForFunction(() => window.vimbraPending?.() > 0, { polling: 20 });
  const client = engine.can.devtools ? await page.createCDPSession() : null;
  return { page: game, top: page, client, problems };
}

// What the page says in place of the game when it cannot start, by cause.
export const CANNOT_START = {
  wasm: 'Spelet kan inte starta: webbläsaren saknar WebAssembly, som spelet behöver.',
  file: 'Spelet kan inte starta: en av dess filer gick inte att hämta. Ladda om sidan.',
  policy: 'Spelet kan inte starta: webbplatsen tillåter inte WebAssembly, som spelet behöver.',
  fault: 'Spelet kan inte starta: ett fel uppstod när det laddades.',
};

// Waits until the page says that the game cannot start, and that it says so where the player reads it: the line
// alone in the page, the canvas gone. Returns the line.
export async function assertSaysCannotStart(page) {
  await page.waitForFunction(() => document.body?.classList.contains('failed'), { polling: 20 });
  const shown = await page.evaluate(() => {
    const line = document.getElementById('help');
    const box = line.getBoundingClientRect();
    const style = getComputedStyle(line);
    return {
      text: line.textContent,
      canvas: getComputedStyle(document.getElementById('canvas')).display,
      readable: box.top >= 0 && box.bottom <= innerHeight && box.width > 0 && style.visibility === 'visible' && style.color !== style.backgroundColor,
      role: line.getAttribute('role'),
    };
  });
  assert.deepEqual({ ...shown, text: undefined }, { text: undefined, canvas: 'none', readable: true, role: 'alert' });
  return shown.text;
}

const SWIPES = { Up: [0, -1], Down: [0, 1], Left: [-1, 0], Right: [1, 0] };

// What went wrong in the page: console and page errors, failed requests, answers that were not OK, and anything its
// Content-Security-Policy refused. Fails where the test's scripts did not run in the page, as nothing would be seen.
export async function problemsOf(game) {
  const refused = await game.page.evaluate(() => window.vimbraRefused);
  assert.ok(refused, "the test's scripts did not run in the page: its problems would go unseen");
  const others = game.page.problems ? await game.page.problems() : game.problems;
  return [...others, ...refused];
}

// Plays from the start to the Defeat screen, with arrows and letters, which the desktop renders the same, in the
// session `s` where given. Gives the time of the last frame.
export async function assertPlaysLikeDesktop(game, what, s = session(game)) {
  const t = await playToCapture(s);
  const state = await assertSameAsDesktop(game, s.frames, what);
  assert.equal(state.game_over, true, `${what}: the chaser should have caught the disc`);
  return t;
}

// Ends a test's game: nothing may have gone wrong in its page (problemsOf), which then closes.
export async function closeClean(game) {
  assert.deepEqual(await problemsOf(game), []);
  await game.page.close();
}

// A game opened on the page served by servePage, with a session to play it.
export async function openSession(served, options) {
  const game = await openGame(served.browser, served.url, options);
  return { game, play: session(game) };
}

// A copy of the site in a new folder named from `prefix`, with `remove` gone and the files of `write` written over.
// The caller removes it.
export function siteCopy(prefix, { remove, write = {} } = {}) {
  const dir = mkdtempSync(join(tmpdir(), prefix));
  cpSync(WEB_DIR, dir, { recursive: true });
  if (remove) rmSync(join(dir, remove));
  for (const [file, text] of Object.entries(write)) writeFileSync(join(dir, file), text);
  return dir;
}

// A play session: drives the page and keeps, as the test's own model of the rules for frames and keys, the
// frame inputs the game should see, for the reference renderer.
export function session(game) {
  const { page } = game;
  const held = new Set();
  const pressed = new Set();
  const frames = [];
  let lastFrame = null; // timestamp of the last frame that ran; null before the first and after hiding
  let hidden = false;
  const fingers = new Map(); // the touch points down now, by id
  let swiped = null; // the direction the last swipe holds
  const padHolds = new Map(); // the keys each test controller holds, by its index

  const releaseAll = () => {
    held.clear();
    swiped = null;
    padHolds.clear();
  };
  // Sends the touch points after one changed and, unless `wait` is false, waits until the page has seen that
  // finger's change: the browser delivers touch events on its own schedule, not by the time the protocol answers,
  // and holds back the moves of a finger that has not yet left its first few pixels.
  const touch = async (type, touchPoints, id, wait = true) => {
    const seen = await page.evaluate(() => window.vimbraTouches.length);
    await engine.touch(game, type, touchPoints, id);
    if (!wait) return;
    // Sent in the top page's pixels, seen in those of the game's frame, at `offset` in it.
    const { x, y } = touchPoints.find((p) => p.id === id);
    const [left, top] = game.offset ?? [0, 0];
    const change = `${type.toLowerCase()} ${Math.round(x - left)} ${Math.round(y - top)}`;
    const delivered = (from, c) => window.vimbraTouches.slice(from).includes(c);
    await page.waitForFunction(delivered, { polling: 10 }, seen, change);
  };
  const points = () => [...fingers].map(([id, { x, y }]) => ({ id, x, y }));
  // What the game sees of a frame at `time`, by the rules for frames and keys.
  const model = (time) => {
    const dt = lastFrame === null ? FIRST_FRAME : (time - lastFrame) / 1000;
    lastFrame = time;
    const list = (keys) => (keys.size ? [...keys].join('+') : '-');
    const anyHolds = new Set([...held, ...[...padHolds.values()].flatMap((keys) => [...keys])]);
    frames.push(`${dt} ${list(anyHolds)} ${list(pressed)}`);
    pressed.clear();
  };
  return {
    frames,
    // A finger goes down at (x, y) CSS pixels of the page, moves by (dx, dy) in `steps` events, or lifts.
    async press(id, x, y) {
      fingers.set(id, { x, y });
      await touch('touchStart', points(), id);
    },
    async drag(id, dx, dy, steps = 4) {
      const finger = fingers.get(id);
      for (let i = 1; i <= steps; ++i) {
        finger.x += dx / steps;
        finger.y += dy / steps;
        await touch('touchMove', points(), id, i === steps);
      }
    },
    async lift(id) {
      const { x, y } = fingers.get(id);
      fingers.delete(id);
      await touch('touchEnd', [{ id, x, y }], id);
    },
    // What the game should see of a swipe toward `name` ("Up", "Down", "Left", "Right"): it holds that key
    // instead of the one the last swipe held; and of a tap: that key released, R pressed.
    swiped(name) {
      if (swiped === name) return;
      held.delete(swiped);
      held.add(name);
      pressed.add(name);
      swiped = name;
    },
    tapped() {
      held.delete(swiped);
      swiped = null;
      pressed.add('R');
    },
    // One finger swipes 48 CSS pixels toward `name` from (x, y), or taps there.
    async swipe(name, [x, y]) {
      const [dx, dy] = SWIPES[name];
      await this.press(0, x, y);
      await this.drag(0, dx * 48, dy * 48);
      await this.lift(0);
      this.swiped(name);
    },
    async tap([x, y]) {
      await this.press(0, x, y);
      await this.lift(0);
      this.tapped();
    },
    // A key goes down by its position; `key` is what the layout types there, and `repeat` makes it an
    // auto-repeat: each only where the engine's driver can send it (canDo in engines.mjs).
    async down(code, options = {}) {
      assert.ok(!options.repeat || engine.can.repeats, `${engine.name} cannot send a key's repeats`);
      assert.ok(!options.key || engine.can.layouts, `${engine.name} cannot send another layout's keys`);
      await engine.key(game, 'keyDown', code, options);
      held.add(KEYS[code].name);
      if (!options.repeat) pressed.add(KEYS[code].name);
    },
    async up(code) {
      await engine.key(game, 'keyUp', code);
      held.delete(KEYS[code].name);
    },
    // A key that is none of the game's, down and up.
    async type(code) {
      await engine.key(game, 'keyDown', code);
      await engine.key(game, 'keyUp', code);
    },
    // The test controller at `index` (see TEST_PADS) now shows `state`, or is unplugged with null; what the game
    // should see: the keys it holds are `holds`, and those it did not hold before went down.
    async pad(index, state, holds = []) {
      await page.evaluate((i, s) => window.vimbraPad(i, s), index, state);
      const before = padHolds.get(index) ?? new Set();
      for (const name of holds) if (!before.has(name)) pressed.add(name);
      padHolds.set(index, new Set(holds));
    },
    async blur() {
      await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
      releaseAll();
    },
    // Hides the page for real, as switching tabs does, by bringing another tab to the front; or shows it again.
    async setHidden(value) {
      if (value) {
        game.cover ??= await page.browser().newPage();
        await game.cover.bringToFront();
      } else {
        await page.bringToFront();
      }
      await page.waitForFunction((v) => document.hidden === v, { polling: 20 }, value);
      hidden = value;
      if (hidden) {
        releaseAll();
        lastFrame = null;
      }
    },
    // One displayed frame at `time` milliseconds; a hidden page runs none.
    async step(time) {
      await this.steps([time]);
    },
    // Frames at the given timestamps, one after the other, in one call to the page: no input comes between them,
    // and a WebDriver engine pays one round trip for them all.
    async steps(times) {
      await page.evaluate((ts) => ts.forEach((t) => window.vimbraStep(t)), times);
      if (!hidden) times.forEach(model);
    },
    // Steps `count` frames `period` milliseconds apart, after `time`; returns the last timestamp.
    async run(time, count, period = 1000 / 60) {
      await this.steps(Array.from({ length: count }, (_, i) => time + (i + 1) * period));
      return time + count * period;
    },
  };
}

// Plays from the start until the chaser catches the disc, steering with letters and arrows; `beforeCapture` runs
// a few frames before the capture. Returns the last timestamp.
export async function playToCapture(play, beforeCapture = async () => {}) {
  let t = 0;
  for (const [code, frames] of [
    ['KeyS', 100],
    ['ArrowRight', 100],
    ['ArrowDown', 200],
    ['KeyA', 100],
  ]) {
    await play.down(code);
    t = await play.run(t, frames);
    await play.up(code);
  }
  await play.down('KeyA');
  await beforeCapture();
  t = await play.run(t, 100);
  await play.up('KeyA');
  return t;
}

// The canvas's pixels, R, G, B, A bytes row after row.
export async function canvasPixels(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

// The desktop build's rendering after the given frames ("DT HELD PRESSED" lines), and its state.
export function reference(frames) {
  const dir = mkdtempSync(join(tmpdir(), 'vimbra-reference-'));
  try {
    const file = join(dir, 'frame.rgba');
    const state = JSON.parse(execFileSync(REFERENCE, [file], { input: frames.join('\n') + '\n' }).toString());
    return { pixels: readFileSync(file), state };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// How many pixels differ, and where the first one is: a readable failure instead of two megabytes of bytes.
export function pixelDifference(actual, expected) {
  if (actual.length !== expected.length) return { count: -1, first: `sizes ${actual.length} and ${expected.length}` };
  let count = 0;
  let first = null;
  for (let i = 0; i < actual.length; i += 4) {
    if (actual.readUInt32BE(i) !== expected.readUInt32BE(i)) {
      ++count;
      if (first === null) {
        const p = i / 4;
        first = `(${p % WIDTH}, ${Math.floor(p / WIDTH)}): ${[...actual.subarray(i, i + 4)]} against ${[
          ...expected.subarray(i, i + 4),
        ]}`;
      }
    }
  }
  return { count, first };
}

// The canvas equals the desktop rendering after the frames played so far; returns the desktop's state.
export async function assertSameAsDesktop(game, frames, what) {
  const expected = reference(frames);
  const { count, first } = pixelDifference(await canvasPixels(game.page), expected.pixels);
  assert.equal(count, 0, `${what}: ${count} pixels differ from the desktop's rendering, first at ${first}`);
  return expected.state;
}

// Down, held from frame 10 into a blur, turns the disc against the wall below the top row and would outrank the
// Right pressed after it while it stayed held: the canvas must show Down released by the blur.
export async function assertBlurReleasesDown(game, s, { holdDown, pressRight, framesAfterBlur = 0 }) {
  let t = await s.run(0, 10);
  await holdDown();
  t = await s.run(t, 1);
  await s.blur();
  if (framesAfterBlur > 0) t = await s.run(t, framesAfterBlur);
  await pressRight();
  await s.run(t, 40);
  const state = await assertSameAsDesktop(game, s.frames, 'after the blur');
  assert.notDeepEqual(reference(stillHeld(s.frames, 11, 'Down')).state, state, 'holding Down should have mattered');
}

// The frames with `name` added to the keys held from frame `from` on: what the game would see had a key stayed down.
export function stillHeld(frames, from, name) {
  return frames.map((frame, i) => {
    if (i < from) return frame;
    const [dt, held, pressed] = frame.split(' ');
    return `${dt} ${held === '-' ? name : `${name}+${held}`} ${pressed}`;
  });
}
