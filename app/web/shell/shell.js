// Karvelo's phone shell: what makes the page behave as an installed game on a phone.
//   - offline: registers the service worker (sw.js) once the game has loaded;
//   - the first tap asks for full screen and locks landscape where the browser allows it;
//   - a phone held upright sees a "turn your phone" card instead of a squeezed game;
//   - a screen wake lock while a level is played, let go in the menu and when hidden;
//   - a short vibration on a death and on a win, when the effects are not muted;
//   - one tab owns the save: a second tab says the game is open elsewhere and offers to take
//     over; the first then stops and says so.
// Every one of these is optional in a browser: a refusal or a missing API is logged once and
// the game plays on without it.
//
// The host reaches it through window.karveloShell:
//   gate(Module)       before the game's script runs: holds the game's start until this tab
//                      owns the save (Module.preRun)
//   setPlaying(bool)   a level is being played (true) or the menu is up (false)
//   setSound(bool)     the effects can be heard (the effects volume is not at its floor)
//   moment(kind)       'death' or 'win'
//   ownsSave()         false once another tab took the game over: write no save then
// and for tests, karveloShell.status() tells what the shell did.
(() => {
  'use strict';
  const kSaveLock = 'karvelo-save';
  const kVibration = { death: [60, 40, 120], win: [40, 30, 40, 30, 80] };

  const status = {
    fullscreen: 'not asked',
    orientation: 'not asked',
    wakeLock: 'none',
    wakeLockRequests: 0,
    vibrations: [],
    owner: 'waiting',
    worker: 'not registered',
    refusals: [],
  };
  let playing = false;
  let soundOn = true;
  let wakeLock = null;
  let wakeLockWanted = false;
  let wakeLockAsked = false;  // a request under way: one lock at a time

  const refused = (what, error) => {
    const line = `karvelo shell: ${what} not available (${(error && error.name) || error || 'unsupported'}); playing on without it`;
    if (!status.refusals.includes(what)) {
      status.refusals.push(what);
      console.info(line);
    }
  };

  // ---- cards over the game: turn the phone, the game is open elsewhere ----
  const style = document.createElement('style');
  style.textContent = `
    .karvelo-card { position: fixed; inset: 0; z-index: 1000; display: none; flex-direction: column;
      align-items: center; justify-content: center; gap: 1.2em; padding: 2em; box-sizing: border-box;
      background: #07080c; color: #fff; font: 600 20px/1.4 system-ui, sans-serif; text-align: center; }
    .karvelo-card.shown { display: flex; }
    .karvelo-card small { font-weight: 400; color: #b3b8cc; }
    .karvelo-card button { font: inherit; color: #fff; background: #408cf2; border: 0; border-radius: 12px;
      padding: 0.6em 1.6em; }
    .karvelo-phone { width: 56px; height: 96px; border: 4px solid #ffd959; border-radius: 12px;
      animation: karvelo-turn 2s ease-in-out infinite; }
    @keyframes karvelo-turn { 0%, 30% { transform: rotate(0deg); } 60%, 100% { transform: rotate(-90deg); } }
    @media (orientation: portrait) and (pointer: coarse) { #karvelo-turn { display: flex; } }`;
  document.head.appendChild(style);

  function card(id, html) {
    const el = document.createElement('div');
    el.id = id;
    el.className = 'karvelo-card';
    el.setAttribute('role', 'dialog');
    el.innerHTML = html;
    const add = () => document.body.appendChild(el);
    if (document.body) add();
    else document.addEventListener('DOMContentLoaded', add, { once: true });
    return el;
  }

  card('karvelo-turn', '<div class="karvelo-phone"></div><div>Turn your phone<br><small>Karvelo is played sideways.</small></div>');
  const elsewhere = card('karvelo-elsewhere',
    '<div id="karvelo-elsewhere-text">Karvelo is open in another tab<br><small>Only one tab can play on your save.</small></div>' +
    '<button id="karvelo-take-over" type="button">Play here</button>');

  // ---- full screen and landscape, asked on the first tap (browsers want a gesture) ----
  async function goFullScreen() {
    const root = document.documentElement;
    if (!document.fullscreenElement && root.requestFullscreen) {
      try {
        await root.requestFullscreen({ navigationUI: 'hide' });
        status.fullscreen = 'on';
      } catch (error) {
        status.fullscreen = 'refused';
        refused('full screen', error);
      }
    } else if (!root.requestFullscreen) {
      status.fullscreen = 'unsupported';
      refused('full screen');
    }
    const orientation = screen.orientation;
    if (orientation && orientation.lock) {
      try {
        await orientation.lock('landscape');
        status.orientation = 'locked';
      } catch (error) {
        status.orientation = 'refused';
        refused('orientation lock', error);
      }
    } else {
      status.orientation = 'unsupported';
      refused('orientation lock');
    }
  }
  const firstTap = (event) => {
    if (event.target && event.target.closest && event.target.closest('.karvelo-card')) return;
    window.removeEventListener('pointerup', firstTap, true);
    goFullScreen();
  };
  window.addEventListener('pointerup', firstTap, true);

  // ---- the screen stays on while a level is played ----
  async function updateWakeLock() {
    const want = playing && document.visibilityState === 'visible' && status.owner === 'owner';
    wakeLockWanted = want;
    if (!want) {
      if (wakeLock) {
        const held = wakeLock;
        wakeLock = null;
        status.wakeLock = 'released';
        try {
          await held.release();
        } catch (error) {
          // already let go by the browser
        }
      }
      return;
    }
    if (wakeLock || wakeLockAsked || !navigator.wakeLock) {
      if (!navigator.wakeLock) refused('wake lock');
      return;
    }
    try {
      status.wakeLockRequests += 1;
      wakeLockAsked = true;
      const lock = await navigator.wakeLock.request('screen');
      wakeLockAsked = false;
      if (!wakeLockWanted) {
        lock.release().catch(() => {});
        return;
      }
      wakeLock = lock;
      status.wakeLock = 'held';
      lock.addEventListener('release', () => {
        if (wakeLock === lock) {
          wakeLock = null;
          status.wakeLock = 'released';
        }
      });
    } catch (error) {
      wakeLockAsked = false;
      status.wakeLock = 'refused';
      refused('wake lock', error);
    }
  }
  document.addEventListener('visibilitychange', updateWakeLock);

  // ---- one tab owns the save ----
  const channel = 'BroadcastChannel' in window ? new BroadcastChannel('karvelo') : null;
  let ownerReady = null;
  const whenOwner = new Promise((resolve) => { ownerReady = resolve; });
  let release = null;

  function holdLock(options) {
    return navigator.locks.request(kSaveLock, options, (lock) => {
      if (!lock) return null;
      status.owner = 'owner';
      elsewhere.classList.remove('shown');
      ownerReady();
      updateWakeLock();
      return new Promise((resolve) => { release = resolve; });
    });
  }

  function lostToAnotherTab() {
    status.owner = 'elsewhere';
    wakeLock && updateWakeLock();
    document.getElementById('karvelo-elsewhere-text').innerHTML =
      'Karvelo is now open in another tab<br><small>Your progress is safe there.</small>';
    elsewhere.classList.add('shown');
    const module = window.Module;
    if (module && module.pauseMainLoop) module.pauseMainLoop();
    window.dispatchEvent(new CustomEvent('karvelo-elsewhere'));
  }

  function claim(takeOver) {
    if (!navigator.locks) {
      // No way to tell tabs apart: play as before, one tab or many.
      refused('the one-tab lock');
      status.owner = 'owner';
      ownerReady();
      return;
    }
    const held = holdLock(takeOver ? { steal: true } : { ifAvailable: true });
    held.then((result) => {
      if (result === null && status.owner !== 'owner') {
        status.owner = 'elsewhere';
        elsewhere.classList.add('shown');
      }
    }, (error) => {
      // Taken by a tab that pressed "Play here".
      if (error && error.name === 'AbortError' && status.owner === 'owner') lostToAnotherTab();
    });
  }

  document.addEventListener('click', (event) => {
    if (!event.target || event.target.id !== 'karvelo-take-over') return;
    if (status.owner === 'owner') return;
    if (status.owner === 'elsewhere' && window.Module && window.Module.calledRun) {
      // This tab's game ran and was stopped: start afresh so it reads the save the other
      // tab left, rather than carrying on from where it was.
      sessionStorage.setItem('karvelo-take-over', '1');
      location.reload();
      return;
    }
    if (channel) channel.postMessage({ type: 'taking-over' });
    claim(true);
  });
  if (sessionStorage.getItem('karvelo-take-over')) {
    sessionStorage.removeItem('karvelo-take-over');
    claim(true);
  } else {
    claim(false);
  }

  // ---- offline: the worker is registered once the game is running, its files downloaded:
  // filling its cache then finds them in the browser's own cache, and the first visit
  // downloads nothing twice ----
  function registerWorker() {
    if (!('serviceWorker' in navigator)) {
      status.worker = 'unsupported';
      refused('offline play');
      return;
    }
    navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).then((registration) => {
      status.worker = 'registered';
      window.dispatchEvent(new CustomEvent('karvelo-worker', { detail: registration }));
    }, (error) => {
      status.worker = 'refused';
      refused('offline play', error);
    });
  }
  window.addEventListener('karvelo-started', registerWorker, { once: true });

  window.karveloShell = {
    gate(module) {
      module.preRun = [].concat(module.preRun || [], () => {
        if (status.owner === 'owner') return;
        module.addRunDependency('karvelo-owner');
        whenOwner.then(() => module.removeRunDependency('karvelo-owner'));
      });
      return module;
    },
    setPlaying(on) {
      playing = !!on;
      updateWakeLock();
    },
    setSound(on) {
      soundOn = !!on;
    },
    moment(kind) {
      const pattern = kVibration[kind];
      if (!pattern || !soundOn || document.visibilityState !== 'visible') return;
      if (!navigator.vibrate) {
        refused('vibration');
        return;
      }
      try {
        if (navigator.vibrate(pattern)) status.vibrations.push(kind);
        else refused('vibration', 'refused');
      } catch (error) {
        refused('vibration', error);
      }
    },
    whenOwner,
    ownsSave: () => status.owner === 'owner',
    status: () => JSON.parse(JSON.stringify({ ...status, playing, soundOn })),
  };
})();
