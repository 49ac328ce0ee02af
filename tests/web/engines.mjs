// The three browser engines behind one small set of calls, chosen by VIMBRA_ENGINE (chromium, the default; firefox;
// webkit). Chromium and Firefox are driven by puppeteer-core, over the DevTools protocol and WebDriver BiDi; WebKit
// by selenium-webdriver over classic WebDriver, which WebKitGTK's driver speaks, through a page object with the
// few puppeteer calls the tests use.
import { execFileSync, spawn } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { request as httpRequest, createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';
import { Builder, Key } from 'selenium-webdriver';
import { Command, Name } from 'selenium-webdriver/lib/command.js';

export const ENGINE = process.env.VIMBRA_ENGINE ?? 'chromium';

// The keys the tests press, by KeyboardEvent.code: what a US layout types on them, their key code, WebDriver's
// character for those that type none, and for the game's own keys their names in the reference's scripts.
const KEYS = {
  ArrowUp: { name: 'Up', key: 'ArrowUp', keyCode: 38, webdriver: Key.ARROW_UP },
  ArrowDown: { name: 'Down', key: 'ArrowDown', keyCode: 40, webdriver: Key.ARROW_DOWN },
  ArrowLeft: { name: 'Left', key: 'ArrowLeft', keyCode: 37, webdriver: Key.ARROW_LEFT },
  ArrowRight: { name: 'Right', key: 'ArrowRight', keyCode: 39, webdriver: Key.ARROW_RIGHT },
  KeyW: { name: 'W', key: 'w', keyCode: 87 },
  KeyA: { name: 'A', key: 'a', keyCode: 65 },
  KeyS: { name: 'S', key: 's', keyCode: 83 },
  KeyD: { name: 'D', key: 'd', keyCode: 68 },
  KeyR: { name: 'R', key: 'r', keyCode: 82 },
  KeyQ: { key: 'q', keyCode: 81 },
  Space: { key: ' ', keyCode: 32, webdriver: Key.SPACE },
  PageUp: { key: 'PageUp', keyCode: 33, webdriver: Key.PAGE_UP },
  PageDown: { key: 'PageDown', keyCode: 34, webdriver: Key.PAGE_DOWN },
  Home: { key: 'Home', keyCode: 36, webdriver: Key.HOME },
  End: { key: 'End', keyCode: 35, webdriver: Key.END },
  Tab: { key: 'Tab', keyCode: 9, webdriver: Key.TAB },
  F5: { key: 'F5', keyCode: 116, webdriver: Key.F5 },
  Equal: { key: '=', keyCode: 187 },
  // Modifiers, and the bit each sets in the DevTools protocol's key events.
  ControlLeft: { key: 'Control', keyCode: 17, webdriver: Key.CONTROL, modifier: 2 },
  AltLeft: { key: 'Alt', keyCode: 18, webdriver: Key.ALT, modifier: 1 },
  MetaLeft: { key: 'Meta', keyCode: 91, webdriver: Key.META, modifier: 4 },
  ShiftLeft: { key: 'Shift', keyCode: 16, webdriver: Key.SHIFT, modifier: 8 },
};

// Chromium's keys go in as the DevTools protocol's raw events: any code with any typed key, as under another layout.
// The modifiers held down go with each key.
async function chromiumKey(game, type, code, { key, repeat = false } = {}) {
  const typed = key ?? KEYS[code].key;
  const { modifier = 0 } = KEYS[code];
  game.modifiers = type === 'keyDown' ? (game.modifiers ?? 0) | modifier : (game.modifiers ?? 0) & ~modifier;
  const text = typed.length === 1 && type === 'keyDown' && !(game.modifiers & 7) ? typed : undefined;
  await game.client.send('Input.dispatchKeyEvent', {
    type: type === 'keyDown' && !text ? 'rawKeyDown' : type,
    code,
    key: typed,
    text,
    unmodifiedText: text,
    windowsVirtualKeyCode: typed.length === 1 && typed !== ' ' ? typed.toUpperCase().charCodeAt(0) : KEYS[code].keyCode,
    autoRepeat: repeat,
    modifiers: game.modifiers,
  });
}

// WebDriver's keys are typed characters, whose code the driver takes from a US layout; a key sent down again while
// down is an auto-repeat (Firefox). Puppeteer takes the code's name for the others.
async function bidiKey(game, type, code) {
  const { keyboard } = game.top ?? game.page;
  const key = KEYS[code].webdriver ?? code;
  await (type === 'keyDown' ? keyboard.down(key) : keyboard.up(key));
}

// Chromium's touch points, all of them at each change, as the DevTools protocol takes them.
async function chromiumTouch(game, type, points) {
  await game.client.send('Input.dispatchTouchEvent', { type, touchPoints: points });
}

// WebDriver's touch: a pointer of its own per finger (Firefox).
async function bidiTouch(game, type, points, id) {
  game.fingers ??= new Map();
  const { x, y } = points.find((p) => p.id === id);
  const { touchscreen } = game.top ?? game.page;
  if (type === 'touchStart') game.fingers.set(id, await touchscreen.touchStart(x, y));
  else if (type === 'touchMove') await game.fingers.get(id).move(x, y);
  else {
    await game.fingers.get(id).end();
    game.fingers.delete(id);
  }
}

const puppeteerLaunch = (options) => (args = []) => puppeteer.launch({ headless: true, ...options(args) });

const CHROMIUM = {
  name: 'Chromium',
  binary: process.env.VIMBRA_CHROMIUM ?? '/usr/bin/chromium',
  // Chromium's sandbox refuses to start as root, which the test machines are.
  args: process.getuid?.() === 0 ? ['--no-sandbox'] : [],
  launch: puppeteerLaunch((args) => ({ executablePath: CHROMIUM.binary, args: [...CHROMIUM.args, ...args] })),
  key: chromiumKey,
  touch: chromiumTouch,
  can: { layouts: true, repeats: true, touch: true, coarse: true, narrow: true, fractionalRatio: true, ratioChange: true, hide: true, devtools: true, responses: true, opaqueSelf: true },
};

const FIREFOX = {
  name: 'Firefox',
  launch: puppeteerLaunch(() => ({
    browser: 'firefox',
    executablePath: process.env.VIMBRA_FIREFOX ?? '/usr/bin/firefox-esr',
  })),
  key: bidiKey,
  touch: bidiTouch,
  can: { layouts: false, repeats: true, touch: true, coarse: false, narrow: true, fractionalRatio: true, ratioChange: true, hide: true, devtools: false, responses: false, opaqueSelf: true },
};

// ---- WebKit: WebKitGTK's MiniBrowser under Xvfb, one WebDriver session (one MiniBrowser) per page ----

const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// Starts an Xvfb of its own, large enough for a 1920 x 1080 page at twice the scale under MiniBrowser's toolbar;
// resolves once it takes clients, to the process and its display.
function startXvfb() {
  const child = spawn(fileURLToPath(new URL('../xvfb', import.meta.url)), ['3', '4000x2400x24'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  return new Promise((done, fail) => {
    let text = '';
    child.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.endsWith('\n')) done({ child, display: `:${text.trim()}` });
    });
    child.once('exit', (status) => fail(new Error(`Xvfb ended (${status}) before it took clients`)));
  });
}

// Runs before the page's own scripts in WebKit, where classic WebDriver shows neither the console nor page errors:
// keeps them in the page.
const PROBLEM_LOG = () => {
  window.vimbraProblems = [];
  const error = console.error.bind(console);
  console.error = (...args) => {
    window.vimbraProblems.push(`console: ${args.join(' ')}`);
    error(...args);
  };
  addEventListener('error', (event) => window.vimbraProblems.push(`page: ${event.message}`));
  addEventListener('unhandledrejection', (event) => window.vimbraProblems.push(`page: ${event.reason}`));
  // A file that failed to load fires its error on the element, seen here on the way down.
  addEventListener(
    'error',
    (event) => event.target !== window && window.vimbraProblems.push(`request failed: ${event.target.src ?? event.target.href}`),
    true,
  );
};

const script = (fns) => fns.map((fn) => `<script>(${fn})();</script>`).join('');
// Before anything of the page's own, its policy too: a policy in a meta element binds only what follows it.
function inject(html, fns) {
  const head = /<head(\s[^>]*)?>/i.exec(html);
  if (!head) throw new Error("the test's scripts go after the page's <head>, which it lacks");
  const at = head.index + head[0].length;
  return `${html.slice(0, at)}${script(fns)}${html.slice(at)}`;
}

// Classic WebDriver has no script that runs before the page's own: the page reaches WebKit through a proxy that puts
// them first in every HTML answer. A server that stopped answering shows as a lost connection, as it would without
// the proxy. Answers that are not OK are noted as problems.
function proxy(target, scripts, problems) {
  const server = createServer((request, response) => {
    const upstream = httpRequest(new URL(request.url, target), { method: request.method, headers: request.headers });
    upstream.on('response', (answer) => {
      if (answer.statusCode >= 400) problems.push(`HTTP ${answer.statusCode}: ${request.url}`);
      const html = /text\/html/.test(answer.headers['content-type'] ?? '');
      if (!html) {
        response.writeHead(answer.statusCode, answer.headers);
        answer.pipe(response);
        return;
      }
      const chunks = [];
      answer.on('data', (chunk) => chunks.push(chunk));
      answer.on('end', () => {
        const body = inject(Buffer.concat(chunks).toString(), scripts);
        const { 'content-length': _, ...headers } = answer.headers;
        response.writeHead(answer.statusCode, headers);
        response.end(body);
      });
    });
    upstream.on('error', () => request.socket.destroy());
    request.pipe(upstream);
  });
  server.unref();
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

// Polls `poll` until it gives a true value, and returns that; fails once `timeout` milliseconds have passed, as
// puppeteer's waitForFunction does, rather than wait for ever for something that never comes.
export async function waitFor(poll, { polling = 20, timeout = 30000, what = 'the page' } = {}) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await poll();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`waited ${timeout} ms for ${what} in vain`);
    await new Promise((done) => setTimeout(done, polling));
  }
}

// The value of a function run in the page with JSON arguments; its promise awaited.
async function run(driver, fn, args) {
  const body = `const done = arguments[arguments.length - 1];
    Promise.resolve().then(() => (${fn}).apply(null, ${JSON.stringify(args)}))
      .then((value) => done({ value: value === undefined ? '\u0000undefined' : value }), (error) => done({ error: String(error) }));`;
  const { value, error } = await driver.executeAsyncScript(body);
  if (error) throw new Error(error);
  return value === '\u0000undefined' ? undefined : value;
}

// A puppeteer page's calls that the tests use, in a MiniBrowser that no other open page shares. The device pixel
// ratio is GTK's scale, fixed for the MiniBrowser's life: the session starts at the first viewport or navigation.
// Each page has a proxy of its own, so an origin of its own: no worker, cache or storage of another page serves it.
function webkitPage(browser) {
  let held = null;
  let driver = null;
  let scale = 1;
  const scripts = [PROBLEM_LOG];
  const proxies = new Map();
  const problems = [];
  const sites = [];
  const session = async () => {
    if (driver) return driver;
    held = await browser.session(scale);
    driver = held.driver;
    return driver;
  };
  const address = async (url) => {
    const at = new URL(url);
    if (at.protocol === 'file:') {
      // A copy of the page's folder whose page has the scripts in it.
      const site = mkdtempSync(join(tmpdir(), 'vimbra-webkit-'));
      sites.push(site);
      cpSync(dirname(fileURLToPath(at)), site, { recursive: true });
      const page = join(site, at.pathname.split('/').pop());
      writeFileSync(page, inject(readFileSync(page, 'utf8'), scripts));
      return pathToFileURL(page).href;
    }
    if (!proxies.has(at.origin)) proxies.set(at.origin, await proxy(at.origin, scripts, problems));
    return `http://127.0.0.1:${proxies.get(at.origin).address().port}${at.pathname}${at.search}${at.hash}`;
  };
  const page = {
    async evaluateOnNewDocument(fn) {
      scripts.push(fn);
    },
    async setViewport({ width, height, deviceScaleFactor = 1 }) {
      if (!driver) scale = deviceScaleFactor;
      const d = await session();
      // The window's size less its toolbar and frame is the page's.
      for (let tries = 0; tries < 4; ++tries) {
        const [w, h] = await run(d, () => [innerWidth, innerHeight], []);
        if (w === width && h === height) return;
        const rect = await d.manage().window().getRect();
        await d.manage().window().setRect({ width: rect.width + width - w, height: rect.height + height - h });
      }
    },
    async goto(url) {
      const d = await session();
      await d.get(await address(url));
    },
    async reload() {
      await driver.navigate().refresh();
    },
    evaluate: async (fn, ...args) => run(await session(), fn, args),
    waitForFunction: (fn, options, ...args) => waitFor(() => run(driver, fn, args), options),
    // The whole document, as puppeteer's: the driver's page source leaves out what follows the root element.
    async content() {
      return run(driver, () => [...document.childNodes].map((node) => new XMLSerializer().serializeToString(node)).join(''), []);
    },
    async screenshot() {
      return Buffer.from(await driver.takeScreenshot(), 'base64');
    },
    async problems() {
      const inPage = driver ? await run(driver, () => window.vimbraProblems, []) : [];
      if (!inPage) throw new Error("the test's scripts did not run in the page: its problems would go unseen");
      return [...problems, ...inPage];
    },
    // The page's frame, for the scripts run in it: WebDriver runs each there and comes back.
    frame() {
      const inFrame = async (fn, args) => {
        await driver.switchTo().frame(0);
        try {
          return await run(driver, fn, args);
        } finally {
          await driver.switchTo().defaultContent();
        }
      };
      return {
        evaluate: (fn, ...args) => inFrame(fn, args),
        waitForFunction: (fn, options, ...args) => waitFor(() => inFrame(fn, args), options),
        async problems() {
          const inPage = await inFrame(() => window.vimbraProblems, []);
          if (!inPage) throw new Error("the test's scripts did not run in the frame: its problems would go unseen");
          return [...problems, ...inPage];
        },
      };
    },
    mouse: {
      async click(x, y) {
        const at = { x: Math.round(x), y: Math.round(y) };
        // Back at the top for certain: after a script in the frame, WebKitGTK's driver misses with the pointer.
        await driver.switchTo().window(await driver.getWindowHandle());
        await driver.actions({ async: true }).move(at).press().release().perform();
      },
    },
    async keys(actions) {
      await driver.execute(new Command(Name.ACTIONS).setParameter('actions', [{ type: 'key', id: 'keyboard', actions }]));
    },
    async close() {
      await held?.release();
      driver = null;
      held = null;
      for (const server of proxies.values()) server.close();
      for (const site of sites) rmSync(site, { recursive: true, force: true });
    },
    on() {},
  };
  return page;
}

// WebKit's keys: WebKitGTK sends a key only once while it is down, so there are no auto-repeats.
async function webkitKey(game, type, code) {
  const value = KEYS[code].webdriver ?? KEYS[code].key;
  await (game.top ?? game.page).keys([{ type, value }]);
}

// One Xvfb for the life of a launch, and a WebKitWebDriver per page: it drives one session at a time.
async function webkitLaunch() {
  const xvfb = await startXvfb();
  const { display } = xvfb;
  const pages = [];
  const idle = [];
  // A WebKitWebDriver, which drives one session at a time, and its MiniBrowser.
  const startSession = async (scale) => {
    // A port that was free a moment ago: the driver names none of its own choosing.
    const port = await new Promise((done) => {
      const probe = createServer().listen(0, '127.0.0.1', () => {
        const { port: free } = probe.address();
        probe.close(() => done(free));
      });
    });
    const child = spawn('WebKitWebDriver', [`--port=${port}`], {
      env: { ...process.env, DISPLAY: display, GDK_SCALE: String(scale) },
      stdio: 'ignore',
    });
    const url = `http://127.0.0.1:${port}`;
    await waitFor(() => fetch(`${url}/status`).then((r) => r.ok, () => false), {
      polling: 50,
      what: `WebKitWebDriver answering on port ${port}`,
    });
    const driver = await new Builder()
      .usingServer(url)
      .withCapabilities({
        browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] },
      })
      .build();
    await driver.manage().setTimeouts({ script: 120000 });
    return {
      scale,
      driver,
      async stop() {
        await driver.quit().catch(() => {});
        child.kill();
      },
    };
  };
  return {
    // A MiniBrowser with the given device pixel ratio, one left by a closed page or a new one, and its release.
    async session(scale) {
      const free = idle.findIndex((one) => one.scale === scale);
      const one = free >= 0 ? idle.splice(free, 1)[0] : await startSession(scale);
      return {
        driver: one.driver,
        async release() {
          // Starting a MiniBrowser takes seconds on a busy machine: a blank one waits for the next page.
          const blank = await one.driver.get('about:blank').then(() => true, () => false);
          if (blank) idle.push(one);
          else await one.stop();
        },
      };
    },
    async newPage() {
      const page = webkitPage(this);
      pages.push(page);
      return page;
    },
    async version() {
      return `WebKitGTK ${execFileSync('dpkg-query', ['-W', '-f', '${Version}', 'libwebkit2gtk-4.1-0'])}`;
    },
    async close() {
      for (const page of pages) await page.close();
      for (const one of idle) await one.stop();
      xvfb.child.kill();
    },
  };
}

const WEBKIT = {
  name: 'WebKit',
  launch: webkitLaunch,
  key: webkitKey,
  touch: null,
  can: { layouts: false, repeats: false, touch: false, coarse: false, narrow: false, fractionalRatio: false, ratioChange: false, hide: false, devtools: false, responses: false, opaqueSelf: false },
};

export const engine = { chromium: CHROMIUM, firefox: FIREFOX, webkit: WEBKIT }[ENGINE];
if (!engine) throw new Error(`VIMBRA_ENGINE is chromium, firefox or webkit, not ${ENGINE}`);
export { KEYS };

// Why an engine cannot do something here (docs/testing.md lists them too).
export const CANNOT = {
  touch: "its WebDriver sends touch actions as a mouse's",
  ratioChange: "its device pixel ratio is GTK's scale, fixed for the browser's life",
  fractionalRatio: "its device pixel ratio is GTK's scale, a whole number",
  narrow: "MiniBrowser's window is never narrower than its toolbar, 447 CSS pixels",
  hide: 'classic WebDriver brings no other tab to the front to hide the page behind',
  devtools: "the installability check is Chromium's own, in the DevTools protocol",
  responses: "its driver does not show which of the browser's answers came from the worker",
  repeats: 'its driver sends a key once while it is down',
  layouts: "its driver types the US layout's keys",
  hostRules: "another host's name for this machine is a Chromium switch",
  opaqueSelf: "WebKitGTK 2.50 matches a policy's 'self' to nothing in an opaque origin, and so refuses the site's own files (WebKit bug 316847)",
};
engine.can.hostRules = ENGINE === 'chromium';

const cannot = (ability) => `${engine.name}: ${CANNOT[ability]}`;

// A test's options: skipped, with the reason, where the engine cannot do what it needs.
export const needs = (...abilities) => {
  const missing = abilities.find((ability) => !engine.can[ability]);
  return missing ? { skip: cannot(missing) } : {};
};

// Whether the engine can do `ability` for a part of the running test `t`; where it cannot, the part is left out as
// a skipped subtest of `t` named `part`, with the reason, which tests/skips counts as it counts a skipped test.
export const canDo = (t, ability, part) => {
  if (engine.can[ability]) return true;
  t.test(part, { skip: cannot(ability) });
  return false;
};
