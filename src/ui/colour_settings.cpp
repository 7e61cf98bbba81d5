#include "ui/colour_settings.h"

#include <array>
#include <string>
#include <string_view>

#include "content/page_wipe.h"
#include "core/screen_layout.h"
#include "gif/gif_picture.h"
#include "platform/dos/cp437.h"

namespace zv {
namespace {

constexpr int kStripLeft = 150;  // colour c stands at x 150 + c
constexpr int kStripTop = 200, kStripBottom = 210, kMarkerY = 195;
constexpr int kWrapMarkX = 405;  // where 255 stood, cleared once a colour is 0
constexpr std::string_view kBlock = "\xDB";

// One of the three colours: its marker letter, its line with the label (55 characters, eight
// blanks before and one after) and the keys that step it.
struct ColourRow {
  char marker;
  int y;
  std::string_view label;
  char up, down;  // '1' adds one, 'Q' (either case) takes one away, and so on
  std::uint8_t ReaderState::*colour;
};
constexpr std::array<ColourRow, 3> kRows = {{
    {'L', 20, "        Kijelölés színe.      Változtat: 1,Q  Színkód: "_cp, '1', 'Q', &ReaderState::frameColour},
    {'N', 30, "        Normál szöveg színe.  Változtat: 2,W  Színkód: "_cp, '2', 'W', &ReaderState::normalColour},
    {'K', 40, "        Kiemelt szöveg színe. Változtat: 3,E  Színkód: "_cp, '3', 'E', &ReaderState::highlightColour},
}};

void DrawMarker(Graphics& g, const ColourRow& row, int x, std::uint8_t colour) {
  g.setcolor(colour);
  g.outtextxy(x, kMarkerY, std::string(1, row.marker));
}

void DrawRow(Zv& zv, const ColourRow& row) {
  Graphics& g = zv.m.gfx;
  const std::uint8_t c = zv.state.*row.colour;
  DrawMarker(g, row, kStripLeft + c, c);
  g.setcolor(c);
  g.outtextxy(20, row.y, std::string(row.label) + std::to_string(c));
}

// A colour stepped: the marker erased at the new place and both its neighbours (whichever way
// it moved, the old one is gone), the line erased with its eraser and drawn again, and the
// other two markers drawn again in case they shared a column.
void Step(Zv& zv, std::size_t index, int by) {
  Graphics& g = zv.m.gfx;
  const ColourRow& row = kRows[index];
  std::uint8_t& c = zv.state.*row.colour;
  c = static_cast<std::uint8_t>(c + by);
  for (const int dx : {0, -1, 1}) DrawMarker(g, row, kStripLeft + c + dx, 0);
  g.setcolor(0);
  std::string eraser(row.label.substr(0, row.label.size() - 1));
  for (int i = 0; i < 5; ++i) eraser += kBlock;
  g.outtextxy(20, row.y, eraser);
  DrawRow(zv, row);
  for (std::size_t other = 0; other < kRows.size(); ++other) {
    if (other == index) continue;
    const ColourRow& o = kRows[other];
    const std::uint8_t oc = zv.state.*o.colour;
    DrawMarker(g, o, kStripLeft + oc, oc);
  }
}

}  // namespace

void RunColourSettings(Zv& zv) {
  Graphics& g = zv.m.gfx;
  UseArea(g, area::kMainWindow);
  BlankViewport(zv);

  // The colour screen's button over the status line while it is open.
  g.setviewport(0, 0, g.getmaxx(), g.getmaxy(), true);
  const ImageBlock saved = SaveBox(g, icon::kColours);
  auto picture = GifPicture::open(zv.m.files, g, zv.state.paletteStrip, "szin.gif", false, icon::kColours.x1,
                                        icon::kColours.y1, false);
  picture->draw();

  UseArea(g, area::kArticleWindow);
  for (int c = 1; c <= 255; ++c) {
    g.setcolor(static_cast<std::uint8_t>(c));
    g.line(kStripLeft + c, kStripTop, kStripLeft + c, kStripBottom);
  }
  for (const ColourRow& row : kRows) DrawRow(zv, row);

  const ReaderState& s = zv.state;
  for (;;) {
    if (s.frameColour == 0 || s.normalColour == 0 || s.highlightColour == 0) {
      g.setcolor(0);
      g.outtextxy(kWrapMarkX, kMarkerY, kBlock);
    }
    const std::uint8_t key = zv.m.keys.getch();
    for (std::size_t i = 0; i < kRows.size(); ++i) {
      if (UpperCase(key) == kRows[i].down) Step(zv, i, -1);
      if (key == kRows[i].up) Step(zv, i, +1);
    }
    if (UpperCase(key) == 'S') break;
  }

  picture.reset();
  UseArea(g, area::kWholeScreen);
  g.putimage(icon::kColours.x1, icon::kColours.y1, saved);
  UseArea(g, area::kColourScreenRest);
  g.clearviewport();
}

}  // namespace zv
