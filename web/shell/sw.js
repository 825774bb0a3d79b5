// The page's offline copy. The build writes in the page's files, each with the SHA-256 of
// its contents, and a version made from them all; a visit installs this worker, which keeps
// those files in a cache of that version and answers the page's requests for them from it,
// so the game starts without a network after its first visit and no file is asked for
// again.
//
// A new build is a new version. The page asks for this worker at every start, past the
// browser's HTTP cache; a changed one installs in the background, fetching every file past
// the HTTP cache too (a host's max-age would otherwise fill the new cache with the old
// files) and checking each against its hash, so that its cache holds exactly the files of
// its own build, or it does not install at all. Installed, it waits: the game being played
// keeps its files, and at the page's next start the page lets it take over (device.js),
// and the new worker deletes the old cache.
'use strict';
const CACHE = 'toyswap-@TOYSWAP_CACHE_VERSION@';
const HASHES = @TOYSWAP_CACHE_HASHES@;
const FILES = Object.keys(HASHES);

async function sha256(buffer) {
  const digest = await crypto.subtle.digest('SHA-256', buffer);
  return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
}

// One file of this build, from the network past the HTTP cache, checked against its hash.
async function fetchChecked(name) {
  const response = await fetch(new Request(name, { cache: 'no-store' }));
  if (!response.ok) throw new Error(`${name}: ${response.status}`);
  const body = await response.clone().arrayBuffer();
  if (await sha256(body) !== HASHES[name]) {
    throw new Error(`${name} is not this build's (the host holds another version now)`);
  }
  return response;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const responses = await Promise.all(FILES.map(async (name) => [name, await fetchChecked(name)]));
    const cache = await caches.open(CACHE);
    await Promise.all(responses.map(([name, response]) => cache.put(name, response)));
    // The first worker of a page has no game to wait for.
    if (!self.registration.active) await self.skipWaiting();
  })().catch(async (e) => {
    // A half-filled cache of this version must not be taken for a whole one.
    await caches.delete(CACHE);
    throw e;
  }));
});

// The page, at its start, lets a waiting worker take over (device.js).
self.addEventListener('message', (event) => {
  if (event.data === 'toyswap-take-over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys
      .filter((key) => key.startsWith('toyswap-') && key !== CACHE)
      .map((key) => caches.delete(key))))
    .then(() => self.clients.claim()));
});

// The name of a request inside the page's folder ("" is the page itself), or null.
function fileOf(url) {
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length);
  return name === '' ? 'index.html' : name;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const name = fileOf(new URL(request.url));
  if (!name || !FILES.includes(name)) return;  // not the page's: the network's business
  // From this version's cache only; a file it lacks (none, once installed) comes from the
  // network and is not kept, so that the cache never holds a file of another build.
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(name))
    .then((hit) => hit || fetch(request)));
});
