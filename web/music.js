// The reader's own music: a MOD, S3M or MTM file, chosen with the button or dropped on the
// page, goes into the reader's directory as music#6 ... music#9 with its extension, where the
// magazine's keys 6-9 find it as on the desktop (the magazine asks for the format there). A
// file the magazine could not play is refused beforehand with the magazine's own line.
'use strict';

(function () {
  var page = Module.zvPage;
  var readerDir = '/zv';
  var FORMATS = /\.(mod|s3m|mtm)$/i;
  // The Hungarian suffix of each key's number: "a 6-os billentyű".
  var SUFFIX = {6: '6-os', 7: '7-es', 8: '8-as', 9: '9-es'};

  var extras = document.getElementById('extras');
  var notice = document.getElementById('notice');
  function say(text) {
    notice.textContent = text;
    notice.hidden = !text;
  }

  var chooser = document.createElement('input');
  chooser.type = 'file';
  chooser.accept = '.mod,.s3m,.mtm';
  chooser.hidden = true;
  chooser.id = 'music-file';
  var open = document.createElement('button');
  open.type = 'button';
  open.id = 'music';
  open.textContent = 'Saját zene';
  open.title = 'Your own music (MOD, S3M, MTM) for the keys 6-9';
  extras.prepend(open, chooser);

  // Which key: 6 to 9, or none.
  var dialog = document.createElement('dialog');
  dialog.id = 'music-dialog';
  dialog.setAttribute('aria-labelledby', 'music-question');
  var question = dialog.appendChild(document.createElement('p'));
  question.id = 'music-question';
  var answer = null;
  [6, 7, 8, 9].forEach(function (n) {
    var b = dialog.appendChild(document.createElement('button'));
    b.type = 'button';
    b.textContent = String(n);
    b.dataset.slot = String(n);
    b.title = 'Key ' + n;
    b.addEventListener('click', function () { dialog.close(); if (answer) answer(n); });
  });
  var cancel = dialog.appendChild(document.createElement('button'));
  cancel.type = 'button';
  cancel.textContent = 'Mégse';
  cancel.title = 'Cancel';
  cancel.addEventListener('click', function () { dialog.close(); });
  dialog.addEventListener('close', function () {
    answer = null;
    document.getElementById('screen').focus({preventScroll: true});
  });
  // Its keys are its own, not the magazine's.
  dialog.addEventListener('keydown', function (e) { e.stopPropagation(); });
  document.body.appendChild(dialog);

  function ready() {
    return window.FS && FS.analyzePath(readerDir).exists && Module.calledRun && page.exitCode === undefined;
  }

  // The program says whether it would play the file, by its kit's own rules (the players'
  // signatures, at most 16 channels) and in its own words; the file waits under a name no key
  // plays meanwhile, so the track it is meant for is replaced only by music that plays.
  var WAITING = 'zvmusic.tmp';  // the name src/app/web_main.cpp looks at
  function problemOf(bytes) {
    FS.writeFile(readerDir + '/' + WAITING, bytes);
    try {
      // Straight, not through ccall: while the program sleeps, ccall would wait for it.
      return Module.UTF8ToString(Module._zv_music_problem());
    } finally {
      FS.unlink(readerDir + '/' + WAITING);
    }
  }

  // Another file of the same name in another case is the same file to the magazine: it goes.
  function replace(name, bytes) {
    FS.readdir(readerDir).forEach(function (other) {
      if (other.toLowerCase() === name) FS.unlink(readerDir + '/' + other);
    });
    FS.writeFile(readerDir + '/' + name, bytes);
    page.save();
  }

  function take(file) {
    if (!file) return;
    if (!ready()) { say('Várj, amíg a magazin elindul, aztán add meg újra: ' + file.name); return; }
    var format = FORMATS.exec(file.name);
    if (!format) {
      say('A saját zene MOD, S3M vagy MTM fájl lehet (.mod, .s3m, .mtm); ez nem az: ' + file.name);
      return;
    }
    file.arrayBuffer().then(function (buffer) {
      var problem = problemOf(new Uint8Array(buffer));
      if (problem) {
        say(file.name + ': a magazin ezt nem tudná lejátszani (' + problem + '). Nem került a zenék közé.');
        return;
      }
      question.textContent = file.name + ': melyik billentyűre kerüljön?';
      answer = function (n) {
        var name = 'music#' + n + '.' + format[1].toLowerCase();
        try {
          replace(name, new Uint8Array(buffer));
        } catch (error) {
          say('A zenét nem sikerült elmenteni (' + name + '): ' + error);
          return;
        }
        say(file.name + ' → ' + name + '. A ' + SUFFIX[n] + ' billentyűre a magazin megkérdezi a formátumot: ' +
            format[1].toUpperCase() + '.');
      };
      dialog.showModal();
    }, function (error) { say('A fájlt nem sikerült beolvasni: ' + file.name + ' (' + error + ')'); });
  }

  open.addEventListener('click', function () { chooser.click(); });
  chooser.addEventListener('change', function () { take(chooser.files[0]); chooser.value = ''; });
  document.addEventListener('dragover', function (e) {
    if (!e.dataTransfer || Array.from(e.dataTransfer.types).indexOf('Files') < 0) return;
    e.preventDefault();
    document.body.classList.add('dropping');
  });
  document.addEventListener('dragleave', function () { document.body.classList.remove('dropping'); });
  document.addEventListener('drop', function (e) {
    if (!e.dataTransfer || !e.dataTransfer.files.length) return;
    e.preventDefault();
    document.body.classList.remove('dropping');
    take(e.dataTransfer.files[0]);
  });
  page.takeMusic = take;
})();
