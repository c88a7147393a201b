// What the phone tests share: a static server for the web build that can be cut off, counted
// and switched to another build, and Debian's chromium held as a phone.
//
// The server binds to 127.0.0.1 only, on a free port, and answers as a plain static host does:
// gzip when asked, Last-Modified with 304 for a file the browser already has. Every test
// closes its browser and server in a finally, and a watchdog ends a run that hangs.
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { existsSync, readFileSync, statSync } from 'node:fs';
import { extname, join, normalize, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const here = dirname(fileURLToPath(import.meta.url));
export const kRepo = resolve(here, '../../..');

// puppeteer-core comes from the web tests' own npm install (tests/web/package.json).
export function puppeteer() {
  const require = createRequire(join(here, '..', 'package.json'));
  return require('puppeteer-core');
}

export const kPhone = { width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: true };
export const kUpright = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: false };
// 2400 x 1080 device pixels, a 20:9 phone
export const kWidePhone = { width: 800, height: 360, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.css': 'text/css',
};

// Serves `folder`. `server.folder = other` switches builds; `server.cut = true` drops every
// request (the network gone); `server.sent` counts the bytes of every answer's body as sent;
// `server.extra` maps paths to pages of the test's own.
export async function serve(folder) {
  const state = { folder, cut: false, sent: 0, requests: [] };
  const http = createServer((req, res) => {
    if (state.cut) {
      req.socket.destroy();
      return;
    }
    let path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (state.extra && state.extra[path]) {
      res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-store' }).end(state.extra[path]);
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(state.folder, path));
    if (!file.startsWith(normalize(state.folder)) || !existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404).end();
      state.requests.push({ path, status: 404, bytes: 0 });
      return;
    }
    const modified = statSync(file).mtime;
    modified.setMilliseconds(0);
    const since = req.headers['if-modified-since'];
    if (since && new Date(since) >= modified) {
      res.writeHead(304, { 'Last-Modified': modified.toUTCString() }).end();
      state.requests.push({ path, status: 304, bytes: 0 });
      return;
    }
    let body = readFileSync(file);
    const headers = { 'Content-Type': kTypes[extname(file)] || 'application/octet-stream', 'Last-Modified': modified.toUTCString(), 'Cache-Control': 'no-cache' };
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      body = gzipSync(body, { level: 9 });
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
    state.sent += body.length;
    state.requests.push({ path, status: 200, bytes: body.length });
  });
  await new Promise((ok) => http.listen(0, '127.0.0.1', ok));
  state.url = `http://127.0.0.1:${http.address().port}/`;
  state.close = () => new Promise((ok) => { http.closeAllConnections?.(); http.close(() => ok()); });
  return state;
}

export async function launch(extraArgs = []) {
  return puppeteer().launch({
    executablePath: process.env.KARVELO_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required', '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--no-first-run', '--disable-background-networking', ...extraArgs],
  });
}

// The folder of the web build under test: the first argument (tests/web/run passes it), else
// KARVELO_WEB_DIR, else build/web of this checkout.
export function webDir() {
  const dir = process.argv[2] || process.env.KARVELO_WEB_DIR || join(kRepo, 'build', 'web');
  if (!existsSync(join(dir, 'index.html'))) throw new Error(`no web build in ${dir}: build it with ./tools/web --build`);
  return dir;
}

// Ends the process if the test has not ended by itself: a browser test never hangs CI.
export function watchdog(seconds, name) {
  const timer = setTimeout(() => {
    console.error(`${name}: still running after ${seconds} s, stopped`);
    process.exit(1);
  }, seconds * 1000);
  timer.unref();
}

// Runs named checks in order and reports each; the process fails (its exit code) if one does.
// A check that fails does not stop the ones after it unless they need what it made.
export async function run(name, checks, { timeout = 240 } = {}) {
  watchdog(timeout, name);
  let failed = 0;
  for (const [what, check] of checks) {
    const started = Date.now();
    try {
      await check();
      console.log(`ok   ${what} (${Date.now() - started} ms)`);
    } catch (error) {
      failed += 1;
      console.log(`FAIL ${what}: ${error && error.stack || error}`);
    }
  }
  if (failed) process.exitCode = 1;
  return failed;
}

export function expect(condition, message) {
  if (!condition) throw new Error(message);
}

export async function until(what, test, { timeout = 30000, every = 100 } = {}) {
  const end = Date.now() + timeout;
  let last;
  for (;;) {
    try {
      last = await test();
      if (last) return last;
    } catch (error) {
      last = error;
    }
    if (Date.now() > end) throw new Error(`timed out waiting for ${what} (last: ${last && last.message || JSON.stringify(last)})`);
    await new Promise((ok) => setTimeout(ok, every));
  }
}

// ---- the game, through its read-only probe (Module.karveloProbe, app/web/probe.h) ----

export async function probe(page, keys = []) {
  return page.evaluate((k) => (window.Module && Module.karveloProbe ? Module.karveloProbe(k) : null), keys);
}

export async function shellStatus(page) {
  return page.evaluate(() => (window.karveloShell ? karveloShell.status() : null));
}

// The menu drawn and ready for touches.
export async function menuUp(page, timeout = 60000) {
  return until('the menu', async () => {
    const p = await probe(page);
    return p && p.running && p.frames > 2 && p.screen !== 'play' && p.screen !== 'none' && p.targets.some((t) => t.name === 'Play') && p;
  }, { timeout });
}

export async function target(page, name) {
  const p = await probe(page);
  const t = p && p.targets.find((x) => x.name === name);
  if (!t) throw new Error(`nothing named "${name}" to touch (${p ? p.targets.map((x) => x.name).join(', ') : 'no game'})`);
  return t;
}

export async function tap(page, name) {
  const t = await target(page, name);
  await page.touchscreen.tap(t.x + t.w / 2, t.y + t.h / 2);
}

// From the menu into the first level: PLAY, then the first level button.
export async function playFirstLevel(page) {
  await tap(page, 'Play');
  await until('the level grid', async () => (await probe(page)).targets.some((t) => t.name === 'Level 1'));
  await tap(page, 'Level 1');
  return until('the level', async () => {
    const p = await probe(page);
    return p.screen === 'play' && p.player && p;
  });
}

// Holds the on-screen joystick pushed towards (dx, dy) for `ms`.
export async function pushStick(page, dx, dy, ms) {
  // the tutorial shows its joystick a moment after the level starts
  const stick = await until('the joystick', async () => (await probe(page)).targets.find((t) => t.kind === 'joystick'));
  const x = stick.x + stick.w / 2;
  const y = stick.y + stick.h / 2;
  const reach = Math.min(stick.w, stick.h) * 0.45;
  await page.touchscreen.touchStart(x, y);
  for (let i = 1; i <= 5; i++) await page.touchscreen.touchMove(x + (dx * reach * i) / 5, y + (dy * reach * i) / 5);
  await new Promise((ok) => setTimeout(ok, ms));
  await page.touchscreen.touchEnd();
}
