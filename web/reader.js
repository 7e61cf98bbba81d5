// The magazine for those who do not see its canvas: a visually hidden text beside it that
// says what the screen shows (the program tells it, src/content/screen_text.cpp: the menu's
// page of titles and the one under the bar, the article's page, the help), read out by a
// screen reader as a polite live region. Only the lines that change are rewritten, so moving
// the bar is heard as the new title alone and turning a page as the new page.
'use strict';

(function () {
  var page = Module.zvPage;
  var canvas = document.getElementById('screen');
  canvas.setAttribute('role', 'img');
  canvas.setAttribute('aria-label', 'A Zendavor #1 képernyője; a szövege a kép után olvasható');
  canvas.setAttribute('aria-describedby', 'reader');

  var mirror = document.createElement('section');
  mirror.id = 'reader';
  mirror.className = 'hidden-text';
  mirror.setAttribute('aria-label', 'A képernyő szövege');
  mirror.setAttribute('aria-live', 'polite');
  mirror.setAttribute('aria-atomic', 'false');
  var heading = document.createElement('h2');
  var chosen = document.createElement('p');
  chosen.className = 'selected';
  var list = document.createElement('div');
  list.className = 'lines';
  mirror.append(heading, chosen, list);
  canvas.after(mirror);

  function put(element, text) { if (element.textContent !== text) element.textContent = text; }

  // The screen as the program last told it; the link to an article reads it too.
  page.screenNow = null;
  page.screenText = function (title, lines, selected) {
    page.screenNow = {heading: title, lines: lines, selected: selected};
    put(heading, title);
    put(chosen, selected >= 0 && selected < lines.length ? 'Kijelölve: ' + lines[selected] : '');
    while (list.children.length > lines.length) list.lastChild.remove();
    while (list.children.length < lines.length) list.appendChild(document.createElement('p')).className = 'line';
    for (var i = 0; i < lines.length; i++) {
      var line = list.children[i];
      put(line, lines[i]);
      if (i === selected) line.setAttribute('aria-current', 'true');
      else line.removeAttribute('aria-current');
    }
  };
})();
