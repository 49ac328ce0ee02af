// The web build on the browser's own frame clock: nothing stepped by hand.
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import { test } from 'node:test';
import { serve } from './serve.mjs';
import { FIRST_FRAME, WEB_DIR, WIDTH, canvasPixels, launch, openGame, reference } from './browser.mjs';

// The score line and the top row of the maze: the chaser needs far longer than the test to get up there.
const BAND_ROWS = 64;

test('after three seconds without keys the disc has run along the top row, eating', async () => {
  const { server, url } = await serve(WEB_DIR);
  const browser = await launch();
  try {
    const game = await openGame(browser, url, { stepped: false });
    await sleep(3000);
    const band = (await canvasPixels(game.page)).subarray(0, WIDTH * BAND_ROWS * 4);
    // Whatever the frame durations, the disc runs right from the start and stops at the wall after 1.7 s.
    const still = Array.from({ length: 200 }, () => `${FIRST_FRAME} - -`);
    const stopped = reference(still);
    assert.deepEqual(stopped.state.player, [279, 48]);
    assert.equal(stopped.state.score, 80);
    assert.ok(band.equals(stopped.pixels.subarray(0, band.length)), 'the top row should show the disc at the wall');
    assert.ok(!band.equals(reference(still.slice(0, 1)).pixels.subarray(0, band.length)));
    assert.deepEqual(game.problems, []);
  } finally {
    await browser.close();
    server.close();
  }
});
