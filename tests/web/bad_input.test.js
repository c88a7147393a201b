#!/usr/bin/env node
// The page when the browser or the network lets the game down: no WebGL2 or no WebAssembly
// gives a page that says so (not a blank canvas); a download that fails gives a retry message
// whose button brings the game up once the files come through; no browser storage (private
// browsing, storage blocked) plays from memory and says so on screen; Escape closes the game
// with a page that says so. No uncaught error on the page in any of them.
//
//   node tests/web/bad_input.test.js build/web
'use strict';
const assert = require('assert');
const { Session, Fingers, probe, waitFor, target, sleep, runSteps } = require('./browser');

const session = new Session(process.argv[2] || 'build/web', { name: 'bad input', seconds: 280 });

const visible = (page, id) => page.evaluate((i) => {
  const e = document.getElementById(i);
  return e && !e.hidden ? e.textContent.replace(/\s+/g, ' ').trim() : null;
}, id);

async function waitVisible(page, id, seconds = 60) {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    const text = await visible(page, id);
    if (text) return text;
    await sleep(100);
  }
  throw new Error(`#${id} did not show within ${seconds} s; the page shows: ${await page.evaluate(() => document.body.innerText)}`);
}

const missing = [
  // a browser with WebGL2 whose canvas gives no WebGL2 context (blocked, no driver)
  ['no WebGL2 context', 'WebGL2', () => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
      return type === 'webgl2' ? null : getContext.call(this, type, ...rest);
    };
  }],
  ['no WebGL2 at all', 'WebGL2', () => { delete window.WebGL2RenderingContext; }],
  ['no WebAssembly', 'WebAssembly', () => { delete window.WebAssembly; }],
];

const downloads = [
  ['the data cut off', 'karvelo.data', (r) => r.abort('internetdisconnected')],
  ['the data refused', 'karvelo.data', (r) => r.respond({ status: 503, contentType: 'text/plain', body: 'busy' })],
  ['the code missing', 'karvelo.wasm', (r) => r.respond({ status: 404, contentType: 'text/plain', body: 'gone' })],
];

runSteps(session, [
  ...missing.map(([name, says, take]) => [`${name}: a page that says so`, async () => {
    const page = await session.phonePage({ before: take });
    await page.goto(session.url);
    const text = await waitVisible(page, 'unsupported');
    assert.ok(text.includes(says), `the page does not name ${says}: "${text}"`);
    const state = await probe(page);
    assert.ok(!state || !state.running, 'the game runs anyway');
    await page.close();
  }]),

  ...downloads.map(([name, file, fail]) => [`${name}: a retry message that works`, async () => {
    const page = await session.phonePage();
    let failing = true;
    // the network's failure, not the offline copy an earlier visit left (app/web/shell)
    await page.setBypassServiceWorker(true);
    await page.setRequestInterception(true);
    page.on('request', (r) => {
      if (failing && r.url().endsWith('/' + file)) fail(r);
      else r.continue();
    });
    await page.goto(session.url);
    const text = await waitVisible(page, 'retry');
    assert.ok(text.includes(file), `the retry message does not say what failed: "${text}"`);
    failing = false;
    await page.click('#retry-button');
    await waitFor(page, 'the menu after the retry', (s) => s.running && s.screen === 'Home');
    assert.strictEqual(await visible(page, 'retry'), null, 'the retry message stayed over the game');
    await page.close();
  }]),

  ['no browser storage: the game plays from memory and says so', async () => {
    const page = await session.phonePage({
      before: () => {
        IDBFactory.prototype.open = function () { throw new DOMException('storage is blocked for this page', 'SecurityError'); };
      },
    });
    const fingers = new Fingers(page);
    await page.goto(session.url);
    const home = await waitFor(page, 'the menu', (s) => s.running && s.screen === 'Home');
    assert.strictEqual(home.storage, 'unavailable');
    const notice = await waitVisible(page, 'karvelo-notice', 10);
    assert.ok(/cannot be saved/.test(notice), `the notice says: "${notice}"`);
    const play = target(home, 'Play');
    await fingers.tap(play.x, play.y);
    const levels = await waitFor(page, 'the level grid', (s) => s.screen === 'Levels', { keys: ['levelSelector'] });
    assert.strictEqual(levels.copiesLanded, 0);
    await page.close();
  }],

  ['browser storage full: the page says so, and the save lands once there is room again', async () => {
    const page = await session.phonePage({
      before: () => {
        const put = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function (...args) {
          if (window.karveloTestStorageFull) throw new DOMException('the quota is used up', 'QuotaExceededError');
          return put.apply(this, args);
        };
      },
    });
    const fingers = new Fingers(page);
    await page.goto(session.url);
    const home = await waitFor(page, 'the menu', (s) => s.running && s.screen === 'Home' && s.copiesInFlight === 0);
    assert.strictEqual(await visible(page, 'karvelo-notice'), null, 'the notice shows with room to spare');
    await page.evaluate(() => { window.karveloTestStorageFull = true; });
    const play = target(home, 'Play');
    await fingers.tap(play.x, play.y);
    const level = target(await waitFor(page, 'the level grid', (s) => s.screen === 'Levels' && s.targets.some((t) => t.name === 'Level 1')), 'Level 1');
    await fingers.tap(level.x, level.y);  // stores the level chosen
    await waitFor(page, 'the refused copy', (s) => s.storage === 'failing', { seconds: 20 });
    const notice = await waitVisible(page, 'karvelo-notice', 10);
    assert.ok(/cannot be saved/.test(notice), `the notice says: "${notice}"`);
    await page.evaluate(() => { window.karveloTestStorageFull = false; });
    await waitFor(page, 'the copy tried again', (s) => s.storage === 'ready' && s.copiesInFlight === 0, { seconds: 20 });
    await sleep(500);
    assert.strictEqual(await visible(page, 'karvelo-notice'), null, 'the notice stayed once the save landed');
    await page.reload();
    const back = await waitFor(page, 'the menu after a reload', (s) => s.running && s.screen === 'Home', { keys: ['levelSelector'] });
    assert.strictEqual(back.prefs.levelSelector, 0, 'the write refused while storage was full never landed');
    await page.close();
  }],

  ['a save that cannot be read: set aside, a fresh one started, the game plays', async () => {
    const page = await session.phonePage();
    await page.goto(session.url + 'styles.css');  // the game's origin, without the game running
    await page.evaluate(() => new Promise((done, fail) => {
      const open = indexedDB.open('karvelo', 1);
      open.onupgradeneeded = () => open.result.createObjectStore('files');
      open.onerror = () => fail(open.error);
      open.onsuccess = () => {
        const tx = open.result.transaction('files', 'readwrite');
        const junk = new Uint8Array(4096).map((_, i) => (i * 7919) & 0xff);
        tx.objectStore('files').put({ data: junk, saved: Date.now() }, '/karvelo/save/prefs.sqlite');
        tx.oncomplete = () => { open.result.close(); done(); };
        tx.onerror = () => fail(tx.error);
      };
    }));
    const fingers = new Fingers(page);
    await page.goto(session.url);
    const home = await waitFor(page, 'the menu on a fresh save', (s) => s.running && s.screen === 'Home' && s.copiesInFlight === 0, { keys: ['levelSelector'] });
    assert.strictEqual(home.prefs.levelSelector, null);
    assert.ok(session.console.some((l) => /could not be read .*moved it aside/.test(l)), 'no log line says the save went aside');
    assert.strictEqual(await visible(page, 'karvelo-notice'), null, 'a fresh save is kept: no notice');
    const play = target(home, 'Play');
    await fingers.tap(play.x, play.y);
    await waitFor(page, 'the level grid', (s) => s.screen === 'Levels');
    await page.close();
  }],

  ['Escape closes the game with a page that says so', async () => {
    const page = await session.phonePage();
    await page.goto(session.url);
    await waitFor(page, 'the menu', (s) => s.running && s.screen === 'Home');
    await page.keyboard.press('Escape');
    const text = await waitVisible(page, 'ended', 10);
    assert.ok(text.includes('closed'), text);
    assert.strictEqual((await probe(page)).running, false);
    await page.close();
  }],
]);
