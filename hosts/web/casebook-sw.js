// The page's service worker: a second visit plays with the network off, and a stalled network
// never keeps a returning player waiting. The page keeps every file it fetched in the cache of
// its build ("casebook-" and the build's id); this worker answers from those caches, the page
// itself from the network when it comes within a moment (so that a new build is seen at
// once), else from the cache. A new build's worker drops every other build's cache when it
// takes over.
'use strict';
const build = /*casebook-build-id*/"";
const ours = 'casebook-' + build;
// How long the page may take from the network before the kept one answers.
const pageWaitMs = 500;

self.addEventListener('install', () => self.skipWaiting());

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('casebook-') && name !== ours) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The page as the network gives it, unless that takes longer than pageWaitMs or fails and a
// copy is kept: then the kept one, this build's first.
async function page(request) {
  const network = fetch(request);
  const kept = caches.open(ours).then((cache) => cache.match(request, {ignoreSearch: true}))
      .then((copy) => copy || caches.match(request, {ignoreSearch: true}));
  const late = new Promise((resolve) => setTimeout(() => resolve('late'), pageWaitMs));
  const first = await Promise.race([network.catch(() => 'failed'), late]);
  if (first !== 'late' && first !== 'failed') return first;
  const copy = await kept;
  if (copy) return copy;
  return network.catch(() => Response.error());
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(page(request));
    return;
  }
  // What the page asks for past the caches (a file fetched again) goes to the network.
  if (request.cache === 'reload' || request.cache === 'no-cache' || request.cache === 'no-store') return;
  // Build files are named by their content: a kept one is the one asked for (the page checks).
  event.respondWith((async () => (await caches.match(request, {ignoreSearch: true})) || fetch(request))());
});
