// After one visit the page works without the network: the service worker (sw.js, made by the
// build with the build's version in it) keeps the page and the program file, and a new build
// replaces them at the next visit.
'use strict';

(function () {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  Module.zvPage.offline = navigator.serviceWorker.register('sw.js').then(function (registration) {
    return navigator.serviceWorker.ready.then(function () { return registration; });
  }, function (error) {
    console.warn('zv: the page cannot be kept for offline use: ' + error);
  });
})();
