#include "content/page_render.h"

#include <array>
#include <string>
#include <string_view>

#include "content/markup.h"
#include "content/number.h"
#include "content/page_wipe.h"
#include "core/screen_layout.h"
#include "core/zv.h"
#include "gif/show_picture.h"

namespace zv {
namespace {

// Rows in the order they are drawn: the menu from the outside rows in, the article page the
// odd rows down and then the even rows up.
constexpr std::array<int, 20> kMenuRowOrder = {0, 19, 1, 18, 2, 17, 3, 16, 4, 15, 5, 14, 6, 13, 7, 12, 8, 11, 9, 10};
constexpr std::array<int, 20> kArticleRowOrder = {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 18, 16, 14, 12, 10, 8, 6, 4, 2, 0};

// Which markup a place acts on. The places that do not act on a marker draw it as a character.
struct Place {
  bool colourMarkers;   // 0xAE
  bool pictureMarkers;  // 0xAF
  bool wholeText;       // titles leave their last byte undrawn, article lines do not
};
constexpr Place kMenuTitle{true, false, false};
constexpr Place kBarTitle{false, false, false};
constexpr Place kArticleLine{true, true, true};

bool IsMarkedUp(std::string_view text, const Place& place) {
  for (const char ch : text) {
    const auto b = static_cast<std::uint8_t>(ch);
    if (b == markup::kHighlight || b == markup::kBase) return true;
    if ((b == markup::kColour && place.colourMarkers) || (b == markup::kPicture && place.pictureMarkers)) return true;
  }
  return false;
}

// Draws a text at (x, y): in one piece when it holds no markup its place honours, otherwise
// byte by byte from the pen, the markup switching colours and placing pictures.
void DrawText(Zv& zv, std::string_view text, int x, int y, const Place& place, std::uint8_t baseColour) {
  Graphics& g = zv.m.gfx;
  if (!IsMarkedUp(text, place)) {
    g.outtextxy(x, y, text);
    return;
  }
  g.moveto(x, y);
  const std::size_t end = place.wholeText || text.empty() ? text.size() : text.size() - 1;
  std::string argument;
  for (std::size_t i = 0; i < end;) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    if (b == markup::kHighlight) {
      g.setcolor(zv.state.highlightColour), ++i;
    } else if (b == markup::kBase) {
      g.setcolor(baseColour), ++i;
    } else if (b == markup::kColour && place.colourMarkers) {
      i = markup::ReadArgument(text, i + 1, end, argument);
      if (const auto colour = ConvertNumber(argument)) g.setcolor(static_cast<std::uint8_t>(*colour & 0xFF));
    } else if (b == markup::kPicture && place.pictureMarkers) {
      i = markup::ReadArgument(text, i + 1, end, argument);
      // The picture hangs from the bottom of the row at the pen; the pen stays where it is.
      ShowPicture(zv, argument, false, g.getx(), g.gety(), false);
    } else {
      g.outtext(text.substr(i, 1)), ++i;
    }
  }
}

// A neighbour of the selected title, redrawn as the bar moves: plain titles first in black one
// pixel up and to the left, which wipes the selected title's colour-46 copy.
void DrawNeighbour(Zv& zv, int item, int y) {
  Graphics& g = zv.m.gfx;
  const std::string& title = zv.catalogue.titles[item];
  g.setcolor(zv.state.normalColour);
  if (IsMarkedUp(title, kBarTitle)) {
    DrawText(zv, title, 10, y, kBarTitle, zv.state.normalColour);
    return;
  }
  g.setcolor(0);
  g.outtextxy(9, y - 1, title);
  g.setcolor(zv.state.normalColour);
  g.outtextxy(10, y, title);
}

}  // namespace

void DrawMenuPage(Zv& zv) {
  Graphics& g = zv.m.gfx;
  UseArea(g, area::kMenuList);
  g.clearviewport();
  for (const int r : kMenuRowOrder) {
    const int n = zv.state.firstItem + r;
    g.setcolor(zv.state.normalColour);
    if (n > Catalogue::kEntries) continue;
    DrawText(zv, zv.catalogue.titles[n], 10, 10 * r + 10, kMenuTitle, zv.state.normalColour);
  }
}

void DrawSelectionBar(Zv& zv, std::uint8_t colour) {
  Graphics& g = zv.m.gfx;
  const ReaderState& s = zv.state;
  const int y = s.barOffset, c = s.currentItem;
  UseArea(g, area::kMenuList);
  g.setcolor(colour);
  g.rectangle(1, y, s.barInset + 350, y + 10);
  if (c % 20 != 1) DrawNeighbour(zv, c - 1, y);
  if (c % 20 != 0 && c + 1 <= Catalogue::kEntries) DrawNeighbour(zv, c + 1, y + 20);

  const std::string& title = zv.catalogue.titles[c];
  g.setcolor(s.frameColour);
  if (IsMarkedUp(title, kBarTitle)) {
    DrawText(zv, title, 10, y + 10, kBarTitle, s.frameColour);
  } else {
    g.outtextxy(10, y + 10, title);
    g.setcolor(46);
    g.outtextxy(9, y + 9, title);
  }

  UseArea(g, area::kItemNumberField);
  g.clearviewport();
  g.setcolor(15);
  g.outtextxy(10, 11, std::to_string(c) + ".");
  UseArea(g, area::kTitleField);
  g.clearviewport();
  DrawText(zv, title, 3, 11, kBarTitle, 15);
  UseArea(g, area::kMainWindow);
  g.setcolor(s.normalColour);
}

void DrawArticlePage(Zv& zv) {
  Graphics& g = zv.m.gfx;
  UseArea(g, area::kArticleWindow);
  BlankViewport(zv);
  for (const int r : kArticleRowOrder) {
    const int n = zv.state.firstLine + r;
    g.setcolor(zv.state.normalColour);
    if (n > LineBuffer::kLines) continue;
    DrawText(zv, zv.lines.lines[n], 0, 10 * r + 10, kArticleLine, zv.state.normalColour);
  }
}

void DrawPageCounter(Zv& zv, int page, const std::string& pages) {
  Graphics& g = zv.m.gfx;
  UseArea(g, area::kPageCounterField);
  g.clearviewport();
  g.setcolor(zv.state.normalColour);
  g.outtextxy(10, 11, std::to_string(page) + "/" + pages);
}

}  // namespace zv
