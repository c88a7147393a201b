// Karvelo offline, as a phone in the underground: after one visit the game opens and plays
// with the network cut; a damaged cache is mended, not served; a new build waits while a level
// is played and takes over, alone, at the next start.
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { finish } from '../../../app/web/shell/finish.mjs';
import { expect, kPhone, launch, menuUp, playFirstLevel, probe, pushStick, run, serve, shellStatus, until, webDir } from './phone.mjs';

const build = webDir();
const server = await serve(build);
const browser = await launch();
const spare = mkdtempSync(join(tmpdir(), 'karvelo-next-build-'));
let page;

// The build a worker was made for, as written in its sw.js.
const builtVersion = (folder) => /"version":"([0-9a-f]+)"/.exec(readFileSync(join(folder, 'sw.js'), 'utf8'))[1];
const keptFiles = (folder) => Object.keys(JSON.parse(/const kBuild = (\{.*\});/.exec(readFileSync(join(folder, 'sw.js'), 'utf8'))[1]).files);

async function workerVersion(p) {
  return p.evaluate(() => new Promise((resolve) => {
    const worker = navigator.serviceWorker.controller;
    if (!worker) return resolve(null);
    const line = new MessageChannel();
    line.port1.onmessage = (event) => resolve(event.data.version);
    worker.postMessage({ type: 'karvelo-version' }, [line.port2]);
    setTimeout(() => resolve('no answer'), 3000);
  }));
}

async function cacheHolds(p, cacheName, files) {
  return p.evaluate(async (name, list) => {
    if (!(await caches.has(name))) return false;
    const cache = await caches.open(name);
    for (const file of list) if (!(await cache.match(new URL(file, location.href).href))) return false;
    return true;
  }, cacheName, files);
}

async function stopWorkers(p) {
  const cdp = await p.target().createCDPSession();
  await cdp.send('ServiceWorker.enable');
  await cdp.send('ServiceWorker.stopAllWorkers');
  await cdp.detach();
}

async function walks(p) {
  const before = (await probe(p)).player;
  await pushStick(p, 0, -1, 600);
  const after = (await probe(p)).player;
  return Math.hypot(after.x - before.x, after.z - before.z);
}

try {
  await run('offline', [
    ['the first visit keeps every file of the build in one cache', async () => {
      page = await browser.newPage();
      await page.setViewport(kPhone);
      await page.goto(server.url);
      await menuUp(page);
      const name = `karvelo-${builtVersion(build)}`;
      await until('the cache filled', () => cacheHolds(page, name, keptFiles(build)));
      await until('the worker active', () => page.evaluate(async () => (await navigator.serviceWorker.ready).active.state === 'activated'));
      expect(keptFiles(build).some((f) => f.endsWith('.wasm')) && keptFiles(build).some((f) => f.endsWith('.data')), 'the game itself is not kept');
    }],
    ['with the network cut a reload shows the menu and a level plays', async () => {
      await page.setOfflineMode(true);
      server.cut = true;
      await page.reload();
      await menuUp(page);
      expect(await workerVersion(page) === builtVersion(build), 'not served by this build\'s worker');
      const p = await probe(page);
      expect(p.online === false, 'the game thinks it is online: no "no connection" behaviour');
      await playFirstLevel(page);
      expect((await shellStatus(page)).playing, 'the shell was not told a level is played');
      const moved = await walks(page);
      expect(moved > 0.2, `the character moved ${moved} with the stick pushed`);
    }],
    ['a damaged cache is mended from the network, never served broken', async () => {
      await page.setOfflineMode(false);
      server.cut = false;
      const name = `karvelo-${builtVersion(build)}`;
      const wasm = keptFiles(build).find((f) => f.endsWith('.wasm'));
      await page.evaluate(async (cacheName, file) => {
        const cache = await caches.open(cacheName);
        await cache.put(new URL(file, location.href).href, new Response('not the game', { headers: { 'Content-Type': 'application/wasm' } }));
        await cache.delete(new URL('index.html', location.href).href);
      }, name, wasm);
      await stopWorkers(page);  // a fresh worker life checks its cache before answering
      server.requests.length = 0;
      await page.reload();
      await menuUp(page);
      const mended = await page.evaluate(async (cacheName, file) => {
        const kept = await (await caches.open(cacheName)).match(new URL(file, location.href).href);
        return kept ? (await kept.arrayBuffer()).byteLength : 0;
      }, name, wasm);
      expect(mended === readFileSync(join(build, wasm)).length, `the cached game is ${mended} bytes after the mend`);
      expect(server.requests.some((r) => r.path.endsWith('.wasm')), 'the broken file was not fetched again');
    }],
    ['a new build waits while a level is played, then takes over alone at the next start', async () => {
      cpSync(build, spare, { recursive: true });
      const page2 = readFileSync(join(spare, 'index.html'), 'utf8').replace('</body>', '<!-- the next build --></body>');
      writeFileSync(join(spare, 'index.html'), page2);
      const next = finish(spare, keptFiles(build).filter((f) => !['shell.js', 'manifest.webmanifest'].includes(f) && !f.endsWith('.png'))).version;
      const first = builtVersion(build);
      expect(next !== first, 'the new build has the old version');

      await playFirstLevel(page);
      await page.evaluate(() => { window.stillTheSamePage = true; });
      server.folder = spare;
      await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
      await until('the new build installed and waiting', () => page.evaluate(async () => {
        const r = await navigator.serviceWorker.getRegistration();
        return !!(r.waiting && r.waiting.state === 'installed');
      }));
      const framesBefore = (await probe(page)).frames;
      await new Promise((ok) => setTimeout(ok, 1000));
      const now = await probe(page);
      expect(await page.evaluate(() => window.stillTheSamePage === true), 'the page was reloaded under the player');
      expect(now.screen === 'play' && now.frames > framesBefore, `the level stopped: ${now.screen}, ${framesBefore} -> ${now.frames} frames`);
      expect(await workerVersion(page) === first, 'the new build took over mid-level');

      await page.close();
      page = await browser.newPage();
      await page.setViewport(kPhone);
      await page.goto(server.url);
      await menuUp(page);
      await until('the new build in charge', async () => (await workerVersion(page)) === next);
      const names = await page.evaluate(() => caches.keys());
      expect(names.length === 1 && names[0] === `karvelo-${next}`, `caches after the update: ${names}`);
      expect(await page.evaluate(() => document.documentElement.outerHTML.includes('the next build')), 'the page is still the old build\'s');
    }],
  ], { timeout: 420 });
} finally {
  await browser.close();
  await server.close();
  rmSync(spare, { recursive: true, force: true });
}
