// Where the browser game's cold first frame spends its time beyond the floor page's, in the engine of VIMBRA_ENGINE
// (chromium, the default; firefox; webkit): `node --import ./tests/web/modules.mjs bench/web/trace.mjs SITE_DIR
// [ROUNDS] [TRACE_DIR]`. Loads the floor page and the game in turn, ROUNDS times (5 unless given), each in a new
// profile, and prints the medians of what the engine itself tells of each load (its resource, navigation and paint
// timing, and the first-frame clock of bench/web/figures.mjs) side by side. In Chromium it then traces ROUNDS more
// cold loads of each from the browser's start, in two ways: as figures.mjs drives the browser (over DevTools), and
// as a player's visit is (the browser started on the page, nothing attached). For each way it prints the medians of
// the page's main thread's milestones from the navigation's commit, and the main thread of its last load of each
// page from the commit to the first frame: requests, parsing, scripts, compiling, layout, frames, each with its wall
// and CPU time. Those last traces are kept in TRACE_DIR (a new temporary folder unless given) for Chromium's or
// Perfetto's trace viewer.
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, renameSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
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

// The page's main thread from the navigation's start in the renderer: its events, that start, the commit, the end
// of the first frame, and the thread's tasks in between.
function pageThread(file, url) {
  const events = JSON.parse(readFileSync(file, 'utf8')).traceEvents;
  const start = events.find((e) => e.name === 'navigationStart' && e.args?.data?.documentLoaderURL === url);
  const { pid } = start;
  const main = events.find((e) => e.pid === pid && e.ph === 'M' && e.args?.name === 'CrRendererMain').tid;
  const mine = events.filter((e) => e.pid === pid && e.tid === main && e.ts >= start.ts).sort((a, b) => a.ts - b.ts);
  // From the commit on, where the renderer records the page's request: its first, empty document is not the page's.
  const commit = mine.find((e) => e.name === 'ResourceSendRequest' && e.args.data.url === url);
  const frame = mine.find((e) => e.name === 'FireAnimationFrame' && e.dur && e.ts > commit.ts);
  const end = frame.ts + frame.dur;
  const tasks = mine.filter(
    (e) => e.name === 'ThreadControllerImpl::RunTask' && e.ph === 'X' && e.ts >= commit.ts && e.ts <= end,
  );
  return { mine, start, commit, end, tasks };
}

// How long the thread's tasks took, or with 'tdur', how much of that they ran on a core; in ms.
const busy = (tasks, key) => tasks.reduce((total, e) => total + (e[key] ?? 0), 0) / 1000;

// The milestones of one traced load, in ms since the commit. Chromium's preload scanner reads the page as it
// arrives and asks for what it finds at once, unless the page has a Content-Security-Policy in a `meta` element:
// then its requests wait until the parser has read that element.
function milestones(file, url) {
  const { mine, commit, end, tasks } = pageThread(file, url);
  const since = (e) => (e ? (e.ts - commit.ts) / 1000 : undefined);
  const after = mine.filter((e) => e.ts >= commit.ts);
  const sent = after.filter((e) => e.name === 'ResourceSendRequest' && /\.(js|wasm)$/.test(e.args.data.url));
  const request = (pattern) => sent.find((e) => pattern.test(e.args.data.url));
  const arrival = (asked) =>
    asked && after.find((e) => e.name === 'ResourceFinish' && e.args.data.requestId === asked.args.data.requestId);
  const [glue, module] = [request(/\/(vimbra|floor)\.js$/), request(/\/(vimbra|floor)\.wasm$/)];
  return {
    'preload scanner read the page': since(after.find((e) => e.name === 'HTMLPreloadScanner::scan')),
    'first file asked for': since(sent[0]),
    'parser began': since(after.find((e) => e.name === 'ParseHTML')),
    'the module asked for': since(module),
    'the glue arrived': since(arrival(glue)),
    'the module arrived': since(arrival(module)),
    'first frame painted': (end - commit.ts) / 1000,
    "main thread's tasks until then": busy(tasks, 'dur'),
    'of which on a core': busy(tasks, 'tdur'),
  };
}

function mainThread(file, url) {
  const { mine, start, commit, end, tasks } = pageThread(file, url);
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
  lines.push(
    `  from the commit to the end of the first frame ${((end - commit.ts) / 1000).toFixed(1)} ms: the main thread's tasks took ` +
      `${busy(tasks, 'dur').toFixed(1)} ms, of which ${busy(tasks, 'tdur').toFixed(1)} ms on a core`,
  );
  return lines;
}

const traceArgs = (file, seconds) => [
  `--trace-startup=${CATEGORIES.join(',')}`,
  `--trace-startup-file=${file}`,
  `--trace-startup-duration=${seconds}`,
  '--trace-startup-format=json',
];

// A cold load as figures.mjs makes it; the trace is written as the browser closes.
const automated = (url, file) => firstFrame(url, traceArgs(file, 0));

// A player's visit: the browser started on the page with a new profile, nothing attached to it. Tracing stops
// after 3 s, long past the first frame, and the browser is stopped once the trace is written whole.
async function visit(url, file) {
  const profile = mkdtempSync(join(tmpdir(), 'vimbra-visit-'));
  const partial = `${file}.part`;
  rmSync(partial, { force: true });
  const browser = spawn(
    engine.binary,
    ['--headless', '--no-first-run', ...engine.args, `--user-data-dir=${profile}`, ...traceArgs(partial, 3), url],
    { stdio: 'ignore', detached: true },
  );
  try {
    const written = () => existsSync(partial) && readFileSync(partial, 'utf8').trimEnd().endsWith('}');
    for (let waited = 0; !written(); waited += 250) {
      if (waited > 60_000) throw new Error(`no trace of ${url} after a minute`);
      await sleep(250);
    }
    renameSync(partial, file);
  } finally {
    process.kill(-browser.pid, 'SIGKILL');
    rmSync(profile, { recursive: true, force: true });
  }
}

async function traces(urls) {
  const dir = traceDir ?? mkdtempSync(join(tmpdir(), 'vimbra-traces-'));
  mkdirSync(dir, { recursive: true });
  for (const [way, tag, load] of [
    ['as figures.mjs drives the browser', 'automated', automated],
    ['as a visit, nothing attached', 'visit', visit],
  ]) {
    const file = (name) => join(dir, `${name}-${tag}.json`);
    const both = { floor: urls.floor, game: urls.game };
    const found = await coldLoads(both, Number(rounds), async (url, name) => {
      await load(url, file(name));
      return milestones(file(name), url);
    });
    const [floor, game] = [found.floor, found.game].map((list) => milestoneMedians(list));
    console.log(`${engine.name}, traced ${way}: medians of ${rounds} cold loads each, ms since the commit: floor / game`);
    for (const key of Object.keys(game)) console.log(`  ${key}: ${ms(floor[key])} / ${ms(game[key])}`);
    for (const [name, url] of Object.entries(both)) {
      console.log(`${name}, its last load traced ${way} (${file(name)}), ms since its navigationStart in the renderer:`);
      for (const line of mainThread(file(name), url)) console.log(line);
    }
  }
}

const pages = await servePages(site);
try {
  await timings(pages.urls);
  if (engine.can.devtools) await traces(pages.urls);
} finally {
  pages.close();
}
