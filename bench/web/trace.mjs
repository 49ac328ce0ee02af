// Where the browser game's cold first frame spends its time beyond the floor page's, in the engine of VIMBRA_ENGINE
// (chromium, the default; firefox; webkit): `node --import ./tests/web/modules.mjs bench/web/trace.mjs SITE_DIR
// [ROUNDS] [TRACE_DIR]`. Loads the floor page and the game in turn, ROUNDS times (5 unless given), each in a new
// profile, and prints the medians of what the engine itself tells of each load (its resource, navigation and paint
// timing, and the first-frame clock of bench/web/figures.mjs) side by side. In Chromium it then traces one more cold
// load of each from the browser's start, and prints the page's main thread from the navigation's commit to the
// first frame: requests, parsing, scripts, compiling, layout, frames, each with its wall and CPU time. The traces
// are kept in TRACE_DIR (a new temporary folder unless given) for Chromium's or Perfetto's trace viewer.
import { mkdirSync, mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { engine } from '../../tests/web/browser.mjs';
import { coldLoads, firstFrame, milestoneMedians, servePages } from './pages.mjs';

const [site, rounds = '5', traceDir] = process.argv.slice(2);
if (!site) {
  console.error('usage: node bench/web/trace.mjs SITE_DIR [ROUNDS] [TRACE_DIR]');
  process.exit(2);
}

const ms = (value) => (value == null ? '-' : value.toFixed(1));

// The first stretch, until the page has arrived, is the browser's start and spreads widely on a busy machine; the
// rest is the page's own, and the difference of the two pages is taken from it.
async function timings(urls) {
  const loads = await coldLoads({ floor: urls.floor, game: urls.game }, Number(rounds));
  const [floorLoads, gameLoads] = [loads.floor, loads.game].map((list) => list.map(({ milestones }) => milestones));
  const arrived = (load) => load['page arrived'];
  const [floor, game] = [milestoneMedians(floorLoads), milestoneMedians(gameLoads)];
  const [floorOwn, gameOwn] = [milestoneMedians(floorLoads, arrived), milestoneMedians(gameLoads, arrived)];
  const keys = [...new Set([...Object.keys(game), ...Object.keys(floor)])];
  const at = (key) => game[key] ?? floor[key];
  console.log(
    `${engine.name}: medians of ${rounds} cold loads each, ms since navigation started: floor / game; ` +
      'and since the page arrived: floor / game (game - floor)',
  );
  for (const key of keys.sort((a, b) => at(a) - at(b))) {
    const both = floor[key] != null && game[key] != null;
    console.log(
      `  ${key}: ${ms(floor[key])} / ${ms(game[key])}; ${ms(floorOwn[key])} / ${ms(gameOwn[key])}` +
        (both ? ` (${(gameOwn[key] - floorOwn[key]).toFixed(1)})` : ''),
    );
  }
}

// What Chromium records of a page's start-up, from the browser's own start (a trace begun over the DevTools protocol
// would miss the new renderer's first events).
const CATEGORIES = [
  'devtools.timeline',
  'disabled-by-default-devtools.timeline',
  'loading',
  'blink',
  'blink.user_timing',
  'v8',
  'v8.wasm',
  'toplevel',
];

// The events of the page's main thread that tell where its start-up goes, by their name: how each is said.
const SHOWN = {
  'HTMLPreloadScanner::scan': () => "preload scanner reads the page",
  'HTMLDocumentParser::MaybeFetchQueuedPreloads': () => "preload scanner's requests",
  'LocalWindowProxy::Initialize': () => "script context made",
  ParseHTML: (e) => `parser from line ${e.args.beginData.startLine}`,
  EvaluateScript: ({ args: { data } }, page) =>
    `script ${data.url === page ? `in the page, line ${data.lineNumber}` : data.url.split('/').pop()}`,
  'v8.wasm.compileConsumeDone': () => 'module compiled (streaming)',
  'wasm.AsyncInstantiate': () => 'module instantiated',
  FireAnimationFrame: () => 'animation frame callback',
  UpdateLayoutTree: () => 'style',
  Layout: () => 'layout',
  Paint: () => 'paint',
  Commit: () => 'frame committed to the compositor',
};
const MARKS = ['firstPaint', 'firstContentfulPaint', 'domContentLoadedEventEnd', 'loadEventEnd'];

function mainThread(file, url) {
  const events = JSON.parse(readFileSync(file, 'utf8')).traceEvents;
  const start = events.find((e) => e.name === 'navigationStart' && e.args?.data?.documentLoaderURL === url);
  const { pid } = start;
  const main = events.find((e) => e.pid === pid && e.ph === 'M' && e.args?.name === 'CrRendererMain').tid;
  const mine = events.filter((e) => e.pid === pid && e.tid === main && e.ts >= start.ts).sort((a, b) => a.ts - b.ts);
  // From the commit on, where the renderer records the page's request: its first, empty document is not the page's.
  const commit = mine.find((e) => e.name === 'ResourceSendRequest' && e.args.data.url === url);
  const frame = mine.find((e) => e.name === 'FireAnimationFrame' && e.dur);
  const end = frame.ts + frame.dur;
  const requests = new Map();
  const lines = [];
  const t = (ts) => ((ts - start.ts) / 1000).toFixed(1).padStart(7);
  for (const e of mine.filter((e) => e.ts >= commit.ts && e.ts <= end)) {
    const data = e.args?.data ?? {};
    if (e.name === 'ResourceSendRequest') {
      const name = data.url === url ? 'the page, committed' : data.url.split('/').pop();
      requests.set(data.requestId, name);
      lines.push(`${t(e.ts)}  request ${name} (${data.priority}${data.isLinkPreload ? ', preload' : ''})`);
    } else if (e.name === 'ResourceFinish' && requests.has(data.requestId)) {
      lines.push(`${t(e.ts)}  arrived ${requests.get(data.requestId)}`);
    } else if (MARKS.includes(e.name)) {
      lines.push(`${t(e.ts)}  ${e.name}`);
    } else if (SHOWN[e.name] && e.ph === 'X' && (e.dur >= 500 || e.name === 'FireAnimationFrame')) {
      lines.push(`${t(e.ts)}  ${SHOWN[e.name](e, url)}: ${(e.dur / 1000).toFixed(1)} ms (CPU ${((e.tdur ?? 0) / 1000).toFixed(1)})`);
    }
  }
  // The thread's tasks: how long it was busy, and how much of that it ran on a core.
  const tasks = mine.filter(
    (e) => e.name === 'ThreadControllerImpl::RunTask' && e.ph === 'X' && e.ts >= commit.ts && e.ts <= end,
  );
  const sum = (key) => tasks.reduce((total, e) => total + (e[key] ?? 0), 0) / 1000;
  lines.push(
    `  from the commit to the end of the first frame ${((end - commit.ts) / 1000).toFixed(1)} ms: the main thread's tasks took ` +
      `${sum('dur').toFixed(1)} ms, of which ${sum('tdur').toFixed(1)} ms on a core`,
  );
  return lines;
}

async function traces(urls) {
  const dir = traceDir ?? mkdtempSync(join(tmpdir(), 'vimbra-traces-'));
  mkdirSync(dir, { recursive: true });
  for (const name of ['floor', 'game']) {
    const file = join(dir, `${name}.json`);
    // Written as the browser closes.
    await firstFrame(urls[name], [
      `--trace-startup=${CATEGORIES.join(',')}`,
      `--trace-startup-file=${file}`,
      '--trace-startup-duration=0',
      '--trace-startup-format=json',
    ]);
    console.log(`${name}, traced (${file}), ms since its navigationStart in the renderer:`);
    for (const line of mainThread(file, urls[name])) console.log(line);
  }
}

const pages = await servePages(site);
try {
  await timings(pages.urls);
  if (engine.can.devtools) await traces(pages.urls);
} finally {
  pages.close();
}
