// Steering by touch on a phone, through real touch events: swipes hold the game's direction keys and a tap presses
// R, so every frame must equal the desktop's rendering of the same keys.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  assertBlurReleasesDown,
  assertSameAsDesktop,
  closeClean,
  openSession,
  reference,
  servePage,
  stillHeld,
} from './browser.mjs';
import { needs } from './engines.mjs';

// Upright, where the canvas spans the page's width from y = 267 to 534 CSS pixels.
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// Places on the page: swipes count wherever they start.
const ON_CANVAS = [195, 400];
const ABOVE = [120, 120];
const BELOW = [300, 700];
const ON_HELP = [195, 555];

const served = servePage();

const play = () => openSession(served, { viewport: PHONE });

test('a script of swipes gives the desktop frames, and the page does not move under them', needs('touch'), async () => {
  const { game, play: s } = await play();
  let t = await s.run(1000, 12);
  // Each swipe holds its direction until the next, so a swipe made early turns into the next side corridor.
  const script = [
    ['Down', ON_CANVAS, 40],
    ['Right', ABOVE, 60, 21.25],
    ['Down', BELOW, 50, 8.125],
    ['Left', ON_HELP, 70, 33.3],
    ['Up', ON_CANVAS, 40],
    ['Right', BELOW, 50],
  ];
  for (const [name, at, frames, period] of script) {
    await s.swipe(name, at);
    t = await s.run(t, frames, period);
  }
  const state = await assertSameAsDesktop(game, s.frames, 'after the swipes');
  assert.ok(state.score > 100, `the swipes should eat a good part of the maze, ate ${state.score / 10} pellets`);
  assert.deepEqual(await game.page.evaluate(() => [scrollX, scrollY, visualViewport.scale]), [0, 0, 1]);
  await closeClean(game);
});

test('swipes from the start run into the chaser; a tap on the Defeat screen starts a new game', needs('touch'), async () => {
  const { game, play: s } = await play();
  // The turns of the keyboard's way to the chaser; a swipe down alone ends where the chaser cannot follow.
  let t = 0;
  for (const [name, at, frames] of [
    ['Down', ON_CANVAS, 100],
    ['Right', ABOVE, 100],
    ['Down', BELOW, 200],
    ['Left', ON_HELP, 200],
  ]) {
    await s.swipe(name, at);
    t = await s.run(t, frames);
  }
  let state = await assertSameAsDesktop(game, s.frames, 'after the swipe down');
  assert.equal(state.game_over, true, 'the chaser should have caught the disc');
  await s.tap(ON_CANVAS);
  t = await s.run(t, 1);
  state = await assertSameAsDesktop(game, s.frames, 'after the tap');
  assert.deepEqual([state.game_over, state.score], [false, 0], 'a tap on the Defeat screen starts a new game');
  await closeClean(game);
});

test('a tap while playing changes nothing', needs('touch'), async () => {
  const { game, play: s } = await play();
  let t = await s.run(0, 30);
  await s.tap(BELOW);
  t = await s.run(t, 1);
  await s.tap(ON_CANVAS);
  t = await s.run(t, 40);
  const untapped = s.frames.map((frame) => frame.replace(/ R$/, ' -'));
  assert.notDeepEqual(untapped, s.frames);
  await assertSameAsDesktop(game, untapped, 'after the taps');
  await closeClean(game);
});

test('a blur releases the swiped direction', needs('touch'), async () => {
  const { game, play: s } = await play();
  await assertBlurReleasesDown(game, s, {
    holdDown: () => s.swipe('Down', ON_CANVAS),
    // A key, since a swipe would replace a swiped direction that the blur had failed to release.
    pressRight: () => s.down('ArrowRight'),
  });
  await closeClean(game);
});

test('two fingers act as one: the first steers, the second is ignored', needs('touch'), async () => {
  const { game, play: s } = await play();
  let t = await s.run(0, 10);
  // The second finger swipes left and lifts, which would be a tap had it been alone; the first swipes down.
  await s.press(0, ...ON_CANVAS);
  await s.press(1, ...BELOW);
  await s.drag(1, -60, 0);
  await s.drag(0, 0, 60);
  s.swiped('Down');
  await s.lift(1);
  t = await s.run(t, 20);
  await s.lift(0);
  t = await s.run(t, 20);
  // The first finger lifts unmoved, a tap, which releases Down; the second, still down, swipes up alone and is
  // still ignored. Then the keyboard's Right, which a held Down would outrank.
  await s.press(0, ...ABOVE);
  await s.press(1, ...ON_CANVAS);
  await s.lift(0);
  s.tapped();
  await s.drag(1, 0, -60);
  await s.down('ArrowRight');
  t = await s.run(t, 30);
  await s.lift(1);
  t = await s.run(t, 30);
  const state = await assertSameAsDesktop(game, s.frames, 'after two fingers');
  assert.notDeepEqual(reference(stillHeld(s.frames, 50, 'Down')).state, state, 'the tap should have released Down');
  await closeClean(game);
});

test('a long press opens no menu over the game; a mouse still opens one', async () => {
  const { game } = await play();
  // Headless Chromium makes no long press of injected touches, so the menu's event is sent as the browser sends it.
  const prevented = await game.page.evaluate(() =>
    ['touch', 'pen', 'mouse'].map(
      (pointerType) => !dispatchEvent(new PointerEvent('contextmenu', { pointerType, cancelable: true })),
    ),
  );
  assert.deepEqual(prevented, [true, true, false]);
  await closeClean(game);
});
