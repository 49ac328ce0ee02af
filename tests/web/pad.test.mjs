// Controllers through the Gamepad API, with the test's own controllers standing in for the browser's: the D-pad and
// the left stick hold the game's direction keys, the south button presses R, so every frame must equal the
// desktop's rendering of the same keys.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  assertBlurReleasesDown,
  assertSameAsDesktop,
  closeClean,
  openSession,
  playToCapture,
  reference,
  servePage,
  stillHeld,
} from './browser.mjs';

// The standard layout's buttons.
const UP = 12;
const DOWN = 13;
const LEFT = 14;
const RIGHT = 15;
const SOUTH = 0;

const served = servePage();

const play = () => openSession(served, { pads: true });

test('a script of D-pad and stick turns gives the desktop frames', async () => {
  const { game, play: s } = await play();
  let t = await s.run(1000, 12);
  // The stick holds its dominant direction past half its travel, and keeps it down to 0.4.
  const script = [
    [{ buttons: [DOWN] }, ['Down'], 40],
    [{ axes: [0.9, 0.2] }, ['Right'], 30, 21.25],
    [{ axes: [0.45, 0.1] }, ['Right'], 30],
    [{ axes: [-0.3, 0.8] }, ['Down'], 50, 8.125],
    [{ buttons: [LEFT] }, ['Left'], 70, 33.3],
    [{ axes: [0.2, -0.95] }, ['Up'], 40],
    [{ buttons: [RIGHT], axes: [0.3, 0] }, ['Right'], 50],
    [{}, [], 20],
  ];
  for (const [state, holds, frames, period] of script) {
    await s.pad(0, state, holds);
    t = await s.run(t, frames, period);
  }
  const state = await assertSameAsDesktop(game, s.frames, 'after the controller');
  assert.ok(state.score >= 100, `the controller should eat a good part of the maze, ate ${state.score / 10} pellets`);
  await closeClean(game);
});

test('a capture shows the Defeat screen; the south button starts a new game', async () => {
  const { game, play: s } = await play();
  let t = await playToCapture(s);
  let state = await assertSameAsDesktop(game, s.frames, 'at the capture');
  assert.equal(state.game_over, true, 'the chaser should have caught the disc');
  await s.pad(0, { buttons: [SOUTH] }, ['R']);
  t = await s.run(t, 1);
  state = await assertSameAsDesktop(game, s.frames, 'after the south button');
  assert.deepEqual([state.game_over, state.score], [false, 0], 'the south button on the Defeat screen starts anew');
  // Held on, it presses no more: the new game plays.
  t = await s.run(t, 30);
  await s.pad(0, {}, []);
  t = await s.run(t, 10);
  state = await assertSameAsDesktop(game, s.frames, 'with the south button held');
  assert.equal(state.game_over, false);
  await closeClean(game);
});

test('controllers plugged in and unplugged mid-game, each holding its own keys beside the keyboard', async () => {
  const { game, play: s } = await play();
  let t = await s.run(0, 20);
  // The first controller holds Down, and is unplugged while it does.
  await s.pad(0, { buttons: [DOWN] }, ['Down']);
  t = await s.run(t, 40);
  await s.pad(0, null, []);
  // The keyboard holds Left, and so does a second controller, which lets go: Left stays held.
  await s.down('ArrowLeft');
  await s.pad(1, { axes: [-1, 0] }, ['Left']);
  t = await s.run(t, 30);
  await s.pad(1, {}, []);
  t = await s.run(t, 60);
  await s.up('ArrowLeft');
  await s.pad(1, { buttons: [UP] }, ['Up']);
  t = await s.run(t, 40);
  const state = await assertSameAsDesktop(game, s.frames, 'after plugging and unplugging');
  assert.notDeepEqual(reference(stillHeld(s.frames, 61, 'Down')).state, state, 'unplugging should release Down');
  await closeClean(game);
});

test('a controller plugged in before the first frame plays', async () => {
  const { game, play: s } = await play();
  // Announced before the page listens for controllers, which it does once its first frame is shown.
  await s.pad(0, {}, []);
  let t = await s.run(0, 1);
  await s.pad(0, { buttons: [DOWN] }, ['Down']);
  t = await s.run(t, 40);
  await assertSameAsDesktop(game, s.frames, 'with the controller plugged in first');
  await closeClean(game);
});

test('a blur releases what a controller holds', async () => {
  const { game, play: s } = await play();
  // Held through the blur, the D-pad holds again only once let go and pressed anew.
  await assertBlurReleasesDown(game, s, {
    holdDown: () => s.pad(0, { buttons: [DOWN] }, ['Down']),
    pressRight: () => s.down('ArrowRight'),
    framesAfterBlur: 20,
  });
  await closeClean(game);
});
