// The page around the magazine: it fetches the program file, keeps the reader's directory in
// the browser's storage, and gives the program (src/platform/host/web_host.cpp) its canvas,
// keys, drive lights, sound and downloads through Module.zvPage.
'use strict';

var Module = (function () {
  var canvas = document.getElementById('screen');
  var context = canvas.getContext('2d', {alpha: false});
  var statusLine = document.getElementById('status');
  var lights = document.querySelectorAll('#lights .light');
  var machine = document.getElementById('machine');
  var programFile = 'zedo#1.exe';
  var readerDir = '/zv';
  var payload = null;  // the program file's bytes
  var leftAlt = false;
  var resized = false;
  var syncing = false, syncAgain = false;

  // The modifier bits of web_keys.h.
  var SHIFT = 1, CTRL = 2, LEFT_ALT = 4, ALT_GRAPH = 8, NUM_LOCK = 16;

  function status(text) { statusLine.textContent = text; }

  // The reader's directory into the browser's storage; one write at a time, the last one
  // asked for always made.
  function persist() {
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.warn('zv: saving the reader\'s directory failed', error);
      if (syncAgain) { syncAgain = false; persist(); }
    });
  }

  function download(name, bytes, type) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type: type}));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
  }

  function resumeSound() {
    var audio = Module.zvAudio;
    if (audio && audio.ctx && audio.ctx.state !== 'running') audio.ctx.resume();
  }

  // A turn of the event loop without a timer's delay.
  var wakeUps = [];
  var channel = new MessageChannel();
  channel.port1.onmessage = function () { var wake = wakeUps.shift(); if (wake) wake(); };

  var page = {
    keys: [],
    soon: function (wake) { wakeUps.push(wake); channel.port2.postMessage(0); },
    graphics: false,       // the canvas shows the graphics screen (else the text screen)
    lastScreenshot: null,  // the last Ctrl+F5 picture, PNG bytes
    downloads: [],         // the names of the files offered, in order
    fitBox: function () {
      var ratio = window.devicePixelRatio || 1;
      var extras = document.getElementById('extras');  // the lines of web/reach.css's controls
      var bar = document.getElementById('bar').offsetHeight + (extras ? extras.offsetHeight : 0);
      return {width: Math.floor(window.innerWidth * ratio), height: Math.floor((window.innerHeight - bar) * ratio)};
    },
    resized: function () { var r = resized; resized = false; return r; },
    setScale: function (scale) {
      var ratio = window.devicePixelRatio || 1;
      canvas.style.width = (640 * scale / ratio) + 'px';
      canvas.style.height = (480 * scale / ratio) + 'px';
    },
    putRows: function (rgba, first, last) {
      context.putImageData(new ImageData(new Uint8ClampedArray(rgba), 640, last - first), 0, first);
    },
    showLights: function (bits) {
      for (var i = 0; i < 4; i++) lights[i].classList.toggle('on', (bits & (1 << i)) !== 0);
    },
    toggleFullScreen: function () {
      if (document.fullscreenElement) document.exitFullscreen();
      else if (machine.requestFullscreen) machine.requestFullscreen().catch(function () {});
    },
    offerFile: function (path, name, type) {
      var bytes = FS.readFile(path);
      page.downloads.push(name);
      if (/\.png$/i.test(name)) page.lastScreenshot = bytes;
      download(name, bytes, type);
    },
    diagnose: function (line) { console.warn('zv: ' + line); status(line); },
    beep: function () {
      // The speaker sounds without the sound card too: the page's sound is made for it then.
      var audio = Module.zvAudio = Module.zvAudio || {};
      if (!audio.ctx) {
        var Ctx = window.AudioContext || window.webkitAudioContext;
        if (!Ctx) return;
        audio.ctx = new Ctx({latencyHint: 'interactive'});
      }
      var tone = audio.ctx.createOscillator(), level = audio.ctx.createGain();
      tone.type = 'square';
      tone.frequency.value = 880;
      level.gain.value = 0.12;
      tone.connect(level).connect(audio.ctx.destination);
      tone.start();
      tone.stop(audio.ctx.currentTime + 0.15);
    },
    ended: function (code, text) {
      persist();
      var shown = document.getElementById('console');
      shown.textContent = text;
      shown.hidden = false;
      status('A magazin véget ért' + (code ? ' (kilépési kód: ' + code + ')' : '') + '. Újraolvasáshoz töltsd újra az oldalt.');
      page.exitCode = code;
    },
    persist: persist,
  };

  function modifiers(e) {
    var m = 0;
    if (e.shiftKey) m |= SHIFT;
    if (e.ctrlKey) m |= CTRL;
    if (e.altKey && leftAlt) m |= LEFT_ALT;
    if (e.getModifierState && e.getModifierState('AltGraph')) m |= ALT_GRAPH;
    if (e.getModifierState && e.getModifierState('NumLock')) m |= NUM_LOCK;
    return m;
  }

  window.addEventListener('keydown', function (e) {
    if (e.code === 'AltLeft') leftAlt = true;
    resumeSound();
    // The browser keeps its own developer and page keys.
    if (e.code === 'F12' || e.metaKey || (e.ctrlKey && e.shiftKey && /^Key[IJC]$/.test(e.code))) return;
    e.preventDefault();
    page.keys.push({code: e.code, key: e.key, modifiers: modifiers(e)});
  });
  window.addEventListener('keyup', function (e) { if (e.code === 'AltLeft') leftAlt = false; });
  window.addEventListener('blur', function () { leftAlt = false; });
  window.addEventListener('mousedown', resumeSound);
  window.addEventListener('resize', function () { resized = true; });
  document.addEventListener('fullscreenchange', function () { resized = true; });
  document.addEventListener('visibilitychange', function () { if (document.hidden && window.FS) persist(); });
  window.addEventListener('pagehide', function () { if (window.FS) persist(); });
  // The buttons are the keys.
  document.getElementById('full').addEventListener('click', function () {
    page.keys.push({code: 'Enter', key: 'Enter', modifiers: LEFT_ALT});
    canvas.focus();
  });
  document.getElementById('shot').addEventListener('click', function () {
    page.keys.push({code: 'F5', key: 'F5', modifiers: CTRL});
    canvas.focus();
  });

  return {
    zvPage: page,
    // The program's arguments from the address: index.html?-n starts it as "zedo#1.exe -n".
    arguments: location.search.slice(1).split('&').filter(Boolean).map(decodeURIComponent),
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    // The program file is the module: one download, instantiated here and kept for the files.
    instantiateWasm: function (imports, receive) {
      fetch(encodeURIComponent(programFile)).then(function (response) {
        if (!response.ok) throw new Error(programFile + ': ' + response.status + ' ' + response.statusText);
        return response.arrayBuffer();
      }).then(function (bytes) {
        payload = new Uint8Array(bytes);
        status('Indítás…');
        return WebAssembly.instantiate(bytes, imports);
      }).then(function (result) {
        receive(result.instance, result.module);
      }).catch(function (error) {
        status('A magazin nem tölthető be: ' + error);
        console.error(error);
      });
      return {};
    },
    preRun: [function () {
      // The reader's directory: the browser's storage, read back before the program starts.
      FS.mkdir(readerDir);
      FS.mount(IDBFS, {}, readerDir);
      Module.addRunDependency('zv-reader-directory');
      FS.syncfs(true, function (error) {
        if (error) page.diagnose('the reader\'s directory could not be read from the browser\'s storage: ' + error);
        FS.writeFile(readerDir + '/' + programFile, payload);
        FS.chdir(readerDir);
        // An exported article (cikk-N.zv, written under a temporary name and renamed) is
        // offered as a download too.
        var rename = FS.rename;
        FS.rename = function (from, to) {
          var result = rename.apply(FS, arguments);
          var name = to.split('/').pop();
          if (/^cikk-\d+\.zv$/i.test(name)) page.offerFile(to, name, 'text/plain');
          return result;
        };
        setInterval(persist, 1000);
        status('');
        Module.removeRunDependency('zv-reader-directory');
      });
    }],
  };
})();
