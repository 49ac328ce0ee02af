// What a host that sends the module under another type than application/wasm costs the first frame: cold loads of
// the site from two servers, one sending vimbra.wasm as application/wasm and one as application/octet-stream,
// taking turns, in the engine of VIMBRA_ENGINE. `node --import ./tests/web/modules.mjs bench/web/hosts.mjs SITE [ROUNDS]`.
import { serve } from '../../tools/serve.mjs';
import { ISOLATED, coldLoads, median, milestoneMedians } from './pages.mjs';
import { ENGINE } from '../../tests/web/browser.mjs';

const [site, rounds = '10'] = process.argv.slice(2);
if (!site) {
  console.error('usage: node --import ./tests/web/modules.mjs bench/web/hosts.mjs SITE [ROUNDS]');
  process.exit(2);
}
const hosts = {
  'application/wasm': await serve(site, 0, ISOLATED),
  'application/octet-stream': await serve(site, 0, ISOLATED, { '.wasm': 'application/octet-stream' }),
};
try {
  const urls = Object.fromEntries(Object.entries(hosts).map(([type, { url }]) => [type, url]));
  const loads = await coldLoads(urls, Number(rounds));
  const painted = (type) => loads[type].map((load) => load.milestones['first frame painted']);
  console.log(`${ENGINE}, ${rounds} cold loads from each host, medians in ms since navigation started:`);
  for (const type of Object.keys(hosts)) {
    const { 'module compiled': compiled, 'the module arrived': arrived } = milestoneMedians(loads[type].map((l) => l.milestones));
    console.log(`  ${type}: first frame painted ${median(painted(type)).toFixed(1)} (module arrived ${arrived?.toFixed(1)}, compiled ${compiled?.toFixed(1)})`);
  }
  const extra = painted('application/octet-stream').map((ms, i) => ms - painted('application/wasm')[i]);
  console.log(`  the other type's extra time to the first frame, median of the rounds: ${median(extra).toFixed(1)} ms`);
} finally {
  for (const { server } of Object.values(hosts)) server.close();
}
