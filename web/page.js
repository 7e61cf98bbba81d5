// The page around the magazine: it fetches the program file, runs the magazine in one tab of
// the browser at a time, keeps the reader's directory in the browser's storage (store.js),
// sizes the picture to the window, and gives the program (src/platform/web/web_host.cpp) its
// canvas, keys, drive lights, sound and downloads through Module.zvPage.
// Other parts of the page hook in through Module.zvPage: its keys queue, its lines, its ends.
'use strict';

var Module = (function () {
  var canvas = document.getElementById('screen');
  var context = canvas.getContext('2d', {alpha: false});
  var bar = document.getElementById('bar');
  var statusLine = document.getElementById('status');
  var lights = document.querySelectorAll('#lights .light');
  var machine = document.getElementById('machine');
  var soundHint = document.getElementById('sound-hint');
  var saveTrouble = document.getElementById('save-trouble');
  var panel = document.getElementById('panel');
  var programFile = 'zedo#1.exe';
  var readerDir = '/zv';
  // One magazine per browser: the tab that holds this lock runs it; the others say so.
  var lockName = 'zendavor-1';
  var tabs = typeof BroadcastChannel !== 'undefined' ? new BroadcastChannel('zendavor-1') : null;
  var programArguments = location.search.slice(1).split('&').filter(Boolean).map(decodeURIComponent);
  var payload = null;  // the program file's bytes
  var store = null;
  var leftAlt = false;
  var running = false;       // main is running
  var holding = false;       // this tab holds the lock
  var handingOver = false;   // another tab asked for the magazine: it goes there when it has ended
  var releaseLock = null;    // lets the lock go
  var directoryRead = false; // the reader's directory was read from the storage since the lock came

  // The modifier bits of web_keys.h.
  var SHIFT = 1, CTRL = 2, LEFT_ALT = 4, ALT_GRAPH = 8, NUM_LOCK = 16;

  // ---- the page's lines ---------------------------------------------------------------

  function status(text) { statusLine.textContent = text; }

  // A line over the picture while the storage refuses a file; gone when a save succeeds.
  function showSaveTrouble(name, others) {
    var what = name + (others ? ' and ' + others + (others > 1 ? ' other files' : ' other file') : '');
    saveTrouble.textContent = name ? 'Could not save ' + what + ' — your browser\'s storage refused it.' : '';
    saveTrouble.hidden = !name;
  }

  // The box in the middle of the page with one button (the magazine open elsewhere, or ended).
  function showPanel(text, label, action) {
    document.getElementById('panel-text').textContent = text;
    var button = document.getElementById('panel-button');
    button.textContent = label;
    button.onclick = function () { hidePanel(); action(); };
    panel.hidden = false;
    button.focus();
  }

  function hidePanel() { panel.hidden = true; }

  // ---- the picture's size -------------------------------------------------------------

  // The largest whole multiple of 640x480 the window has room for, in device pixels (so that
  // every pixel of the picture is as wide as the next at any zoom); smaller than 1x, the
  // picture smoothly fitted. Always all of it on the page, centred above the bar.
  function fitPicture() {
    var ratio = window.devicePixelRatio || 1;
    var roomWidth = Math.floor(window.innerWidth * ratio);
    var roomHeight = Math.floor(Math.max(0, window.innerHeight - bar.offsetHeight) * ratio);
    var scale = Math.min(Math.floor(roomWidth / 640), Math.floor(roomHeight / 480));
    var width, height;
    if (scale >= 1) {
      width = 640 * scale;
      height = 480 * scale;
    } else {
      var fit = Math.min(roomWidth / 640, roomHeight / 480);
      width = Math.max(4, Math.floor(640 * fit));
      height = Math.max(3, Math.floor(480 * fit));
    }
    canvas.classList.toggle('smooth', scale < 1);
    canvas.style.width = width / ratio + 'px';
    canvas.style.height = height / ratio + 'px';
    canvas.style.left = Math.floor((roomWidth - width) / 2) / ratio + 'px';
    canvas.style.top = Math.floor((roomHeight - height) / 2) / ratio + 'px';
    page.scale = width / 640;
    page.fittedTo = [window.innerWidth, window.innerHeight, ratio];
  }

  // The zoom changes the device pixel ratio, which only a media query reports.
  function watchPixelRatio() {
    if (!window.matchMedia) return;
    var query = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    var changed = function () {
      query.removeEventListener('change', changed);
      fitPicture();
      watchPixelRatio();
    };
    query.addEventListener('change', changed);
  }

  // ---- sound --------------------------------------------------------------------------

  // The page's one AudioContext, made when the program first sounds. Its output takes the
  // sound in buffers of about 50 ms: every buffer wakes the browser's audio twice over (its
  // audio service and the page's rendering), and at the 23 ms of 'playback' those wake-ups
  // were most of what the idle menu's music cost. The program queues its sound ahead anyway,
  // and queues less for it (web_host.cpp), so a key is heard as soon as before. Until the
  // browser lets it play (after the reader's first click or key), a line says how to hear it.
  function audioContext() {
    var audio = Module.zvAudio = Module.zvAudio || {};
    if (!audio.ctx) {
      var Ctx = window.AudioContext || window.webkitAudioContext;
      if (!Ctx) return null;
      audio.ctx = new Ctx({latencyHint: 0.05});
      audio.ctx.addEventListener('statechange', showSoundHint);
      showSoundHint();
    }
    return audio.ctx;
  }

  function showSoundHint() {
    var ctx = Module.zvAudio && Module.zvAudio.ctx;
    soundHint.hidden = !(running && ctx && ctx.state === 'suspended');
  }

  function resumeSound() {
    var ctx = Module.zvAudio && Module.zvAudio.ctx;
    if (ctx && ctx.state === 'suspended') ctx.resume().catch(function () {});
  }

  function beep() {
    // The speaker sounds without the sound card too: the page's sound is made for it then.
    var ctx = audioContext();
    if (!ctx) return;
    var tone = ctx.createOscillator(), level = ctx.createGain();
    tone.type = 'square';
    tone.frequency.value = 880;
    level.gain.value = 0.12;
    tone.connect(level).connect(ctx.destination);
    tone.start();
    tone.stop(ctx.currentTime + 0.15);
  }

  // ---- downloads ----------------------------------------------------------------------

  function download(name, bytes, type) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type: type}));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
  }

  // ---- the program's waits ------------------------------------------------------------

  // The program sleeps until a time or until the page has something for it (a key, a change
  // of the window, a request to stop), whichever comes first: an idle menu costs the browser
  // a wake-up only when the program has asked for one.
  var sleeper = null, sleepTimer = 0;
  function sleep(millis, wakeUp) {
    sleeper = wakeUp;
    // Ending for another tab, the program is not held back by a hidden tab's slow timers.
    if (handingOver) wake(); else sleepTimer = setTimeout(timeUp, millis);
  }
  // The timer is a turn of its own: the program goes on in it, without the turn more that
  // wake() takes (the idle menu's music wakes it ten times a second).
  function timeUp() {
    var wakeUp = sleeper;
    sleeper = null;
    if (wakeUp) wakeUp();
  }
  function wake() {
    var wakeUp = sleeper;
    if (!wakeUp) return;
    sleeper = null;
    clearTimeout(sleepTimer);
    page.soon(wakeUp);  // not from inside the event that woke it
  }
  // A turn of the event loop without a timer's delay.
  var wakeUps = [];
  var turn = new MessageChannel();
  turn.port1.onmessage = function () { var wakeUp = wakeUps.shift(); if (wakeUp) wakeUp(); };

  var page = {
    keys: [],
    soon: function (wakeUp) { wakeUps.push(wakeUp); turn.port2.postMessage(0); },
    sleep: sleep,
    stopRequested: false,  // the program is asked to end (the magazine goes to another tab)
    graphics: false,       // the canvas shows the graphics screen (else the text screen)
    lastScreenshot: null,  // the last Ctrl+F5 picture, PNG bytes
    downloads: [],         // the names of the files offered, in order
    scale: 1,              // the picture's size on the page, in device pixels per pixel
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
    audioContext: audioContext,
    beep: beep,
    ended: ended,
    save: function () { return store ? store.save() : Promise.resolve(); },
    endListeners: [],      // called with (exit code, the text screen's last words)
    // A key from the page's own buttons (touch.js): queued as the keyboard's, and heard at once.
    press: function (key) { page.keys.push(key); wake(); },
  };

  // ---- keys ---------------------------------------------------------------------------

  // The keys the magazine acts on besides the characters it types (its key table and the
  // window's own keys); every other key stays the browser's: F5, F11, zoom, Ctrl+L, Tab …
  var namedKeys = {
    ArrowUp: 1, ArrowDown: 1, ArrowLeft: 1, ArrowRight: 1, Home: 1, End: 1, PageUp: 1, PageDown: 1,
    Insert: 1, Delete: 1, Enter: 1, NumpadEnter: 1, Escape: 1, Backspace: 1, F1: 1,
  };

  function takesKey(e) {
    if (e.metaKey) return false;
    var altGraph = e.getModifierState && e.getModifierState('AltGraph');
    var ctrlAlone = e.ctrlKey && !e.altKey && !e.shiftKey;
    if (e.code === 'F5') return ctrlAlone;                         // Ctrl+F5: the screenshot
    if (e.code === 'KeyC' && ctrlAlone) return true;               // Ctrl+C: DOS's break
    if (e.code === 'Pause' || e.code === 'Cancel') return true;    // Ctrl+Break
    if (e.code === 'Tab') return e.shiftKey && !e.ctrlKey && !e.altKey;  // the quick exit
    if (e.key === 'Enter' && e.altKey && !e.ctrlKey) return true;  // Alt+Enter: full screen
    if ((e.ctrlKey || e.altKey) && !altGraph) return false;
    if (namedKeys[e.code] || /^Numpad/.test(e.code)) return true;
    // A character typed (the setup's fields, the code word, the letters of the key table).
    return Array.from(e.key).length === 1;
  }

  function modifiers(e) {
    var m = 0;
    if (e.shiftKey) m |= SHIFT;
    if (e.ctrlKey) m |= CTRL;
    if (e.altKey && leftAlt) m |= LEFT_ALT;
    if (e.getModifierState && e.getModifierState('AltGraph')) m |= ALT_GRAPH;
    if (e.getModifierState && e.getModifierState('NumLock')) m |= NUM_LOCK;
    return m;
  }

  // Keys go to the magazine from the picture (or the page itself), not from a button or field.
  function keysForMagazine(e) {
    var at = document.activeElement;
    return running && (!at || at === canvas || at === document.body || at === machine);
  }

  function onKeyDown(e) {
    if (e.code === 'AltLeft') leftAlt = true;
    resumeSound();
    if (!keysForMagazine(e) || !takesKey(e)) return;
    e.preventDefault();
    page.keys.push({code: e.code, key: e.key, modifiers: modifiers(e)});
    wake();
  }

  function listen() {
    window.addEventListener('keydown', onKeyDown);
    window.addEventListener('keyup', function (e) { if (e.code === 'AltLeft') leftAlt = false; });
    window.addEventListener('blur', function () { leftAlt = false; });
    window.addEventListener('pointerdown', resumeSound);
    window.addEventListener('resize', fitPicture);
    document.addEventListener('fullscreenchange', fitPicture);
    document.addEventListener('visibilitychange', function () { if (document.hidden) page.save(); });
    window.addEventListener('pagehide', function () { page.save(); });
    canvas.addEventListener('pointerdown', function () { canvas.focus(); });
    // The buttons are the keys.
    document.getElementById('full').addEventListener('click', function () {
      page.keys.push({code: 'Enter', key: 'Enter', modifiers: LEFT_ALT});
      canvas.focus();
      wake();
    });
    document.getElementById('shot').addEventListener('click', function () {
      page.keys.push({code: 'F5', key: 'F5', modifiers: CTRL});
      canvas.focus();
      wake();
    });
    if (tabs) tabs.onmessage = function (e) { if (e.data === 'take-over') handOver(); };
  }

  // ---- one tab at a time --------------------------------------------------------------

  // The magazine runs here once this tab holds the lock; while another tab holds it, the page
  // says so and offers to bring the magazine here.
  function claim(then) {
    if (!navigator.locks) { holding = true; then(); return; }
    navigator.locks.request(lockName, {ifAvailable: true}, function (lock) {
      if (!lock) { openElsewhere(then); return null; }
      return hold(then);
    }).catch(lostLock);
  }

  function hold(then) {
    holding = true;
    then();
    return new Promise(function (resolve) { releaseLock = resolve; });
  }

  function openElsewhere(then) {
    status('');
    showPanel('Zendavor #1 is open in another tab of this browser.', 'Read it here', function () { takeOver(then); });
  }

  // Asks the tab that has the magazine to save and end it, and waits for its lock. A tab that
  // does not answer (frozen, or of an older page) has its lock taken after a while.
  function takeOver(then) {
    status('Waiting for the other tab to save…');
    var waiting = new AbortController(), granted = false;
    var start = function () { granted = true; return hold(then); };
    // Before it is granted the wait ends only by its abort below; after, a rejection is the
    // lock taken by yet another tab.
    navigator.locks.request(lockName, {signal: waiting.signal}, start).catch(function (e) {
      if (granted) lostLock(e);
    });
    if (tabs) tabs.postMessage('take-over');
    setTimeout(function () {
      if (granted) return;
      waiting.abort();
      navigator.locks.request(lockName, {steal: true}, start).catch(lostLock);
    }, 8000);
  }

  // Another tab asked for the magazine: it ends here (saved), then the lock goes.
  function handOver() {
    if (!holding || handingOver) return;
    handingOver = true;
    if (running) {
      page.stopRequested = true;
      wake();
    } else {
      letGo();
    }
  }

  function letGo() {
    page.save().then(function () {
      holding = false;
      handingOver = false;
      directoryRead = false;
      hidePanel();
      hideAgain();
      if (releaseLock) releaseLock();
      releaseLock = null;
      openElsewhere(restartProgram);
    });
  }

  // The lock was taken from this tab: the other tab owns the directory now, nothing more is
  // written from here.
  function lostLock(e) {
    console.warn('zv: the magazine was taken to another tab', e);
    if (store) store.frozen = true;
    holding = false;
    directoryRead = false;
    hideAgain();
    if (running) {
      handingOver = true;  // shown as open elsewhere once it has ended
      page.stopRequested = true;
      wake();
    } else {
      openElsewhere(restartProgram);
    }
  }

  // ---- starts and ends ----------------------------------------------------------------

  // The reader's directory read back from the storage, with the program file beside it. Read
  // once while this tab keeps the magazine: after that the directory here is the newer (it may
  // hold files the storage refused).
  function readDirectory() {
    if (directoryRead) return Promise.resolve();
    directoryRead = true;
    status('Reading your files…');
    return store.load().catch(function (error) {
      page.diagnose('your saved files could not be read from the browser\'s storage: ' + error);
    }).then(function () {
      FS.writeFile(readerDir + '/' + programFile, payload);
      status('');
    });
  }

  function started() {
    running = true;
    page.stopRequested = false;
    page.exitCode = undefined;
    hidePanel();
    showSoundHint();
    canvas.focus();
  }

  // After an end: the files read again (another tab may have changed them), then main anew.
  function restartProgram() {
    readDirectory().then(function () {
      page.keys.length = 0;
      if (store) store.frozen = false;
      started();
      Module.callMain(programArguments);
    });
  }

  function hideAgain() {
    var again = document.getElementById('again');
    if (again) again.hidden = true;
  }

  function readAgain() {
    page.exitCode = undefined;
    hideAgain();
    if (holding) restartProgram(); else claim(restartProgram);
  }

  function ended(code, text) {
    running = false;
    page.exitCode = code;
    page.consoleText = text;
    showSoundHint();
    page.endListeners.forEach(function (listener) { listener(code, text); });
    if (handingOver) { letGo(); return; }
    page.save();
    status('');
    // The canvas shows the text screen as the program left it (the closing box); the offer
    // to start again stands below it, on the bar.
    var again = document.getElementById('again');
    if (!again) {
      again = document.createElement('button');
      again.id = 'again';
      bar.appendChild(again);
    }
    again.textContent = 'Újraolvasás';
    again.title = 'Read again: ' + (code ? 'the magazine has ended (exit code ' + code + ')' : 'the magazine has ended');
    again.hidden = false;
    again.onclick = readAgain;
    again.focus();
  }

  // The program's file operations tell the storage which files changed; an exported article
  // (cikk-N.zv, written under a temporary name and renamed) is offered as a download too.
  function watchFiles() {
    var absolute = function (path) {
      var parts = (path.charAt(0) === '/' ? path : FS.cwd() + '/' + path).split('/'), out = [];
      parts.forEach(function (p) {
        if (p === '..') out.pop(); else if (p && p !== '.') out.push(p);
      });
      return '/' + out.join('/');
    };
    var close = FS.close, rename = FS.rename, unlink = FS.unlink;
    FS.close = function (stream) {
      var result = close.apply(FS, arguments);
      if (stream && stream.path && (stream.flags & 3) !== 0) store.touched(absolute(stream.path));
      return result;
    };
    FS.rename = function (from, to) {
      var result = rename.apply(FS, arguments);
      store.touched(absolute(from));
      store.touched(absolute(to));
      var name = to.split('/').pop();
      if (/^cikk-\d+\.zv$/i.test(name)) page.offerFile(to, name, 'text/plain');
      return result;
    };
    FS.unlink = function (path) {
      var result = unlink.apply(FS, arguments);
      store.touched(absolute(path));
      return result;
    };
  }

  function askForPersistentStorage() {
    if (!navigator.storage || !navigator.storage.persist) return;
    navigator.storage.persist().then(function (granted) { page.persistent = granted; }, function () {});
  }

  listen();
  fitPicture();
  watchPixelRatio();

  return {
    zvPage: page,
    // The program's arguments from the address: index.html?-n starts it as "zedo#1.exe -n".
    arguments: programArguments,
    // A fault of the program itself (emscripten stops its runtime): what was written is saved
    // and the page can only be loaded anew.
    onAbort: function (what) {
      running = false;
      showSoundHint();
      page.save();
      showPanel('The magazine stopped with an error: ' + what, 'Load the page again', function () { location.reload(); });
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    // The program file is the module: one download, instantiated here and written beside
    // the reader's files (not into the storage: the page carries it).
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
      FS.mkdir(readerDir);
      FS.chdir(readerDir);
      var skip = {};
      skip[programFile] = true;
      store = ZvStore.create(FS, readerDir, skip);
      store.onTrouble(showSaveTrouble);
      page.store = store;
      watchFiles();
      askForPersistentStorage();
      Module.addRunDependency('zv-reader-directory');
      claim(function () {
        readDirectory().then(function () {
          started();
          Module.removeRunDependency('zv-reader-directory');
        });
      });
    }],
  };
})();
