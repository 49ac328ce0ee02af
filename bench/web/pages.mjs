// The pages the browser game's first frame is held against, served beside the game, and one cold load of a page
// with the milestones of its start-up: for bench/web/figures.mjs and bench/web/trace.mjs.
import { cpSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve } from '../../tools/serve.mjs';
import { launch } from '../../tests/web/browser.mjs';

// Cross-origin isolation gives performance.now() 5 µs steps instead of 100 µs.
export const ISOLATED = { 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' };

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
      // The game's glue reads only the page's hooks: its instance is seen as the page hands it over.
      const ready = () => (window.vimbraReady ??= performance.now());
      const { instantiateWasm } = module;
      if (!instantiateWasm) module.preRun = [ready];
      else {
        module.instantiateWasm = (imports, done) =>
          instantiateWasm(imports, (instance) => {
            ready();
            done(instance);
          });
      }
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

export const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// The medians of the milestones of some loads, each less `since(load)`; only what every load has counts (a
// WebDriver engine gives what a page lacks as null).
export const milestoneMedians = (list, since = () => 0) =>
  Object.fromEntries(
    Object.keys(list[0])
      .filter((name) => list.every((load) => load[name] != null))
      .map((name) => [name, median(list.map((load) => load[name] - since(load)))]),
  );

// ROUNDS cold loads of each page of `urls`, side by side, the pages taking turns at going first: the answers of
// `load(url, name)`, firstFrame's unless given, by the page's name.
export async function coldLoads(urls, rounds, load = (url) => firstFrame(url)) {
  const names = Object.keys(urls);
  const loads = Object.fromEntries(names.map((name) => [name, []]));
  for (let round = 0; round < rounds; ++round)
    for (let i = 0; i < names.length; ++i) {
      const name = names[(round + i) % names.length];
      loads[name].push(await load(urls[name], name));
    }
  return loads;
}

// Serves the game's site, the blank page and the floor page (its program from SITE/../floor-site, which the web
// preset builds), each on an origin of its own: their `urls` by name, and `close`.
export async function servePages(site) {
  const blankDir = mkdtempSync(join(tmpdir(), 'vimbra-blank-'));
  writeFileSync(join(blankDir, 'index.html'), BLANK);
  const floorDir = mkdtempSync(join(tmpdir(), 'vimbra-floor-'));
  cpSync(join(site, '..', 'floor-site'), floorDir, { recursive: true });
  writeFileSync(join(floorDir, 'index.html'), FLOOR);
  const served = {
    blank: await serve(blankDir, 0, ISOLATED),
    floor: await serve(floorDir, 0, ISOLATED),
    game: await serve(site, 0, ISOLATED),
  };
  return {
    urls: Object.fromEntries(Object.entries(served).map(([name, { url }]) => [name, url])),
    close() {
      for (const { server } of Object.values(served)) server.close();
      for (const dir of [blankDir, floorDir]) rmSync(dir, { recursive: true, force: true });
    },
  };
}

// The game's and the floor page's files under one name each in the milestones, so that the two pages line up.
const sameNames = (milestones) =>
  Object.fromEntries(
    Object.entries(milestones).map(([key, value]) => [
      key.replace(/^(vimbra|floor)\.wasm /, 'the module ').replace(/^(vimbra|floor)\.js /, 'the glue '),
      value,
    ]),
  );

// The milestones of one cold load, as a first visit is, in a browser of its own with a new profile (no HTTP or code
// cache, no worker), in ms since navigation started: each file's arrival, the page's own events and paint as the
// browser tells them, the set-up, the first frame. Also the files the page had asked for by its first frame.
// `args` go to the browser's launch.
export async function firstFrame(url, args = []) {
  const browser = await launch(args);
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(FIRST_FRAME_CLOCK);
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.vimbraFirstFrame, { polling: 5 });
    const load = await page.evaluate(() => {
      const resources = performance.getEntriesByType('resource');
      const files = resources.flatMap((entry) => {
        const name = entry.name.split('/').pop();
        return [
          [`${name} asked for`, entry.requestStart],
          [`${name} arrived`, entry.responseEnd],
        ];
      });
      const navigation = performance.getEntriesByType('navigation')[0];
      const paints = performance
        .getEntriesByType('paint')
        .map((entry) => [entry.name.replaceAll('-', ' '), entry.startTime]);
      return {
        milestones: {
          'page arrived': navigation.responseEnd,
          'page parsed (DOMContentLoaded)': navigation.domContentLoadedEventStart,
          'page loaded (load)': navigation.loadEventStart,
          ...Object.fromEntries(paints),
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
    return { ...load, milestones: sameNames(load.milestones) };
  } finally {
    await browser.close();
  }
}
