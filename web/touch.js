// A touch screen has no keyboard: the magazine's keys are buttons around the picture (the
// arrows, Enter, Esc, F1, the sound keys, the tunes and the letters of the key table, with a
// field for the code word), and a swipe over the picture turns the page. Each button puts its
// key in the page's queue (page.js) as the keyboard would. The picture's size is the page's
// CSS here (reach.css), not page.js's whole multiples: a phone has no room for borders.
'use strict';

(function () {
  var touchScreen = navigator.maxTouchPoints > 0 || 'ontouchstart' in window ||
                    (window.matchMedia && matchMedia('(pointer: coarse)').matches);
  var page = Module.zvPage;
  var canvas = document.getElementById('screen');
  var SHIFT = 1;

  function press(code, key, modifiers) {
    var audio = Module.zvAudio;  // sound starts only from the reader's own gesture
    if (audio && audio.ctx && audio.ctx.state === 'suspended') audio.ctx.resume().catch(function () {});
    page.press({code: code, key: key, modifiers: modifiers || 0});
  }

  // [label, Hungarian name, English name, code, key, modifiers]
  var GROUPS = [
    ['arrows', [['↑', 'Fel', 'Up', 'ArrowUp', 'ArrowUp'], ['←', 'Balra', 'Left', 'ArrowLeft', 'ArrowLeft'],
                ['↓', 'Le', 'Down', 'ArrowDown', 'ArrowDown'], ['→', 'Jobbra', 'Right', 'ArrowRight', 'ArrowRight']]],
    ['main', [['Enter', 'Enter: megnyitás, vissza', 'Enter: open, back', 'Enter', 'Enter'],
              ['Esc', 'Esc: vissza, kilépés', 'Esc: back, leave', 'Escape', 'Escape'],
              ['F1', 'F1: súgó', 'F1: help', 'F1', 'F1'],
              ['⇧Tab', 'Shift+Tab: gyors kilépés', 'Shift+Tab: quick exit', 'Tab', 'Tab', SHIFT]]],
    ['sound', [['+', 'Hangerő fel', 'Volume up', '', '+'], ['−', 'Hangerő le', 'Volume down', 'Minus', '-'],
               ['*', 'Erősítés fel', 'Amplification up', '', '*'], ['/', 'Erősítés le', 'Amplification down', '', '/']]],
    ['tunes', [1, 2, 3, 4, 5, 6, 7, 8, 9].map(function (n) {
      return [String(n), n + '. zene', 'Tune ' + n, 'Digit' + n, String(n)];
    })],
    ['letters', [['c', 'c: szövegszínek', 'c: text colours'], ['l', 'l: keretszín', 'l: bar colour'],
                 ['s', 's: színbeállítás', 's: colour screen'], ['t', 't: lapozóeffekt', 't: page wipe'],
                 ['o', 'o: óra', 'o: clock'], ['v', 'v: LED-ek', 'v: drive lights'],
                 ['w', 'w: lemezművelet', 'w: disk activity'], ['m', 'm: cikk mentése', 'm: save the article'],
                 ['b', 'b: beállítások mentése', 'b: save the settings'],
                 ['r', 'r: beállítások visszaolvasása', 'r: read the settings back']].map(function (k) {
      return [k[0], k[1], k[2], 'Key' + k[0].toUpperCase(), k[0]];
    })],
  ];

  function button(k) {
    var b = document.createElement('button');
    b.type = 'button';
    b.textContent = k[0];
    b.setAttribute('aria-label', k[1]);
    b.title = k[2];
    b.dataset.code = k[3];
    b.addEventListener('click', function () { press(k[3], k[4], k[5]); });
    return b;
  }

  function build() {
    var pad = document.createElement('div');
    pad.id = 'keypad';
    pad.setAttribute('role', 'group');
    pad.setAttribute('aria-label', 'A magazin billentyűi');
    GROUPS.forEach(function (g) {
      var group = pad.appendChild(document.createElement('div'));
      group.className = 'group ' + g[0];
      g[1].forEach(function (k) { group.appendChild(button(k)); });
    });
    // The code word of the restricted articles, typed where the magazine asks for it.
    var form = pad.appendChild(document.createElement('form'));
    form.className = 'code-word';
    var field = form.appendChild(document.createElement('input'));
    field.type = 'text';
    field.autocomplete = 'off';
    field.autocapitalize = 'none';
    field.spellcheck = false;
    field.setAttribute('aria-label', 'Kódszó vagy szöveg a magazinnak');
    field.title = 'Code word or text for the magazine';
    field.placeholder = 'kódszó';
    var send = form.appendChild(document.createElement('button'));
    send.type = 'submit';
    send.textContent = 'Beír';
    send.setAttribute('aria-label', 'Beírás, utána Enter');
    send.title = 'Type it, then Enter';
    form.addEventListener('submit', function (e) {
      e.preventDefault();
      Array.from(field.value).forEach(function (ch) { press('', ch); });
      press('Enter', 'Enter');
      field.value = '';
      field.blur();
    });
    // Keys typed into the field are the field's, not the magazine's.
    field.addEventListener('keydown', function (e) { e.stopPropagation(); });
    document.getElementById('bar').after(pad);
  }

  // A swipe over the picture: up for the next page, down for the one before, sideways for the
  // menu's pages.
  var start = null;
  canvas.addEventListener('touchstart', function (e) {
    if (e.touches.length === 1) start = {x: e.touches[0].clientX, y: e.touches[0].clientY};
  }, {passive: true});
  canvas.addEventListener('touchmove', function (e) { e.preventDefault(); }, {passive: false});
  canvas.addEventListener('touchend', function (e) {
    if (!start || e.changedTouches.length !== 1) return;
    var dx = e.changedTouches[0].clientX - start.x, dy = e.changedTouches[0].clientY - start.y;
    start = null;
    var least = Math.max(30, canvas.clientHeight / 8);
    if (Math.abs(dy) >= least && Math.abs(dy) > Math.abs(dx)) press(dy < 0 ? 'ArrowDown' : 'ArrowUp', '');
    else if (Math.abs(dx) >= least) press(dx < 0 ? 'ArrowRight' : 'ArrowLeft', '');
  });

  if (touchScreen) {
    document.documentElement.classList.add('touch');
    document.body.classList.add('touch');
    build();
  }
})();
