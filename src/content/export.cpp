#include "content/export.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "content/article_store.h"
#include "content/markup.h"
#include "core/screen_layout.h"
#include "gif/show_picture.h"
#include "platform/dos/cp437.h"

namespace zv {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The line as plain text: the highlight switches go, and every picture marker with its
// argument, read as the page drawing reads it. Colour markers stay as they are written.
std::string PlainLine(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  std::string argument;
  for (std::size_t i = 0; i < line.size();) {
    const auto b = static_cast<std::uint8_t>(line[i]);
    if (b == markup::kHighlight || b == markup::kBase) {
      ++i;
    } else if (b == markup::kPicture) {
      i = markup::ReadArgument(line, i + 1, line.size(), argument);
    } else {
      out.push_back(line[i++]);
    }
  }
  return out;
}

std::string ExportText(const Zv& zv, int item) {
  const std::string rule(71, '\xCD');
  const std::string_view header[] = {
      rule,
      "Zendavor #1 (C) 1997 Blorvik. Minden jog fenntartva!",
      "Cikknév  : "_cp,
      "Cikkszám : "_cp,
      "",
      "Ezen file további felhasznásához a szerkesztők engedélye szükséges!"_cp,
      "Ha a cikk tartalmához valami hozzáfűznivalód van, csak külön file-ban"_cp,
      "tedd meg!",
      rule,
      "",
  };
  const std::string number = std::to_string(item);
  std::string text;
  for (std::size_t h = 0; h < std::size(header); ++h) {
    text += header[h];
    if (h == 2) text += zv.catalogue.titles[item];
    if (h == 3) text += number;
    text += kLineEnd;
  }
  for (int n = 1; n <= zv.lines.count; ++n) {
    text += PlainLine(zv.lines.lines[n]);
    text += kLineEnd;
  }
  return text;
}

}  // namespace

void ExportArticle(Zv& zv) {
  const int item = zv.state.currentItem;
  if (zv.catalogue.kinds[item] == ItemKind::kPicture) return;
  Graphics& g = zv.m.gfx;
  UseArea(g, area::kWholeScreen);
  const ImageBlock icon = SaveBox(g, icon::kExport);
  ShowPicture(zv, "ment.gif", false, icon::kExport.x1, icon::kExport.y1, false);

  LoadArticle(zv);
  const std::string text = ExportText(zv, item);
  // All at once through a temporary file: a write that fails leaves the older copy whole.
  const std::string name = "cikk-" + std::to_string(item) + ".zv";
  zv.m.files.ReplaceWhole(name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  // The magazine's only sign of it is the icon's moment: the terminal says where it went.
  zv.m.Diagnose(std::string(kProgramFileName) + ": article " + std::to_string(item) + " saved as " +
                zv.m.files.ShownPath(name));

  UseArea(g, area::kWholeScreen);
  g.putimage(icon::kExport.x1, icon::kExport.y1, icon);
  UseArea(g, area::kMainWindow);
}

}  // namespace zv
