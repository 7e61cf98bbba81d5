// Links to an article: index.html?cikk=N (or #cikk-N) starts the magazine with item N under
// the menu's bar, on its page (the program's --item N); other arguments stay, so ?cikk=N&-n
// also skips the intro. The button makes the link for the item under the bar, or the article
// open, from the screen's text (reader.js).
'use strict';

(function () {
  var page = Module.zvPage;
  var ITEMS = 119;
  var notice = document.getElementById('notice');
  function say(text) {
    notice.textContent = text;
    notice.hidden = !text;
  }

  function itemNumber(text) {
    return /^\d{1,3}$/.test(text) && +text >= 1 && +text <= ITEMS ? +text : 0;
  }

  // The program's arguments from the address.
  var args = [], item = 0, bad = null;
  location.search.slice(1).split('&').filter(Boolean).map(decodeURIComponent).forEach(function (a) {
    var asked = /^cikk=(.*)$/.exec(a);
    if (!asked) args.push(a);
    else if (!(item = itemNumber(asked[1]))) bad = asked[1];
  });
  var fromHash = /^#cikk-(.*)$/.exec(location.hash);
  if (fromHash && !item) {
    if (!(item = itemNumber(fromHash[1]))) bad = fromHash[1];
  }
  if (item) args = ['--item', String(item)].concat(args);
  else if (bad !== null) say('A link cikkszáma 1 és ' + ITEMS + ' között lehet, nem „' + bad + '”: a magazin az elejéről indul.');
  // In place: page.js passes this same list at every start of the program.
  Module.arguments.splice.apply(Module.arguments, [0, Module.arguments.length].concat(args));

  // The item the screen is about: on the menu the title under the bar, in an article its own.
  var lastItem = item || 1;
  function currentItem() {
    var now = page.screenNow;
    if (now) {
      var from = now.selected >= 0 ? now.lines[now.selected] : now.heading;
      var number = /^(\d+)\. /.exec(from || '');
      if (number) lastItem = +number[1];
    }
    return lastItem;
  }

  var link = document.createElement('a');
  link.id = 'article-link';
  var make = document.createElement('button');
  make.type = 'button';
  make.id = 'link';
  make.textContent = 'Cikk linkje';
  make.title = 'Link to this article';
  make.addEventListener('click', function () {
    var n = currentItem();
    var rest = args.filter(function (a, i) { return a !== '--item' && args[i - 1] !== '--item'; });
    var url = location.origin + location.pathname + '?cikk=' + n + rest.map(function (a) {
      return '&' + encodeURIComponent(a);
    }).join('');
    link.href = url;
    link.textContent = url;
    var copied = navigator.clipboard && window.isSecureContext ? navigator.clipboard.writeText(url) : Promise.reject();
    var show = function (text) {
      say(text + ' ');
      notice.appendChild(link);
    };
    copied.then(function () { show('A ' + n + '. cikk linkje a vágólapon:'); },
                function () { show('A ' + n + '. cikk linkje:'); });
  });
  document.getElementById('extras').appendChild(make);
})();
