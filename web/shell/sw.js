// The page's offline copy. The build writes in the page's files and a version made from
// their contents; a visit installs this worker, which keeps those files in a cache of that
// version and answers the page's requests for them from it, so the game starts without a
// network after its first visit and no file is asked for again. A new build is a new
// version: the browser finds the changed worker on a later visit, the new worker fills a
// cache of its own and, once it takes over, deletes the old one.
'use strict';
const CACHE = 'toyswap-@TOYSWAP_CACHE_VERSION@';
const FILES = @TOYSWAP_CACHE_FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES))
    .then(() => self.skipWaiting()));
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
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(name).then((hit) => {
    if (hit) return hit;
    // Not cached yet (the first visit, while the worker installs): from the network, kept.
    return fetch(request).then((response) => {
      if (response.ok) cache.put(name, response.clone());
      return response;
    });
  })));
});
