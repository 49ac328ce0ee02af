// The web build on the browser's own frame clock: nothing stepped by hand.
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import { test } from 'node:test';
import { serve } from './serve.mjs';
import { FIRST_FRAME, WEB_DIR, WIDTH, canvasPixels, launch, openGame, reference } from './browser.mjs';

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

test('after three seconds without keys the disc has run along the top row, eating', async () => {
  const { server, url } = await serve(WEB_DIR);
  const browser = await launch();
  try {
    const game = await openGame(browser, url, { stepped: false });
    await sleep(3000);
    const pixels = await canvasPixels(game.page);
    // At any frame rate the disc runs right from the start, eats the eight pellets of the row and stops at the
    // wall within 1.7 s; where exactly it stops depends on the durations of the frames.
    const stopped = reference(Array.from({ length: 200 }, () => `${FIRST_FRAME} - -`));
    assert.deepEqual(stopped.state.player, [279, 48]);
    assert.equal(stopped.state.score, 80);
    const yellow = stopped.pixels.readUInt32BE((48 * WIDTH + 270) * 4);
    const disc = columnsOf(pixels, yellow, 32, 64);
    const expected = columnsOf(stopped.pixels, yellow, 32, 64);
    assert.ok(Math.abs(disc.mean - expected.mean) < 3, `the disc should be at the wall, is at x = ${disc.mean}`);
    assert.ok(Math.abs(disc.count - expected.count) < expected.count / 10, 'the disc should be whole');
    const score = SCORE_ROWS * WIDTH * 4;
    assert.ok(pixels.subarray(0, score).equals(stopped.pixels.subarray(0, score)), 'the score line should read 80');
    assert.deepEqual(game.problems, []);
  } finally {
    await browser.close();
    server.close();
  }
});
