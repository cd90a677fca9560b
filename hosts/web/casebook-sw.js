// The page's service worker: a second visit plays with the network off. The page keeps every
// file it fetched in the cache of its build ("casebook-" and the build's id); this worker
// answers from those caches, the page itself from the network first so that a new build is
// seen at once. A new build's worker drops every other build's cache when it takes over.
'use strict';
const build = /*casebook-build-id*/"";
const ours = 'casebook-' + build;

self.addEventListener('install', () => self.skipWaiting());

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('casebook-') && name !== ours) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    // The page: the network's when there is one, else the last one kept.
    event.respondWith(fetch(request).catch(async () =>
      (await caches.match(request, {ignoreSearch: true})) || Response.error()));
    return;
  }
  // Build files are named by their content: a kept one is the one asked for.
  event.respondWith((async () => (await caches.match(request, {ignoreSearch: true})) || fetch(request))());
});
