// An exported article (cikk-N.zv) is CP437 with CR LF, as the magazine writes it; beside its
// download the page offers the same text as UTF-8 (cikk-N.txt), which today's editors open.
'use strict';

(function () {
  var page = Module.zvPage;
  // CP437's upper half. The magazine writes ő and ű as ô and û (0x93, 0x96); they are given
  // back as the letters meant.
  var HIGH = 'ÇüéâäàåçêëèïîìÄÅÉæÆőöòűùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧' +
             '╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0';

  page.utf8Text = function (bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i++) text += bytes[i] < 128 ? String.fromCharCode(bytes[i]) : HIGH[bytes[i] - 128];
    return text;
  };

  var offer = page.offerFile;
  page.utf8Exports = {};  // name -> the UTF-8 text offered
  page.offerFile = function (path, name, type) {
    offer(path, name, type);
    var exported = /^cikk-(\d+)\.zv$/i.exec(name);
    if (!exported) return;
    var textName = 'cikk-' + exported[1] + '.txt';
    var text = page.utf8Text(FS.readFile(path));
    page.utf8Exports[textName] = text;
    var link = document.getElementById('utf8-export') || document.createElement('a');
    link.id = 'utf8-export';
    if (link.href) URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([text], {type: 'text/plain;charset=utf-8'}));
    link.download = textName;
    link.textContent = textName + ' (UTF-8)';
    link.title = 'The saved article as UTF-8 text';
    document.getElementById('extras').appendChild(link);
  };
})();
