// Resolves the drivers that the browser tests and the scripts of bench/web import (puppeteer-core, selenium-webdriver)
// from where `npm ci` installed them in the build tree, VIMBRA_NPM_DIR (by default the web preset's), so that
// nothing is installed beside the sources: `node --import ./tests/web/modules.mjs ...`.
import { register } from 'node:module';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { isMainThread } from 'node:worker_threads';

const NPM_DIR = process.env.VIMBRA_NPM_DIR ?? new URL('../../build-web/tests/web/npm/', import.meta.url).pathname;
const DRIVERS = /^(puppeteer-core|selenium-webdriver)(\/|$)/;

// A hook of Node's module loader: the drivers resolve as if imported by a file of the npm folder.
export async function resolve(specifier, context, next) {
  if (!DRIVERS.test(specifier)) return next(specifier, context);
  return next(specifier, { ...context, parentURL: pathToFileURL(join(NPM_DIR, 'package.json')).href });
}

// The hooks run on a thread of their own, which loads this file again.
if (isMainThread) register(import.meta.url);
