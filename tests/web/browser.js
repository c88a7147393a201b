// What the browser tests share: the web folder served on 127.0.0.1 on a free port, Debian's
// chromium started headless with a fresh profile, a page held like a phone turned sideways,
// the game's read-only probe, fingers on the screen, and a deadline after which everything
// stops by itself.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('./serve');

const CHROMIUM = process.env.KARVELO_CHROMIUM || '/usr/bin/chromium';
// A phone held sideways: 915x412 CSS pixels at 2.625 device pixels each, touch only.
const PHONE = { width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: true };
const PHONE_AGENT =
  'Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0.0.0 Mobile Safari/537.36';

function chromiumFlags(profile) {
  const flags = [
    '--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-default-browser-check',
    `--user-data-dir=${profile}`,
    // WebGL2 on the CPU: there is no GPU here
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--autoplay-policy=no-user-gesture-required',
    // a hidden or covered headless page must keep its frames, as a page on screen does
    '--disable-renderer-backgrounding', '--disable-background-timer-throttling', '--disable-backgrounding-occluded-windows',
  ];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');  // chromium refuses root otherwise
  return flags;
}

class Session {
  constructor(webDir, { seconds = 240, name = 'web test' } = {}) {
    this.webDir = path.resolve(webDir);
    this.name = name;
    this.pageErrors = [];
    this.console = [];
    this.profile = fs.mkdtempSync(path.join(os.tmpdir(), 'karvelo-chromium-'));
    this.deadline = setTimeout(() => {
      console.error(`${name}: still running after ${seconds} s; stopping`);
      this.close().finally(() => process.exit(1));
    }, seconds * 1000);
  }

  async start() {
    for (const f of ['index.html', 'karvelo.js', 'karvelo.wasm', 'karvelo.data'])
      if (!fs.existsSync(path.join(this.webDir, f))) throw new Error(`${this.webDir} has no ${f}: build the web version first`);
    const { server, url } = await serve({ root: this.webDir, host: '127.0.0.1', port: 0 });
    this.server = server;
    this.url = url;
    this.browser = await puppeteer.launch({
      executablePath: CHROMIUM, headless: true, args: chromiumFlags(this.profile), ignoreDefaultArgs: ['--headless'],
      userDataDir: this.profile, protocolTimeout: 60000, dumpio: false,
    });
    return this;
  }

  // A new tab held like a phone; every uncaught error on it is kept.
  async phonePage({ agent = PHONE_AGENT, before = null } = {}) {
    const page = await this.browser.newPage();
    await page.setUserAgent(agent);
    await page.setViewport(PHONE);
    page.on('pageerror', (e) => this.pageErrors.push(String(e && e.stack || e)));
    page.on('console', (m) => this.console.push(`${m.type()}: ${m.text()}`));
    if (before) await page.evaluateOnNewDocument(before);
    return page;
  }

  async close() {
    clearTimeout(this.deadline);
    try { if (this.browser) await this.browser.close(); } catch (e) { /* already gone */ }
    try { if (this.server) this.server.close(); } catch (e) { /* already closed */ }
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

async function probe(page, keys = []) {
  try {
    return await page.evaluate((k) => (window.Module && window.Module.karveloProbe ? window.Module.karveloProbe(k) : null), keys);
  } catch (e) {
    // the page is between two documents (a reload, a retry): nothing to look at yet
    if (/context was destroyed|navigat/i.test(String(e && e.message))) return null;
    throw e;
  }
}

// Polls the probe until `test(state)` holds; fails with the last state seen.
async function waitFor(page, what, test, { seconds = 60, keys = [] } = {}) {
  const until = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < until) {
    last = await probe(page, keys);
    if (last && test(last)) return last;
    await new Promise((r) => setTimeout(r, 100));
  }
  const brief = last ? { ...last, targets: (last.targets || []).map((t) => t.name) } : last;
  throw new Error(`${what}: not within ${seconds} s; last seen ${JSON.stringify(brief)}`);
}

function target(state, name, parent) {
  const t = (state.targets || []).find((x) => x.name === name && (!parent || x.parent === parent));
  if (!t) throw new Error(`nothing named "${name}" can be touched; on screen: ${(state.targets || []).map((x) => x.name).join(', ')}`);
  return { x: t.x + t.w / 2, y: t.y + t.h / 2, rect: t };
}

// Fingers by CDP, so that two can be down at once; each is { id, x, y } in CSS pixels.
class Fingers {
  constructor(page) { this.page = page; this.down = new Map(); }
  async client() {
    if (!this.cdp) this.cdp = await this.page.createCDPSession();
    return this.cdp;
  }
  async send(type, points) {
    const list = points.map((f) => ({ x: f.x, y: f.y, id: f.id, radiusX: 4, radiusY: 4, force: 1 }));
    await (await this.client()).send('Input.dispatchTouchEvent', { type, touchPoints: list });
  }
  // chromium's touchStart and touchMove take every finger down; its touchEnd lifts those it lists
  async press(id, x, y) { this.down.set(id, { id, x, y }); await this.send('touchStart', [...this.down.values()]); }
  async move(id, x, y) { this.down.set(id, { id, x, y }); await this.send('touchMove', [...this.down.values()]); }
  async lift(id) {
    const finger = this.down.get(id);
    this.down.delete(id);
    await this.send('touchEnd', [finger]);
  }
  async tap(x, y, id = 9) { await this.press(id, x, y); await sleep(60); await this.lift(id); }
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Runs the named steps in order, printing each; a failure prints what the page said and exits 1.
async function runSteps(session, steps) {
  let failed = false;
  try {
    await session.start();
    for (const [name, step] of steps) {
      const t0 = Date.now();
      await step();
      console.log(`ok   ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
    }
    if (session.pageErrors.length) throw new Error(`uncaught errors on the page:\n${session.pageErrors.join('\n')}`);
  } catch (e) {
    failed = true;
    console.error(`FAIL ${session.name}: ${e && e.stack || e}`);
    if (session.pageErrors.length) console.error('--- uncaught on the page:\n' + session.pageErrors.join('\n'));
    console.error('--- the page said (last 40 lines):\n' + session.console.filter((l) => !l.includes('GL Driver Message')).slice(-40).join('\n'));
  }
  await session.close();
  process.exit(failed ? 1 : 0);
}

module.exports = { Session, Fingers, probe, waitFor, target, sleep, runSteps, PHONE };
