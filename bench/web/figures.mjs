// The web build's performance figures, in the engine of VIMBRA_ENGINE as the tests take it (chromium, the
// default; firefox; webkit): `node --import ./tests/web/modules.mjs bench/web/figures.mjs SITE_DIR [ROUNDS]`, with
// the floor page's program beside the site in SITE_DIR/../floor-site (the web preset builds both; the drivers come
// from the web preset's `web_modules` test, and the harness is the tests').
// Figures, not tests: nothing here runs in the test command, so a noisy machine cannot fail it.
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { serve } from '../../tools/serve.mjs';
import { engine, launch, openGame, playToCapture, session } from '../../tests/web/browser.mjs';

const [site, rounds = '10'] = process.argv.slice(2);
if (!site) {
  console.error('usage: node bench/web/figures.mjs SITE_DIR [ROUNDS]');
  process.exit(2);
}

// Cross-origin isolation gives performance.now() 5 µs steps instead of 100 µs.
const ISOLATED = { 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' };

// The blank page the start-up is held against: one canvas, filled in one requestAnimationFrame.
const BLANK = `<!doctype html>
<html lang="sv"><head><meta charset="utf-8"><title>Blank</title></head>
<body style="margin:0;background:#000"><canvas id="canvas" width="608" height="416"></canvas>
<script>
requestAnimationFrame(() => document.getElementById('canvas').getContext('2d').fillRect(0, 0, 608, 416));
</script></body></html>
`;

// The floor: an empty Emscripten program linked as the game is (bench/web/floor.cpp), which puts one picture on its
// canvas in its first animation frame, loaded by Emscripten's own glue.
const FLOOR = `<!doctype html>
<html lang="sv"><head><meta charset="utf-8"><title>Floor</title></head>
<body style="margin:0;background:#000"><canvas id="canvas" width="608" height="416"></canvas>
<script src="floor.js"></script></body></html>
`;

// Notes, in ms since navigation started, when the module was compiled, when it was ready (instantiated, before
// main), when the page first asked for a frame (its set-up done), when that frame's callback began, and when it
// returned, its canvas painted. The page declares its own Module, which takes the hooks as it is set.
const FIRST_FRAME_CLOCK = () => {
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (value) => {
      module = value;
      module.preRun = [() => (window.vimbraReady ??= performance.now())];
      module.compiled?.then(() => (window.vimbraCompiled ??= performance.now()));
    },
  });
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => {
    window.vimbraAsked ??= performance.now();
    return request((time) => {
      window.vimbraCalled ??= performance.now();
      callback(time);
      window.vimbraFirstFrame ??= performance.now();
    });
  };
};

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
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

// The milestones of one cold load, as a first visit is, in a browser of its own with a new profile (no HTTP or code
// cache, no worker), in ms since navigation started: each file's arrival, the set-up, the first frame. Also the
// files the page had asked for by its first frame.
async function firstFrame(url) {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(FIRST_FRAME_CLOCK);
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.vimbraFirstFrame, { polling: 5 });
    return await page.evaluate(() => {
      const resources = performance.getEntriesByType('resource');
      const files = resources.flatMap((entry) => {
        const name = entry.name.split('/').pop();
        return [
          [`${name} asked for`, entry.requestStart],
          [`${name} arrived`, entry.responseEnd],
        ];
      });
      return {
        milestones: {
          'page arrived': performance.getEntriesByType('navigation')[0].responseEnd,
          ...Object.fromEntries(files),
          'module compiled': window.vimbraCompiled,
          'module instantiated': window.vimbraReady,
          'first frame asked for': window.vimbraAsked,
          'first frame called': window.vimbraCalled,
          'first frame painted': window.vimbraFirstFrame,
        },
        asked: resources
          .filter((entry) => entry.startTime < window.vimbraFirstFrame)
          .map((entry) => entry.name.split('/').pop()),
      };
    });
  } finally {
    await browser.close();
  }
}

// Returns the files every load of the game had asked for by its first frame.
async function startUp(urls) {
  const names = Object.keys(urls);
  const loads = Object.fromEntries(names.map((name) => [name, []]));
  // Side by side, the pages taking turns at going first.
  for (let round = 0; round < Number(rounds); ++round)
    for (let i = 0; i < names.length; ++i) {
      const name = names[(round + i) % names.length];
      loads[name].push(await firstFrame(urls[name]));
    }
  // Only what every load has counts (a WebDriver engine gives what a page lacks as null).
  const medians = (list) =>
    Object.fromEntries(
      Object.keys(list[0].milestones)
        .filter((name) => list.every((load) => load.milestones[name] != null))
        .map((name) => [name, median(list.map((load) => load.milestones[name]))]),
    );
  const m = Object.fromEntries(names.map((name) => [name, medians(loads[name])]));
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
  const g = m.game;
  for (const name of Object.keys(g).sort((x, y) => g[x] - g[y]))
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

const heap = (page) => page.evaluate(() => ({ top: Module._sbrk(0), memory: HEAPU8.length }));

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

const blankDir = mkdtempSync(join(tmpdir(), 'vimbra-blank-'));
writeFileSync(join(blankDir, 'index.html'), BLANK);
const floorDir = mkdtempSync(join(tmpdir(), 'vimbra-floor-'));
cpSync(join(site, '..', 'floor-site'), floorDir, { recursive: true });
writeFileSync(join(floorDir, 'index.html'), FLOOR);
const game = await serve(site, 0, ISOLATED);
const blank = await serve(blankDir, 0, ISOLATED);
const floor = await serve(floorDir, 0, ISOLATED);
try {
  const browser = await launch();
  console.log(`${engine.name} ${await browser.version()}`);
  await browser.close();
  const before = await startUp({ blank: blank.url, floor: floor.url, game: game.url });
  transferSize(before);
  const player = await launch();
  await playing(player, game.url);
  await player.close();
} finally {
  for (const { server } of [game, blank, floor]) server.close();
  for (const dir of [blankDir, floorDir]) rmSync(dir, { recursive: true, force: true });
}
