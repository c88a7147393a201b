// A phone's habits around the game: the turn card when held upright, full screen and landscape
// asked on the first tap, the screen kept awake only while a level is played, the pause when
// the player switches away, a vibration on a death unless the effects are off, one tab on the
// save, and a browser that refuses all of it still plays.
import { expect, kPhone, kUpright, kWidePhone, launch, menuUp, playFirstLevel, probe, pushStick, run, serve, shellStatus, tap, target, until, webDir } from './phone.mjs';

const server = await serve(webDir());
const browser = await launch();
const errors = [];
const pages = [];

// Records what the page asks of the phone. Chromium headless has neither a screen to keep
// awake nor a motor: these stand in for them, as a phone's browser would answer.
function phoneServices() {
  window.phoneLog = { wake: [], vibrate: [] };
  let held = 0;
  Object.defineProperty(navigator, 'wakeLock', {
    configurable: true,
    value: {
      request: async () => {
        held += 1;
        window.phoneLog.wake.push('request');
        const listeners = [];
        const sentinel = {
          released: false,
          addEventListener: (type, f) => type === 'release' && listeners.push(f),
          release: async () => {
            if (sentinel.released) return;
            sentinel.released = true;
            held -= 1;
            window.phoneLog.wake.push('release');
            listeners.forEach((f) => f());
          },
        };
        return sentinel;
      },
    },
  });
  window.phoneLog.held = () => held;
  Object.defineProperty(navigator, 'vibrate', {
    configurable: true,
    value: (pattern) => { window.phoneLog.vibrate.push(pattern); return true; },
  });
}

// A browser that says no to everything the shell asks.
function refusingBrowser() {
  const no = () => Promise.reject(new DOMException('refused', 'NotAllowedError'));
  Element.prototype.requestFullscreen = no;
  if (screen.orientation) screen.orientation.lock = no;
  Object.defineProperty(navigator, 'wakeLock', { configurable: true, value: { request: no } });
  Object.defineProperty(navigator, 'vibrate', { configurable: true, value: undefined });
}

// A tab of the game. Unless `beside` is set, the tabs open before are closed first: the shell
// lets one tab at a time play on the save.
async function openGame(viewport, prepare = phoneServices, beside = false) {
  if (!beside) for (const p of pages.splice(0)) await p.close();
  const page = await browser.newPage();
  pages.push(page);
  page.on('pageerror', (e) => errors.push(e.message));
  await page.evaluateOnNewDocument(prepare);
  await page.setViewport(viewport);
  await page.goto(server.url);
  return page;
}

const held = (page) => page.evaluate(() => window.phoneLog.held());

// Walks into the level's walls until the character dies (walls kill), trying each way.
async function dieOnAWall(page) {
  for (const [dx, dy] of [[0, -1], [1, 0], [0, 1], [-1, 0]]) {
    await pushStick(page, dx, dy, 2500);
    const p = await probe(page);
    if (p.targets.some((t) => t.name === 'Restart' || t.name === 'Watch')) return;
  }
  throw new Error('the character never died on a wall');
}

// The effects slider to its floor (off) or its top (on), saved: the player's sound setting.
async function setEffects(page, on) {
  await tap(page, 'Settings');
  const slider = await until('the effects slider', async () => (await probe(page)).targets.find((t) => t.kind === 'slider' && t.parent === 'Effects'));
  const y = slider.y + slider.h / 2;
  await page.touchscreen.touchStart(slider.x + slider.w * 0.5, y);
  await page.touchscreen.touchMove(slider.x + slider.w * (on ? 0.8 : 0.2), y);
  await page.touchscreen.touchMove(on ? slider.x + slider.w + 40 : slider.x - 40, y);
  await page.touchscreen.touchEnd();
  await until(`the effects ${on ? 'on' : 'off'}`, async () => (await shellStatus(page)).soundOn === on);
  await tap(page, 'Save');  // stores the volumes and closes the panel
  await until('the panel closed', async () => !(await probe(page)).targets.some((t) => t.parent === 'Effects'));
}

// What IndexedDB holds of the game's files (app/web: one record a file, its bytes in `data`),
// contents only: a copy of an unchanged save only changes its times.
async function saveOnDisk(page) {
  return page.evaluate(async () => {
    const out = {};
    for (const { name } of await indexedDB.databases()) {
      const db = await new Promise((ok, fail) => { const r = indexedDB.open(name); r.onsuccess = () => ok(r.result); r.onerror = () => fail(r.error); });
      for (const store of db.objectStoreNames) {
        const rows = await new Promise((ok) => {
          const all = [];
          const cursor = db.transaction(store).objectStore(store).openCursor();
          cursor.onsuccess = () => {
            const c = cursor.result;
            if (!c) return ok(all);
            const v = c.value;
            const data = v && (v.data || v.contents);
            if (!(data instanceof Uint8Array)) throw new Error(`an unknown record in ${name}/${store}: ${c.key}`);
            all.push(`${c.key}|${Array.from(data).join(',')}`);
            c.continue();
          };
        });
        out[`${name}/${store}`] = rows.join('\n');
      }
      db.close();
    }
    return out;
  });
}

try {
  await run('habits', [
    ['held upright, the phone shows the turn card over the whole game; sideways it does not', async () => {
      const page = await openGame(kUpright);
      await until('the game started', async () => (await probe(page))?.running);
      const card = await page.evaluate(() => {
        const el = document.getElementById('karvelo-turn');
        const r = el.getBoundingClientRect();
        const top = document.elementFromPoint(innerWidth / 2, innerHeight / 2);
        return { shown: getComputedStyle(el).display !== 'none', covers: r.width >= innerWidth && r.height >= innerHeight, onTop: el.contains(top), text: el.textContent };
      });
      expect(card.shown && card.covers && card.onTop, `upright: ${JSON.stringify(card)}`);
      expect(/turn your phone/i.test(card.text), `the card says: ${card.text}`);
      for (const sideways of [kPhone, kWidePhone]) {
        await page.setViewport(sideways);
        const shown = await page.evaluate(() => getComputedStyle(document.getElementById('karvelo-turn')).display !== 'none');
        expect(!shown, `the card stays at ${sideways.width}x${sideways.height}`);
      }
      await menuUp(page);
    }],
    ['the first tap asks for full screen and landscape', async () => {
      const page = pages[0];
      const play = await target(page, 'Play');
      await page.touchscreen.tap(play.x + play.w / 2, play.y + play.h / 2);
      const s = await until('full screen asked', async () => { const st = await shellStatus(page); return st.fullscreen !== 'not asked' && st.orientation !== 'not asked' && st; });
      expect(s.fullscreen === 'on', `full screen: ${s.fullscreen}`);
      expect(await page.evaluate(() => !!document.fullscreenElement), 'the page is not full screen');
    }],
    ['the screen is kept awake in a level, and let go in the menu', async () => {
      const page = await openGame(kPhone);
      await menuUp(page);
      expect(await held(page) === 0, 'a wake lock in the menu');
      await playFirstLevel(page);
      await until('the wake lock held', async () => (await held(page)) === 1);
      // Back to the menu, offline so that no interstitial stands in the way.
      await page.setOfflineMode(true);
      // the corner's menu button (the pause card, when open, takes every press under it)
      await tap(page, 'Menu');
      await menuUp(page);
      await until('the wake lock let go', async () => (await held(page)) === 0);
      await page.setOfflineMode(false);
    }],
    ['switching away pauses the game, its frames stop, the lock goes; coming back resumes', async () => {
      const page = pages[0];
      const away = async () => {
        const other = await browser.newPage();
        await other.bringToFront();
        await until('hidden', () => page.evaluate(() => document.visibilityState === 'hidden'));
        return other;
      };
      const back = async (other) => {
        await other.close();
        await page.bringToFront();
        await until('visible', () => page.evaluate(() => document.visibilityState === 'visible'));
      };
      await playFirstLevel(page);
      await until('the wake lock held', async () => (await held(page)) === 1);
      let other = await away();
      const hidden = await probe(page);
      await new Promise((ok) => setTimeout(ok, 1500));
      const still = await probe(page);
      expect(still.frames === hidden.frames, `${still.frames - hidden.frames} frames ran while hidden`);
      expect(await held(page) === 0, 'the wake lock kept while hidden');
      await back(other);
      await until('frames again', async () => (await probe(page)).frames > still.frames + 5);
      await until('the wake lock back', async () => (await held(page)) === 1);

      // The pause hook: a restart leaves its flag in the save, the play-mode pause hook erases
      // it. Offline, a death brings the game-over panel and its restart at once.
      await page.setOfflineMode(true);
      await dieOnAWall(page);
      await tap(page, 'Restart');
      await until('the restarted level', async () => { const p = await probe(page, ['Restart']); return p.screen === 'play' && p.prefs.Restart !== null; });
      other = await away();
      expect((await probe(page, ['Restart'])).prefs.Restart === null, 'the pause hook did not run (its flag is still stored)');
      const paused = (await probe(page)).frames;
      await back(other);
      await until('frames again', async () => (await probe(page)).frames > paused + 5);
      await page.setOfflineMode(false);
    }],
    ['a death vibrates the phone; with the effects off it does not', async () => {
      const page = await openGame(kPhone);
      await menuUp(page);
      await playFirstLevel(page);
      await dieOnAWall(page);
      await until('a vibration', async () => (await page.evaluate(() => window.phoneLog.vibrate.length)) > 0);
      expect((await shellStatus(page)).vibrations.includes('death'), 'the vibration was not for the death');

      await page.reload();
      await menuUp(page);
      await setEffects(page, false);
      await playFirstLevel(page);
      await dieOnAWall(page);
      await new Promise((ok) => setTimeout(ok, 1000));
      const count = await page.evaluate(() => window.phoneLog.vibrate.length);
      expect(count === 0, `${count} vibrations with the effects off`);
    }],
    ['a browser that refuses full screen, landscape, the wake lock and vibration plays on', async () => {
      const page = await openGame(kPhone, refusingBrowser);
      await menuUp(page);
      const before = errors.length;
      await playFirstLevel(page);  // the first tap is among these
      await dieOnAWall(page);
      const s = await shellStatus(page);
      expect(s.fullscreen === 'refused' && s.orientation === 'refused' && s.wakeLock === 'refused', `refusals: ${JSON.stringify(s)}`);
      expect(errors.length === before, `page errors: ${errors.slice(before)}`);
    }],
    ['a second tab leaves the first one\'s save alone, says so, and can take over', async () => {
      const first = await openGame(kPhone);
      await menuUp(first);
      const settled = (page) => until('the save written', async () => { const p = await probe(page); return p.copiesLanded > 0 && p.copiesInFlight === 0 && !p.unsaved; });
      await settled(first);

      const second = await openGame(kPhone, phoneServices, true);
      await until('the second tab decided', async () => (await shellStatus(second))?.owner === 'elsewhere');
      const card = await second.evaluate(() => {
        const el = document.getElementById('karvelo-elsewhere');
        return { shown: getComputedStyle(el).display !== 'none', text: el.textContent };
      });
      expect(card.shown && /open in another tab/i.test(card.text), `second tab: ${JSON.stringify(card)}`);
      await settled(first);
      const saved = await saveOnDisk(first);
      await new Promise((ok) => setTimeout(ok, 3000));
      const asked = await probe(second);
      expect(!asked || !asked.running, 'the second tab started the game anyway');
      expect(JSON.stringify(await saveOnDisk(first)) === JSON.stringify(saved), 'the second tab changed the save');
      await first.bringToFront();
      const framesFirst = (await probe(first)).frames;
      await until('the first tab plays on', async () => (await probe(first)).frames > framesFirst);

      // Taking over: the second tab plays, the first stops and says where the game went.
      await second.bringToFront();
      await second.click('#karvelo-take-over');
      await menuUp(second);
      await until('the first tab told', async () => (await shellStatus(first)).owner === 'elsewhere');
      const told = await first.evaluate(() => getComputedStyle(document.getElementById('karvelo-elsewhere')).display !== 'none');
      expect(told, 'the first tab does not say the game went elsewhere');
      // Progress in the second tab that the first tab's copy does not have: the sound setting
      // turned the other way and saved.
      await setEffects(second, !(await shellStatus(second)).soundOn);
      await settled(second);
      const progressed = await saveOnDisk(second);
      expect(JSON.stringify(progressed) !== JSON.stringify(saved), 'the second tab\'s progress is not in the save');
      const stopped = (await probe(first)).frames;
      await first.bringToFront();
      await new Promise((ok) => setTimeout(ok, 1000));
      expect((await probe(first)).frames === stopped, 'the first tab still runs after the take-over');
      await first.close({ runBeforeUnload: true });
      pages.splice(pages.indexOf(first), 1);
      await new Promise((ok) => setTimeout(ok, 1500));
      expect(JSON.stringify(await saveOnDisk(second)) === JSON.stringify(progressed), 'the first tab put its old save back');
    }],
    ['no uncaught page error', async () => {
      expect(errors.length === 0, `page errors: ${errors.join(' | ')}`);
    }],
  ], { timeout: 480 });
} finally {
  await browser.close();
  await server.close();
}
