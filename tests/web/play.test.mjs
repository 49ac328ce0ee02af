// The web build in a real browser, frame for frame: every frame is stepped by hand and the canvas must equal,
// pixel for pixel, what the desktop build renders for the same frame durations and keys.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  HEIGHT,
  WIDTH,
  assertBlurReleasesDown,
  assertSameAsDesktop,
  canvasPixels,
  closeClean,
  openSession,
  pixelDifference,
  playToCapture,
  reference,
  servePage,
  stillHeld,
  problemsOf,
} from './browser.mjs';
import { canDo, needs } from './engines.mjs';

const served = servePage();

const play = (options) => openSession(served, options);

test('the page loads cleanly, with one 608 x 416 canvas centred on black', async () => {
  // A small desktop window, where one canvas pixel per CSS pixel is the sharp size that fits.
  const { game, play: s } = await play({ viewport: { width: 640, height: 480 } });
  await s.step(500);
  const page = game.page;
  const layout = await page.evaluate(() => {
    const canvas = document.querySelector('canvas');
    const box = canvas.getBoundingClientRect();
    const icon = document.querySelector('link[rel=icon]');
    return {
      canvases: document.querySelectorAll('canvas').length,
      width: canvas.width,
      height: canvas.height,
      box: [box.width, box.height],
      centre: [box.left + box.width / 2, innerWidth / 2],
      rendering: getComputedStyle(canvas).imageRendering,
      background: getComputedStyle(document.body).backgroundColor,
      title: document.title,
      icon: icon.href,
    };
  });
  assert.deepEqual(
    { ...layout, centre: undefined, icon: undefined },
    {
      canvases: 1,
      width: WIDTH,
      height: HEIGHT,
      box: [WIDTH, HEIGHT],
      centre: undefined,
      rendering: 'pixelated',
      background: 'rgb(0, 0, 0)',
      title: 'Vimbra',
      icon: undefined,
    },
  );
  assert.equal(layout.centre[0], layout.centre[1]);
  // The game's keys work without a click and do not scroll the page; other keys keep what they do.
  await page.evaluate(() => {
    window.seen = [];
    addEventListener('keydown', (event) => window.seen.push([event.code, event.defaultPrevented]));
  });
  await s.down('ArrowDown');
  await s.up('ArrowDown');
  await s.type('KeyQ');
  assert.deepEqual(await page.evaluate(() => window.seen), [
    ['ArrowDown', true],
    ['KeyQ', false],
  ]);
  const icon = await page.evaluate(async (href) => {
    const response = await fetch(href);
    return [response.status, response.headers.get('content-type')];
  }, layout.icon);
  assert.deepEqual(icon, [200, 'image/png']);
  const wasmType = await page.evaluate(async () => (await fetch('vimbra.wasm')).headers.get('content-type'));
  assert.equal(wasmType, 'application/wasm');
  assert.deepEqual(await problemsOf(game), []);
  await page.close();
});

test('the first frame is the desktop build first frame, pixel for pixel', async () => {
  const { game, play: s } = await play();
  await s.step(1234.5);
  const state = await assertSameAsDesktop(game, s.frames, 'first frame');
  assert.equal(state.frames, 1);
  await closeClean(game);
});

test('a script of arrows and W, A, S, D gives the desktop frames', async (t) => {
  const repeats = canDo(t, 'repeats', 'auto-repeats of the held keys');
  const layouts = canDo(t, 'layouts', 'the W key typed on an AZERTY layout');
  const { game, play: s } = await play();
  let at = await s.run(1000, 12);
  // Held across frames of uneven length, by arrows and letters, with auto-repeats that are no new presses.
  const script = [
    ['KeyS', 9, 16.7],
    ['ArrowRight', 40, 21.25],
    ['KeyD', 5, 8.125],
    ['ArrowDown', 30, 16.6],
    ['KeyA', 25, 33.3],
    ['ArrowUp', 20, 16.7],
  ];
  for (const [code, frames, period] of script) {
    await s.down(code);
    at = await s.run(at, 3, period);
    if (repeats) await s.down(code, { repeat: true });
    at = await s.run(at, frames, period);
    await s.up(code);
  }
  await assertSameAsDesktop(game, s.frames, 'after the keys');
  // The letters count by position: where an AZERTY layout types "z", the key is still the one at W.
  await s.down('KeyW', layouts ? { key: 'z' } : {});
  at = await s.run(at, 25);
  await s.up('KeyW');
  // Pressed and released between two frames: held in neither, but it was pressed.
  await s.down('ArrowLeft');
  await s.up('ArrowLeft');
  at = await s.run(at, 10);
  const state = await assertSameAsDesktop(game, s.frames, 'after the layout and the short press');
  assert.ok(state.score > 100, `the script should eat a good part of the maze, ate ${state.score / 10} pellets`);
  await closeClean(game);
});

test('a capture shows the Defeat screen; an R held since before does nothing, a new press restarts', async () => {
  const { game, play: s } = await play();
  let t = await playToCapture(s, () => s.down('KeyR'));
  let state = await assertSameAsDesktop(game, s.frames, 'after the capture');
  assert.equal(state.game_over, true, 'the chaser should have caught the disc');
  // R is still held: no new press, so the Defeat screen stays.
  t = await s.run(t, 30);
  state = await assertSameAsDesktop(game, s.frames, 'R held on the Defeat screen');
  assert.equal(state.game_over, true);
  await s.up('KeyR');
  t = await s.run(t, 2);
  await s.down('KeyR');
  t = await s.run(t, 1);
  state = await assertSameAsDesktop(game, s.frames, 'after a new press of R');
  assert.equal(state.game_over, false);
  assert.equal(state.score, 0, 'a restart is a new game');
  await s.up('KeyR');
  await closeClean(game);
});

test('a blur releases a held key', async () => {
  const { game, play: s } = await play();
  await assertBlurReleasesDown(game, s, {
    holdDown: () => s.down('ArrowDown'),
    pressRight: () => s.down('ArrowRight'),
  });
  await closeClean(game);
});

test('a hidden page stands still, and its first frame after showing again lasts one display period', needs('hide'), async () => {
  const { game, play: s } = await play();
  let t = await s.run(0, 20);
  await s.down('KeyS');
  t = await s.run(t, 2);
  const before = await canvasPixels(game.page);
  await s.setHidden(true);
  // The browser calls no frames while hidden, but even if one came, nothing may move.
  t = await s.run(t, 3, 2500);
  assert.equal(pixelDifference(await canvasPixels(game.page), before).count, 0, 'the hidden page changed');
  await s.setHidden(false);
  t += 5000;
  await s.down('KeyD');
  t = await s.run(t, 30);
  // The canvas must show the frames played: 22 before hiding, none while hidden, then 1/60 s and the usual periods,
  // S released. Had the page kept S or its clock, it would show another game.
  const state = await assertSameAsDesktop(game, s.frames, 'after showing again');
  assert.notDeepEqual(reference(stillHeld(s.frames, 22, 'S')).state, state, 'holding S should have mattered');
  // Taken literally, the first frame back would have lasted the whole 12.5 s the page was hidden.
  const literal = s.frames.map((frame, i) => (i === 22 ? frame.replace(/^\S+/, '12.5') : frame));
  assert.notDeepEqual(reference(literal).state, state);
  await closeClean(game);
});
