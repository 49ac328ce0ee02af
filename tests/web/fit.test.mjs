// The page on screens of every size: the canvas as large as fits, in whole device pixels per canvas pixel where
// that is most of that size, recomputed when the viewport or the device pixel ratio changes; never a scrollbar.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { HEIGHT, WIDTH, canvasPixels, engine, openGame, pixelDifference, servePage, closeClean } from './browser.mjs';
import { needs } from './engines.mjs';
import { decodePng } from './png.mjs';

const KEYBOARD_HELP = 'Piltangenter eller W A S D: styr · R: nytt spel';
const TOUCH_HELP = 'Svep för att styra · tryck för nytt spel';
// While a controller is plugged in, on a line of its own.
const PAD_HELP = 'Styrkors eller spak: styr · A: nytt spel';

const desktop = (width, height, deviceScaleFactor = 1) => ({ width, height, deviceScaleFactor });
const phone = (width, height) => ({ width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true });

// Each screen, the one the page is first loaded on before it is resized into it, and what it must give: `whole`
// device pixels per canvas pixel, or a share of the page's width or height at least.
const SCREENS = [
  { name: '1920 x 1080 at ratio 1', screen: desktop(1920, 1080), from: desktop(320, 240), whole: 2, css: [1216, 832] },
  // Only the ratio changes, as when the window moves to a denser screen: the page is not resized.
  { name: '1920 x 1080 at ratio 2', screen: desktop(1920, 1080, 2), from: desktop(1920, 1080), whole: 4 },
  { name: '1366 x 768 at ratio 1.25', screen: desktop(1366, 768, 1.25), from: desktop(800, 600), whole: 2 },
  { name: 'a phone upright', screen: phone(390, 844), from: phone(844, 390), widthShare: 0.9 },
  { name: 'a phone on its side', screen: phone(844, 390), from: phone(390, 844), heightShare: 0.75 },
  { name: '320 x 240', screen: desktop(320, 240), from: desktop(1920, 1080) },
];

const served = servePage();

// Where the page put the canvas and the help line, in CSS pixels, and whether anything could scroll.
function layout(page) {
  return page.evaluate(() => {
    const box = (element) => {
      const r = element.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    };
    const root = document.documentElement;
    return {
      canvas: box(document.getElementById('canvas')),
      help: box(document.getElementById('help')),
      helpText: document.getElementById('help').innerText,
      helpCut: document.getElementById('help').scrollWidth > document.getElementById('help').clientWidth,
      rendering: getComputedStyle(document.getElementById('canvas')).imageRendering,
      page: [innerWidth, innerHeight],
      scroll: [root.scrollWidth - root.clientWidth, root.scrollHeight - root.clientHeight],
      dpr: devicePixelRatio,
    };
  });
}

// How many device pixels of a screenshot differ from the canvas pixel they show, `whole` x `whole` each.
async function blocksDifference(page, at, whole) {
  const shot = decodePng(Buffer.from(await page.screenshot()));
  const canvas = await canvasPixels(page);
  const shown = Buffer.alloc(canvas.length);
  for (let y = 0; y < HEIGHT; ++y)
    for (let x = 0; x < WIDTH; ++x) {
      let first = null;
      for (let dy = 0; dy < whole; ++dy)
        for (let dx = 0; dx < whole; ++dx) {
          const i = ((at.top + y * whole + dy) * shot.width + at.left + x * whole + dx) * 4;
          const pixel = shot.rgba.readUInt32BE(i);
          // A block of two colours shows as one no canvas pixel has.
          first = first === null || first === pixel ? pixel : 0x01020304;
        }
      shown.writeUInt32BE(first, (y * WIDTH + x) * 4);
    }
  return pixelDifference(shown, canvas);
}

async function checkFit(page, { screen, whole, css, widthShare, heightShare }, pad = false) {
  const l = await layout(page);
  const { canvas, help } = l;
  assert.deepEqual([l.page, l.dpr], [[screen.width, screen.height], screen.deviceScaleFactor]);
  assert.deepEqual(l.scroll, [0, 0], 'nothing may scroll');
  assert.ok(canvas.left >= 0 && canvas.top >= 0, `the canvas starts at (${canvas.left}, ${canvas.top})`);
  assert.ok(canvas.right <= screen.width && canvas.bottom <= screen.height, 'the canvas must be inside the page');
  assert.ok(Math.abs(canvas.left - (screen.width - canvas.right)) < 8, `off centre: ${canvas.left}, ${canvas.right}`);
  assert.ok(help.top >= canvas.bottom && help.bottom <= screen.height, 'the help line goes under the canvas');
  // Only Chromium's driver makes the page's pointer a coarse one, a touch screen's.
  const words = screen.hasTouch && engine.can.coarse ? TOUCH_HELP : KEYBOARD_HELP;
  assert.equal(l.helpText, pad ? `${words}\n${PAD_HELP}` : words);
  assert.equal(l.helpCut, false, 'the help line must fit the page');
  assert.equal(l.rendering, 'pixelated');
  const device = [canvas.width * l.dpr, canvas.height * l.dpr];
  assert.ok(Math.abs((device[0] * HEIGHT) / WIDTH - device[1]) <= 1, `out of proportion: ${device}`);
  if (css) assert.deepEqual([canvas.width, canvas.height], css);
  if (widthShare) assert.ok(canvas.width >= widthShare * screen.width, `only ${canvas.width} CSS pixels wide`);
  if (heightShare) assert.ok(canvas.height >= heightShare * screen.height, `only ${canvas.height} CSS pixels high`);
  if (whole) {
    assert.deepEqual(device.map(Math.round), [whole * WIDTH, whole * HEIGHT]);
    const at = { left: Math.round(canvas.left * l.dpr), top: Math.round(canvas.top * l.dpr) };
    const { count, first } = await blocksDifference(page, at, whole);
    assert.equal(count, 0, `${count} canvas pixels are not solid ${whole} x ${whole} squares, first at ${first}`);
  }
}

// What an engine must be able to show for a screen (see engines.mjs).
const abilities = (...screens) => [
  ...(screens.some((screen) => screen.width < 447) ? ['narrow'] : []),
  ...(screens.some((screen) => !Number.isInteger(screen.deviceScaleFactor)) ? ['fractionalRatio'] : []),
];

for (const fit of SCREENS) {
  test(`${fit.name}, loaded on it`, needs(...abilities(fit.screen)), async () => {
    const game = await openGame(served.browser, served.url, { viewport: fit.screen });
    await game.page.evaluate(() => window.vimbraStep(100));
    // Shown on the screen, which the browser may do a frame later.
    await game.page.evaluate(() => window.vimbraRealFrames(2));
    await checkFit(game.page, fit);
    await closeClean(game);
  });

  const ratioChange = fit.from.deviceScaleFactor === fit.screen.deviceScaleFactor ? [] : ['ratioChange'];
  test(`${fit.name}, resized into`, needs(...abilities(fit.screen, fit.from), ...ratioChange), async () => {
    const game = await openGame(served.browser, served.url, { viewport: fit.from });
    await game.page.evaluate(() => window.vimbraStep(100));
    await game.page.setViewport(fit.screen);
    await game.page.waitForFunction(
      ({ width, height, deviceScaleFactor }) =>
        innerWidth === width && innerHeight === height && devicePixelRatio === deviceScaleFactor,
      { polling: 10 },
      fit.screen,
    );
    await game.page.evaluate(() => window.vimbraRealFrames(2));
    await checkFit(game.page, fit);
    await closeClean(game);
  });
}

// A controller plugged in mid-game gives the help line its second line, and the page makes room for it; unplugged,
// the line goes again.
for (const fit of SCREENS) {
  test(`${fit.name}, with a controller plugged in and unplugged`, needs(...abilities(fit.screen)), async () => {
    const game = await openGame(served.browser, served.url, { viewport: fit.screen, pads: true });
    await game.page.evaluate(() => window.vimbraStep(100));
    await game.page.evaluate(() => window.vimbraPad(0, {}));
    await game.page.evaluate(() => window.vimbraStep(117));
    await game.page.evaluate(() => window.vimbraRealFrames(2));
    // Its shares of the page were reckoned with one line under the canvas; with two, the canvas still takes at
    // least the share of the room left that whole device pixels must reach.
    const { screen } = fit;
    const largest = Math.min(screen.width / WIDTH, (screen.height - 2 * 12 - 2 * 18) / HEIGHT);
    await checkFit(game.page, { screen, whole: fit.whole, widthShare: (0.8 * largest * WIDTH) / screen.width }, true);
    await game.page.evaluate(() => window.vimbraPad(0, null));
    await game.page.evaluate(() => window.vimbraStep(134));
    await game.page.evaluate(() => window.vimbraRealFrames(2));
    await checkFit(game.page, fit);
    await closeClean(game);
  });
}
