// Debian's Chromium, headless, driven through the DevTools protocol; frames stepped by hand with chosen
// timestamps; real key events by physical position; and the desktop build's rendering of the same frames.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

export const WIDTH = 608;
export const HEIGHT = 416;
export const FIRST_FRAME = 1 / 60;

// Where the build put the page and the host's reference renderer; CTest sets both.
export const WEB_DIR = process.env.VIMBRA_WEB_DIR;
export const REFERENCE = process.env.VIMBRA_REFERENCE;

export function launch() {
  return puppeteer.launch({
    executablePath: process.env.VIMBRA_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    // Chromium's sandbox refuses to start as root, which the test machines are.
    args: process.getuid?.() === 0 ? ['--no-sandbox'] : [],
  });
}

// Runs before the page's own scripts: the browser's frame clock is replaced by one the test steps.
const STEPPED_FRAMES = () => {
  let due = [];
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

// Opens the game; with `stepped`, frames run only when the test steps them. Collects console errors and failed
// requests in `problems`.
export async function openGame(browser, url, { stepped = true } = {}) {
  const page = await browser.newPage();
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
  if (stepped) await page.waitForFunction(() => window.vimbraPending() > 0, { polling: 20 });
  const client = await page.createCDPSession();
  return { page, client, problems };
}

// The game's keys by KeyboardEvent.code, with what a US layout types on them, and their names in the reference's
// scripts.
const KEYS = {
  ArrowUp: { key: 'ArrowUp', keyCode: 38, name: 'Up' },
  ArrowDown: { key: 'ArrowDown', keyCode: 40, name: 'Down' },
  ArrowLeft: { key: 'ArrowLeft', keyCode: 37, name: 'Left' },
  ArrowRight: { key: 'ArrowRight', keyCode: 39, name: 'Right' },
  KeyW: { key: 'w', keyCode: 87, name: 'W' },
  KeyA: { key: 'a', keyCode: 65, name: 'A' },
  KeyS: { key: 's', keyCode: 83, name: 'S' },
  KeyD: { key: 'd', keyCode: 68, name: 'D' },
  KeyR: { key: 'r', keyCode: 82, name: 'R' },
};

async function sendKey(client, type, code, { key, repeat = false } = {}) {
  const known = KEYS[code];
  const typed = key ?? known.key;
  const text = typed.length === 1 && type === 'keyDown' ? typed : undefined;
  await client.send('Input.dispatchKeyEvent', {
    type: type === 'keyDown' && !text ? 'rawKeyDown' : type,
    code,
    key: typed,
    text,
    unmodifiedText: text,
    windowsVirtualKeyCode: typed.length === 1 ? typed.toUpperCase().charCodeAt(0) : known.keyCode,
    autoRepeat: repeat,
  });
}

// A play session: drives the page and keeps, as the test's own model of the rules for frames and keys, the
// frame inputs the game should see, for the reference renderer.
export function session(game) {
  const { page, client } = game;
  const held = new Set();
  const pressed = new Set();
  const frames = [];
  let lastFrame = null; // timestamp of the last frame that ran; null before the first and after hiding
  let hidden = false;

  const releaseAll = () => held.clear();
  return {
    frames,
    // A key goes down by its position; `key` is what the layout types there.
    async down(code, options = {}) {
      await sendKey(client, 'keyDown', code, options);
      held.add(KEYS[code].name);
      if (!options.repeat) pressed.add(KEYS[code].name);
    },
    async up(code) {
      await sendKey(client, 'keyUp', code);
      held.delete(KEYS[code].name);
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
      await page.evaluate((t) => window.vimbraStep(t), time);
      if (hidden) return;
      const dt = lastFrame === null ? FIRST_FRAME : (time - lastFrame) / 1000;
      lastFrame = time;
      const list = (keys) => (keys.size ? [...keys].join('+') : '-');
      frames.push(`${dt} ${list(held)} ${list(pressed)}`);
      pressed.clear();
    },
    // Steps `count` frames `period` milliseconds apart, after `time`; returns the last timestamp.
    async run(time, count, period = 1000 / 60) {
      for (let i = 1; i <= count; ++i) await this.step(time + i * period);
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
