#!/usr/bin/env node
// The game in a real browser, held like a phone turned sideways (touch only, 2.625 device
// pixels per CSS pixel): the menu comes up, the connection and links are the browser's, the
// menu keeps clear of a notch, PLAY opens the level grid, a level starts, the joystick walks
// the character, the light button lights the level while another finger keeps the joystick, a
// reload keeps what the first visit stored, a hidden page stops its frames and sound and a
// shown one takes them up again, and the browser's back closes the game and leaves the page.
// No uncaught error on the page at any point.
//
//   node tests/web/game.test.js build/web
'use strict';
const assert = require('assert');
const { Session, Fingers, probe, waitFor, target, sleep, runSteps, PHONE } = require('./browser');

const session = new Session(process.argv[2] || 'build/web', { name: 'game', seconds: 280 });
let page, fingers;

const distance = (a, b) => Math.hypot(a.x - b.x, a.z - b.z);

runSteps(session, [
  ['the menu appears on the first visit', async () => {
    page = await session.phonePage();
    fingers = new Fingers(page);
    await page.goto(session.url);
    const home = await waitFor(page, 'the menu', (s) => s.running && s.screen === 'Home' && s.frames > 0, { keys: ['levelSelector'] });
    assert.strictEqual(home.prefs.levelSelector, null, 'a first visit found a save');
    assert.strictEqual(home.storage, 'ready');
    assert.strictEqual(home.os, 'android', 'the phone was not told from its user agent');
    const shown = await page.evaluate(() => ({
      loading: !document.getElementById('loading').hidden,
      notice: !document.getElementById('karvelo-notice').hidden,
      canvas: [document.getElementById('canvas').width, document.getElementById('canvas').height],
    }));
    assert.strictEqual(shown.loading, false, 'the loading screen stayed over the menu');
    assert.strictEqual(shown.notice, false, 'the page says the save cannot be kept');
    // 915x412 CSS pixels at the device's 2.625, capped at 2 back-buffer pixels per CSS pixel
    assert.deepStrictEqual(shown.canvas, [1830, 824]);
  }],

  ['the connection is as the browser reports it, and a link opens in a new tab', async () => {
    await page.setOfflineMode(true);
    await waitFor(page, 'offline', (s) => s.online === false, { seconds: 10 });
    await page.setOfflineMode(false);
    await waitFor(page, 'online again', (s) => s.online === true, { seconds: 10 });
    const link = target(await probe(page), 'OpenInstagram');
    const opened = session.browser.waitForTarget((t) => t.opener() && t.url().startsWith('https://'), { timeout: 15000 })
      .catch(() => session.browser.waitForTarget((t) => t.type() === 'page' && t.url().startsWith('https://'), { timeout: 5000 }));
    await fingers.tap(link.x, link.y);
    const tab = await opened;
    assert.ok(/instagram/.test(tab.url()), `the link opened ${tab.url()}`);
    const other = await tab.page();
    if (other) await other.close();
    assert.strictEqual((await probe(page)).screen, 'Home', 'the game left its menu for the link');
  }],

  ['the menu keeps clear of a notch: the safe-area insets reach the game', async () => {
    const cdp = await page.createCDPSession();
    const turn = async (insets) => {
      await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
      // the phone turning over: the page's size changes and the game reads the insets again
      await page.setViewport({ ...PHONE, width: PHONE.width - 1 });
      await sleep(500);
      await page.setViewport(PHONE);
      await sleep(1000);
    };
    const before = target(await probe(page), 'Settings', 'Menu').rect;
    await turn({ left: 48, top: 0, right: 48, bottom: 21 });
    const after = target(await waitFor(page, 'the menu laid out again', (s) => s.targets.some((t) => t.name === 'Settings' && t.x > before.x + 40)), 'Settings', 'Menu').rect;
    assert.ok(Math.abs(after.x - before.x - 48) < 2, `the corner button moved ${after.x - before.x} CSS px for a 48 px notch`);
    await turn({ left: 0, top: 0, right: 0, bottom: 0 });
    await waitFor(page, 'the menu back at the edge', (s) => s.targets.some((t) => t.name === 'Settings' && Math.abs(t.x - before.x) < 2));
    await cdp.detach();
  }],

  ['a tap on PLAY opens the level grid', async () => {
    const play = target(await probe(page), 'Play', 'Home');
    await fingers.tap(play.x, play.y);
    await waitFor(page, 'the level grid', (s) => s.screen === 'Levels');
  }],

  ['a tap on a level starts it', async () => {
    const level = target(await waitFor(page, 'the first level button', (s) => s.targets.some((t) => t.name === 'Level 1')), 'Level 1');
    await fingers.tap(level.x, level.y);
    await waitFor(page, 'the level', (s) => s.screen === 'play' && s.player);
    // the first level's guide brings the joystick out after its first line
    await waitFor(page, 'the joystick', (s) => s.steerable && s.targets.some((t) => t.name === 'Fixed Joystick'), { seconds: 60 });
  }],

  ['dragging the joystick walks the character', async () => {
    const stick = target(await probe(page), 'Fixed Joystick');
    const before = (await probe(page)).player;
    await fingers.press(1, stick.x, stick.y);
    for (let k = 1; k <= 4; ++k) await fingers.move(1, stick.x + (k / 4) * stick.rect.w * 0.3, stick.y);
    await sleep(700);
    const walked = (await probe(page)).player;
    assert.ok(distance(before, walked) > 0.15, `the character moved ${distance(before, walked).toFixed(3)} m in 0.7 s of a push`);
    await fingers.lift(1);
    await sleep(300);
    const stopped = await probe(page);
    await sleep(500);
    assert.ok(distance(stopped.player, (await probe(page)).player) < 0.05, 'the character went on walking with the joystick let go');
    assert.ok(stopped.steerable, 'the walk ended the level');
  }],

  ['the light button lights the level while another finger holds the joystick', async () => {
    // the first level's guide shows the light button a few seconds after the first steps
    const shown = await waitFor(page, 'the light button', (s) => s.targets.some((t) => t.name === 'ActivatingLight'), { seconds: 60 });
    assert.strictEqual(shown.light, false, 'the level was lit before the button was pressed');
    const light = target(shown, 'ActivatingLight');
    const stick = target(shown, 'Fixed Joystick');
    await fingers.press(1, stick.x, stick.y);
    await fingers.move(1, stick.x, stick.y - stick.rect.h * 0.25);  // pushed gently up
    await waitFor(page, 'the joystick pushed', (s) => s.stick && s.stick.v > 0.3, { seconds: 5 });
    await fingers.tap(light.x, light.y, 2);
    const lit = await waitFor(page, 'the light', (s) => s.light, { seconds: 10 });
    assert.ok(lit.stick && lit.stick.v > 0.3, `the joystick let go when a second finger pressed the light button: ${JSON.stringify(lit.stick)}`);
    await fingers.lift(1);
    await waitFor(page, 'the joystick back at rest', (s) => s.stick && Math.abs(s.stick.v) < 0.01, { seconds: 5 });
  }],

  ['what the first visit stored is in the browser storage', async () => {
    const saved = await waitFor(page, 'the save copied', (s) => !s.unsaved && s.copiesInFlight === 0, { keys: ['levelSelector'] });
    assert.strictEqual(saved.prefs.levelSelector, 0, 'starting the first level stored no levelSelector');
  }],

  ['a reload keeps the progress the first visit stored', async () => {
    await page.reload();
    const home = await waitFor(page, 'the menu after the reload', (s) => s.running && s.screen === 'Home', { keys: ['levelSelector'] });
    assert.strictEqual(home.prefs.levelSelector, 0, 'the reload lost the first visit\'s save');
  }],

  ['a hidden page stops its frames and sound; shown again it goes on', async () => {
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await sleep(500);
    // the sound opens once the menu's first frame is on the screen
    assert.ok(await page.evaluate(() => Object.keys(AL.contexts).length > 0), 'no sound device open in the menu');
    await setHidden(true);
    const hiddenAt = (await probe(page)).frames;
    await sleep(1000);
    assert.strictEqual((await probe(page)).frames, hiddenAt, 'frames ran while the page was hidden');
    assert.strictEqual(await page.evaluate(() => Object.values(AL.contexts).every((c) => c.audioCtx.state !== 'running')), true,
      'the sound went on while the page was hidden');
    await setHidden(false);
    await waitFor(page, 'frames again', (s) => s.frames > hiddenAt + 3, { seconds: 20 });
  }],

  ['the back key closes the game and leaves the page', async () => {
    // the game's own history entry goes first (the game hears its back key and quits), then the page
    await page.evaluate(() => history.back());
    const until = Date.now() + 20000;
    while (page.url() !== 'about:blank' && Date.now() < until) await sleep(100);
    assert.strictEqual(page.url(), 'about:blank', 'the browser\'s back did not leave the game');
  }],
]);
