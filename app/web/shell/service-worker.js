// Karvelo offline: after the first visit every file the game needs is kept in one cache named
// after the build's content hash, and served from there with or without a connection.
//
// The build (app/web/shell/finish.mjs) writes this file as sw.js with the line below replaced
// by the build's version and the SHA-256 of every file. A new build is a new sw.js: the
// browser installs it beside the running one and it waits, so a player in the middle of a
// level is never reloaded; it takes over at the next start, when no page of the old build is
// open, and then removes the old cache.
//
// A cache is only ever served whole: every file is checked against its hash before the first
// answer of a worker's life. A damaged or missing file is fetched again and checked; if that
// fails, the game's files come from the network (all of one build) instead of a mix.
//
// The hash is taken once, when a file is fetched, and kept with it (kHashHeader): the check
// at a worker's start reads that, not the 4 MB of files again. The browser starts a worker
// afresh for most visits, and every answer (the page itself first) waits for the check. A
// file put into the cache any other way has no such hash, or the wrong one, and is fetched
// again; the bytes under a kept hash are guarded by the browser's own cache checks.
const kBuild = { version: 'unbuilt', files: {} };  // @KARVELO_BUILD@

const kPrefix = 'karvelo-';
const kCache = kPrefix + kBuild.version;
const kScope = new URL('./', self.registration.scope);

const urlOf = (file) => new URL(file, kScope).href;
const kByUrl = new Map(Object.entries(kBuild.files).map(([file, hash]) => [urlOf(file), hash]));
const kIndex = urlOf('index.html');
const kHashHeader = 'X-Karvelo-SHA256';

async function digest(response) {
  const bytes = await response.clone().arrayBuffer();
  const sum = await crypto.subtle.digest('SHA-256', bytes);
  return Array.from(new Uint8Array(sum), (b) => b.toString(16).padStart(2, '0')).join('');
}

// The file from the network, checked against the build. The browser's own cache may answer
// first (no second download of what the page just loaded); if what it gives is of another
// build, the network is asked past it.
// The answer to keep is the checked one, with its hash beside it.
async function fetchChecked(url) {
  for (const mode of ['no-cache', 'reload']) {
    const response = await fetch(url, { cache: mode, credentials: 'same-origin' });
    if (response.ok && (await digest(response)) === kByUrl.get(url)) {
      const headers = new Headers(response.headers);
      headers.set(kHashHeader, kByUrl.get(url));
      return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
    }
  }
  throw new Error(`${url} does not match build ${kBuild.version}`);
}

async function fill() {
  const cache = await caches.open(kCache);
  await Promise.all(
    [...kByUrl.keys()].map(async (url) => {
      const kept = await cache.match(url);
      if (kept && kept.headers.get(kHashHeader) === kByUrl.get(url)) return;
      await cache.put(url, await fetchChecked(url));
    }),
  );
}

self.addEventListener('install', (event) => {
  // A file that cannot be had whole fails the install: the running version stays.
  event.waitUntil(fill());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys().then((names) =>
      Promise.all(names.filter((n) => n.startsWith(kPrefix) && n !== kCache).map((n) => caches.delete(n))),
    ),
  );
});

// Once per worker life: is the cache whole? Repairs what it can on the way.
let wholeCheck = null;
function whole() {
  if (!wholeCheck) {
    wholeCheck = fill().then(
      () => true,
      () => {
        // Perhaps a newer build is out: let the browser look for it.
        self.registration.update().catch(() => {});
        return false;
      },
    );
  }
  return wholeCheck;
}

function fileUrl(request) {
  const url = new URL(request.url);
  url.hash = '';
  if (request.mode === 'navigate' && (url.href.split('?')[0] === kScope.href || url.pathname === new URL(kIndex).pathname)) {
    return kIndex;
  }
  url.search = '';
  return kByUrl.has(url.href) ? url.href : null;
}

async function answer(request, url) {
  if (await whole()) {
    const cache = await caches.open(kCache);
    const kept = await cache.match(url);
    if (kept) return kept;
  }
  return fetch(request);
}

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = fileUrl(event.request);
  if (url) event.respondWith(answer(event.request, url));
});

// The page (and the tests) can ask which build this worker serves.
self.addEventListener('message', (event) => {
  if (event.data && event.data.type === 'karvelo-version' && event.ports[0]) {
    event.ports[0].postMessage({ version: kBuild.version });
  }
});
