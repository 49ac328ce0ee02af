import { serve } from '../../src/web/serve.mjs';
import { launch, openGame } from './browser.mjs';
const { server, url } = await serve('/work/wt/web/build-web/site');
const browser = await launch();
const game = await openGame(browser, url, { viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true } });
await game.page.evaluate(() => { window.log = []; for (const t of ['touchstart','touchmove','touchend','touchcancel']) addEventListener(t, e => log.push(`${t} ${[...e.changedTouches].map(t=>t.identifier+'@'+t.clientX+','+t.clientY)}`)); });
const send = (type, touchPoints) => game.client.send('Input.dispatchTouchEvent', { type, touchPoints });
for (const step of [0, 12, 24, 36, 48]) { await send(step ? 'touchMove' : 'touchStart', [{ id: 0, x: 195, y: 400 + step }]); await new Promise(r => setTimeout(r, 200)); console.log(step, await game.page.evaluate(() => [window.vimbraTouches, log.join(' | ')])); }
await send('touchEnd', [{ id: 0, x: 195, y: 448 }]);
await new Promise(r => setTimeout(r, 200)); console.log(await game.page.evaluate(() => [window.vimbraTouches, log.join(' | ')]));
await browser.close(); server.close();
