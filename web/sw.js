// The page's service worker: after the first visit every file of the page
// is kept in a cache named after this build, so that later visits start
// without a network. A new build is a new worker with a new cache, filled
// whole before it takes over; the old cache goes only when no page uses it,
// so a page never runs with files of two builds.
'use strict';
const BUILD = '@BUILD_HASH@';
const CACHE = 'skyrattler-' + BUILD;
const FILES = [@PAGE_FILES@];

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(FILES.map(name => new Request(name, {cache: 'reload'})))));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys().then(names => Promise.all(
    names.filter(name => name.startsWith('skyrattler-') && name !== CACHE).map(name => caches.delete(name)))));
});

// The page asks a waiting worker to take over while its game has not begun.
self.addEventListener('message', event => {
  if (event.data === 'take over') self.skipWaiting();
});

// The page's own files come from this build's cache; anything else (the
// harness's key scripts) from the network.
self.addEventListener('fetch', event => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  if (url.origin !== location.origin) return;
  const name = url.pathname.slice(url.pathname.lastIndexOf('/') + 1) || 'index.html';
  if (!FILES.includes(name)) return;
  event.respondWith(caches.open(CACHE).then(cache => cache.match(name)).then(kept => kept || fetch(event.request)));
});
