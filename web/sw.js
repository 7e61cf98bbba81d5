// The page's offline copy. The build writes its version and the page's files in here, so a
// new build is a new worker: it fills a cache of its own and drops the older ones.
'use strict';

var VERSION = '@ZV_BUILD_VERSION@';
var FILES = @ZV_PAGE_FILES@;
var CACHE = 'zendavor-' + VERSION;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // Asked of the server again, so the files are this build's; a file the page has just
    // loaded is answered "not modified" and taken from the browser's cache, not sent twice.
    return cache.addAll(FILES.map(function (f) { return new Request(f, {cache: 'no-cache'}); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('zendavor-') === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

// The page's files from the cache (index.html?cikk=12 is index.html), anything else from the
// network.
self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(event.request, {ignoreSearch: true}).then(function (hit) {
      return hit || fetch(event.request);
    });
  }));
});
