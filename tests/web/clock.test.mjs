// The web build on the browser's own frame clock: nothing stepped by hand.
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import { test } from 'node:test';
import { serve } from '../../tools/serve.mjs';
import { FIRST_FRAME, WEB_DIR, WIDTH, canvasPixels, launch, openGame, problemsOf, reference } from './browser.mjs';

// The score line lies over the maze's top wall; the chaser needs far longer than the test to come near it.
const SCORE_ROWS = 32;

// The mean column of the pixels of one colour within rows [y0, y1), and how many there are.
function columnsOf(pixels, colour, y0, y1) {
  let sum = 0;
  let count = 0;
  for (let y = y0; y < y1; ++y)
    for (let x = 0; x < WIDTH; ++x)
      if (pixels.readUInt32BE((y * WIDTH + x) * 4) === colour) {
        sum += x;
        ++count;
      }
  return { mean: count ? sum / count : NaN, count };
}

test('without keys the disc runs along the top row, eating, on the browser\'s own clock', async () => {
  const { server, url } = await serve(WEB_DIR);
  const browser = await launch();
  try {
    const game = await openGame(browser, url, { stepped: false });
    // At any frame rate the disc runs right from the start, eating, and stops at the wall within 1.7 s; where it
    // stops, and whether a long stall of the machine made it skip a pellet, depends on the frame durations. The
    // canvas is read until it shows the disc run along the row, for as long as a busy machine may need.
    const first = reference([`${FIRST_FRAME} - -`]);
    const stopped = reference(Array.from({ length: 200 }, () => `${FIRST_FRAME} - -`));
    assert.deepEqual([first.state.player, stopped.state.player], [[50.3333, 48], [279, 48]]);
    const yellow = stopped.pixels.readUInt32BE((48 * WIDTH + 270) * 4);
    const whole = columnsOf(stopped.pixels, yellow, 32, 64);
    const deadline = Date.now() + 20000;
    const ranAlong = (disc) => Math.abs(disc.count - whole.count) < whole.count / 10 && disc.mean > 200;
    let pixels = await canvasPixels(game.page);
    let disc = columnsOf(pixels, yellow, 32, 64);
    while (!ranAlong(disc) && Date.now() < deadline) {
      await sleep(100);
      pixels = await canvasPixels(game.page);
      disc = columnsOf(pixels, yellow, 32, 64);
    }
    assert.ok(Math.abs(disc.count - whole.count) < whole.count / 10, 'the whole disc should be in the top row');
    assert.ok(disc.mean > 200, `the disc should have run along the top row, is at x = ${disc.mean}`);
    const score = SCORE_ROWS * WIDTH * 4;
    assert.ok(!pixels.subarray(0, score).equals(first.pixels.subarray(0, score)), 'the score should have grown');
    assert.deepEqual(await problemsOf(game), []);
  } finally {
    await browser.close();
    server.close();
  }
});
