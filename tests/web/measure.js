#!/usr/bin/env node
// Figures of the web version, measured side by side in one chromium run, held like a phone:
//   - what a first visit downloads, compressed as the server sends it (gzip), file by file;
//   - time from navigation to the first menu frame, first visit (nothing cached) and second
//     visit (the browser's cache and the save in place), against an empty WebGL2 page's first
//     frame in the same browser: the median of several rounds and the ratios;
//   - the menu's frame rate on this machine's software WebGL.
//
//   node tests/web/measure.js build/web [--rounds N]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { Session, probe, waitFor, sleep } = require('./browser');
const { serve } = require('./serve');

const webDir = process.argv[2] || 'build/web';
const roundsAt = process.argv.indexOf('--rounds');
const rounds = roundsAt > 0 ? Number(process.argv[roundsAt + 1]) : 3;

// The empty page: a full-screen canvas with a WebGL2 context, cleared once in the first frame.
const EMPTY = `<!doctype html><html><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1"><link rel="icon" href="data:,">
<style>html,body{margin:0;height:100%;overflow:hidden}canvas{width:100vw;height:100vh;display:block}</style></head>
<body><canvas id="c"></canvas><script>
requestAnimationFrame(function () {
  var c = document.getElementById("c");
  c.width = Math.round(innerWidth * Math.min(devicePixelRatio, 2));
  c.height = Math.round(innerHeight * Math.min(devicePixelRatio, 2));
  var gl = c.getContext("webgl2");
  gl.clearColor(0.03, 0.03, 0.05, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  window.karveloFirstFrameAt = performance.now();
});
</script></body></html>`;

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const mb = (n) => (n >= 1e5 ? (n / 1e6).toFixed(2) + ' MB' : (n / 1e3).toFixed(1) + ' kB');

async function firstFrame(context, url, isGame, phonePage) {
  const page = await phonePage(context);
  const transferred = new Map();
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  const names = new Map();
  cdp.on('Network.responseReceived', (e) => names.set(e.requestId, { url: e.response.url, status: e.response.status }));
  cdp.on('Network.loadingFinished', (e) => {
    const r = names.get(e.requestId);
    if (r) transferred.set(path.basename(new URL(r.url).pathname) || 'index.html', { bytes: e.encodedDataLength, status: r.status });
  });
  await page.goto(url);
  await page.waitForFunction(() => window.karveloFirstFrameAt !== undefined, { timeout: 120000, polling: 20 });
  const ms = await page.evaluate(() => window.karveloFirstFrameAt);
  let fps = null;
  if (isGame) {
    const home = await waitFor(page, 'the menu', (s) => s.running && s.screen === 'Home');
    const f0 = home.frames, t0 = Date.now();
    await sleep(3000);
    fps = ((await probe(page)).frames - f0) / ((Date.now() - t0) / 1000);
    await waitFor(page, 'the save copied', (s) => !s.unsaved && s.copiesInFlight === 0);
  }
  await page.close();
  return { ms, transferred, fps };
}

(async () => {
  const session = new Session(webDir, { name: 'measure', seconds: 60 + rounds * 120 });
  const emptyDir = fs.mkdtempSync(path.join(os.tmpdir(), 'karvelo-empty-'));
  fs.writeFileSync(path.join(emptyDir, 'index.html'), EMPTY);
  let empty;
  try {
    await session.start();
    empty = await serve({ root: emptyDir, host: '127.0.0.1', port: 0 });
    const phonePage = async (context) => {
      const page = await context.newPage();
      await page.setViewport(require('./browser').PHONE);
      page.on('pageerror', (e) => session.pageErrors.push(String(e)));
      return page;
    };
    const results = { empty: [], first: [], second: [], fps: [] };
    let firstDownload = null;
    for (let round = 0; round < rounds; ++round) {
      // a fresh context each round: no cache, no storage, as a first visit finds the browser
      const context = await session.browser.createBrowserContext();
      results.empty.push((await firstFrame(context, empty.url, false, phonePage)).ms);
      const first = await firstFrame(context, session.url, true, phonePage);
      results.first.push(first.ms);
      results.fps.push(first.fps);
      if (!firstDownload) firstDownload = first.transferred;
      const second = await firstFrame(context, session.url, true, phonePage);
      results.second.push(second.ms);
      await context.close();
      console.error(`round ${round + 1}: empty ${results.empty[round].toFixed(0)} ms, first ${first.ms.toFixed(0)} ms, second ${second.ms.toFixed(0)} ms`);
    }
    if (session.pageErrors.length) throw new Error('uncaught errors on the page: ' + session.pageErrors.join('; '));

    console.log('what a first visit downloads (as sent, gzip), and each file raw:');
    let total = 0;
    for (const [name, t] of [...firstDownload.entries()].sort()) {
      const raw = fs.existsSync(path.join(webDir, name)) ? fs.statSync(path.join(webDir, name)).size : 0;
      const gz = raw ? zlib.gzipSync(fs.readFileSync(path.join(webDir, name)), { level: 9 }).length : 0;
      total += t.bytes;
      console.log(`  ${name.padEnd(14)} ${mb(t.bytes).padStart(9)} sent (gzip ${mb(gz)}, raw ${mb(raw)})`);
    }
    console.log(`  ${'total'.padEnd(14)} ${mb(total).padStart(9)}   target at most 3 MB: ${total <= 3e6 ? 'met' : 'NOT met'}`);
    const e = median(results.empty), f = median(results.first), s = median(results.second);
    console.log(`navigation to first frame, median of ${rounds} rounds (phone 915x412 @2.625, software WebGL2):`);
    console.log(`  empty WebGL2 page   ${e.toFixed(0).padStart(6)} ms`);
    console.log(`  game, first visit   ${f.toFixed(0).padStart(6)} ms   ${(f / e).toFixed(2)} x the empty page`);
    console.log(`  game, second visit  ${s.toFixed(0).padStart(6)} ms   ${(s / e).toFixed(2)} x the empty page`);
    console.log(`menu frame rate: ${median(results.fps).toFixed(1)} fps`);
  } catch (err) {
    console.error(`measure: ${err && err.stack || err}`);
    process.exitCode = 1;
  }
  if (empty) empty.server.close();
  fs.rmSync(emptyDir, { recursive: true, force: true });
  await session.close();
})();
