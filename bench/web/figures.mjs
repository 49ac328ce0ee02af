// The web build's performance figures, in the engine of VIMBRA_ENGINE as the tests take it (chromium, the
// default; firefox; webkit): `node --import ./tests/web/modules.mjs bench/web/figures.mjs SITE_DIR [ROUNDS]`, with
// the floor page's program beside the site in SITE_DIR/../floor-site (the web preset builds both; the drivers come
// from the web preset's `web_modules` test, and the harness is the tests').
// Figures, not tests: nothing here runs in the test command, so a noisy machine cannot fail it.
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { engine, launch, openGame, playToCapture, session } from '../../tests/web/browser.mjs';
import { coldLoads, median, milestoneMedians, servePages } from './pages.mjs';

const [site, rounds = '10'] = process.argv.slice(2);
if (!site) {
  console.error('usage: node bench/web/figures.mjs SITE_DIR [ROUNDS]');
  process.exit(2);
}

const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) * p)];
const kb = (bytes) => `${(bytes / 1000).toFixed(1)} KB`;

const gzipped = (names) => names.reduce((sum, name) => sum + gzipSync(readFileSync(join(site, name)), { level: 9 }).length, 0);

// What a first visit transfers, gzip-compressed: before the first frame (the page and the files it asked for by
// then, in every load), and after it: the icons and the worker, and the files the worker fetches once more as it
// keeps the site for offline play (from the network, past the browser's cache).
function transferSize(before) {
  const after = readdirSync(site)
    .filter((name) => !before.includes(name) && name !== 'vimbra.wasm.js')
    .sort();
  const raw = before.reduce((sum, name) => sum + readFileSync(join(site, name)).length, 0);
  console.log(`transfer before the first frame, ${before.join(' + ')}: ${kb(gzipped(before))} gzip (${kb(raw)} raw)`);
  const icons = after.filter((name) => name.endsWith('.png'));
  console.log(`after it, the icons ${icons.join(' + ')}: ${kb(gzipped(icons))} gzip; the worker ${kb(gzipped(['sw.js']))}`);
  const kept = JSON.parse(/^const FILES = (.*);$/m.exec(readFileSync(join(site, 'sw.js'), 'utf8'))[1].replaceAll("'", '"'));
  console.log(`the worker's own fetches of the ${kept.length} files it keeps: ${kb(gzipped(kept))} gzip`);
}

// Returns the files every load of the game had asked for by its first frame.
async function startUp(urls) {
  const names = Object.keys(urls);
  const loads = await coldLoads(urls, Number(rounds));
  const m = Object.fromEntries(names.map((name) => [name, milestoneMedians(loads[name].map((load) => load.milestones))]));
  const painted = (name) => m[name]['first frame painted'];
  const ratios = (over, under) =>
    loads[over].map((load, i) => load.milestones['first frame painted'] / loads[under][i].milestones['first frame painted']);
  const spread = (values) =>
    `median ${median(values).toFixed(2)} x, from ${Math.min(...values).toFixed(2)} to ${Math.max(...values).toFixed(2)} x`;
  console.log(
    `navigation to first painted frame, median of ${rounds} cold loads, each in a new profile: ` +
      names.map((name) => `${name} ${painted(name).toFixed(1)} ms`).join(', '),
  );
  console.log(`  game / floor ${(painted('game') / painted('floor')).toFixed(2)} x (the rounds' own: ${spread(ratios('game', 'floor'))})`);
  console.log(`  game / blank ${(painted('game') / painted('blank')).toFixed(2)} x (the rounds' own: ${spread(ratios('game', 'blank'))})`);
  console.log(`  floor / blank ${(painted('floor') / painted('blank')).toFixed(2)} x`);
  console.log(`where the time goes, medians in ms since navigation started (${names.join(' / ')}):`);
  // Each milestone that any page has, in the order of the game's, or else the floor page's.
  const at = (name) => [...names].reverse().map((page) => m[page][name]).find((value) => value != null);
  for (const name of [...new Set(names.flatMap((page) => Object.keys(m[page])))].sort((x, y) => at(x) - at(y)))
    console.log(`  ${name}: ${names.map((page) => m[page][name]?.toFixed(1) ?? '-').join(' / ')}`);
  const game = loads.game;
  return ['index.html', ...new Set(game.flatMap((load) => load.asked))].filter((name) =>
    game.every((load) => name === 'index.html' || load.asked.includes(name)),
  );
}

// Steps frames at 60 Hz and times each callback: frame procedure, damage, painting and putImageData.
async function timeFrames(page, t, count) {
  const times = await page.evaluate(
    (start, n) => {
      const out = [];
      for (let i = 1; i <= n; ++i) {
        const before = performance.now();
        window.vimbraStep(start + (i * 1000) / 60);
        out.push(performance.now() - before);
      }
      return out;
    },
    t,
    count,
  );
  return { t: t + (count * 1000) / 60, times };
}

const heap = (page) => page.evaluate(() => ({ top: Module._sbrk(0), memory: Module.HEAPU8.length }));

// The frames are timed with the canvas at twice its size, a 1920 x 1080 window's sharp fit: the scaling is the
// compositor's, not the main thread's.
const SCREEN = { width: 1920, height: 1080, deviceScaleFactor: 1 };

async function playing(browser, url) {
  const game = await openGame(browser, url, { viewport: SCREEN });
  const width = await game.page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().width);
  const isolated = await game.page.evaluate(() => crossOriginIsolated);
  const s = session(game);
  let t = await s.run(0, 1);
  const first = await heap(game.page);
  // Back and forth along the top row: the disc, the chaser and, at first, the score change every frame.
  const times = [];
  for (let leg = 0; leg < 20; ++leg) {
    const code = leg % 2 ? 'ArrowLeft' : 'ArrowRight';
    await s.down(code);
    let timed;
    ({ t, times: timed } = await timeFrames(game.page, t, 90));
    if (leg > 0) times.push(...timed);
    await s.up(code);
  }
  const afterPlay = await heap(game.page);
  await game.page.close();

  const ended = await openGame(browser, url, { viewport: SCREEN });
  const e = session(ended);
  let u = await playToCapture(e);
  const before = await heap(ended.page);
  const { times: endTimes } = await timeFrames(ended.page, u, 600);
  const afterEnd = await heap(ended.page);
  await ended.page.close();

  const ms = (v) => `${v.toFixed(3)} ms`;
  console.log(
    `main-thread time per steady playing frame (${times.length} frames, canvas ${width} CSS pixels wide` +
      `${isolated ? '' : ', coarse clock'}): ` +
      `median ${ms(median(times))}, 95th percentile ${ms(percentile(times, 0.95))}`,
  );
  console.log(`main-thread time per Defeat-screen frame: median ${ms(median(endTimes))}`);
  console.log(
    `module heap top after the first frame ${first.top}, after ${times.length + 90} playing frames ` +
      `${afterPlay.top}; on the Defeat screen ${before.top}, 600 frames later ${afterEnd.top}; memory ` +
      `${first.memory} bytes throughout: ${first.memory === afterPlay.memory && before.memory === afterEnd.memory}`,
  );
}

const pages = await servePages(site);
try {
  const browser = await launch();
  console.log(`${engine.name} ${await browser.version()}`);
  await browser.close();
  const before = await startUp(pages.urls);
  transferSize(before);
  const player = await launch();
  await playing(player, pages.urls.game);
  await player.close();
} finally {
  pages.close();
}
