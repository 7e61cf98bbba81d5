#include "chrome.h"

#include <algorithm>

#include "palette.h"
#include "pictures.h"

namespace zv::art {
namespace {

const Ramp kMetal = ramp::kGrey;

// Black rim, a two-step bevel and a face shaded from top to bottom.
void Tile(Canvas& c, int x, int y, int w, int h, bool pressed) {
  const int x2 = x + w - 1, y2 = y + h - 1;
  c.Frame(x, y, x2, y2, ega::kBlack);
  for (int row = y + 3; row <= y2 - 3; ++row) {
    const int shade = pressed ? 6 - (row - y) / 6 : 10 - (row - y) / 5;
    c.Line(x + 3, row, x2 - 3, row, kMetal[shade]);
  }
  c.Bevel(x + 1, y + 1, x2 - 1, y2 - 1, kMetal[14], kMetal[3], pressed);
  c.Bevel(x + 2, y + 2, x2 - 2, y2 - 2, kMetal[12], kMetal[5], pressed);
}

// The arrow as a triangle of 6 columns and 12 rows in the middle of the tile.
std::vector<Point> ArrowPixels(Arrow arrow) {
  std::vector<Point> px;
  for (int along = 0; along <= 5; ++along) {
    // The triangle widens by one pixel on each side per step.
    for (int across = -along; across <= along + 1; ++across) {
      const int a = 4 + along, b = 8 + across;  // tip 6 pixels in, centred on rows 8 and 9
      switch (arrow) {
        case Arrow::kLeft: px.push_back({2 + a, b}); break;
        case Arrow::kRight: px.push_back({15 - a, b}); break;
        case Arrow::kUp: px.push_back({b, 2 + a}); break;
        case Arrow::kDown: px.push_back({b, 15 - a}); break;
      }
    }
  }
  return px;
}

}  // namespace

void ArrowButton(Canvas& c, int x, int y, Arrow arrow, bool pressed) {
  Tile(c, x, y, kButtonSize, kButtonSize, pressed);
  const int shift = pressed ? 1 : 0;
  const auto px = ArrowPixels(arrow);
  Mask m = c.NewMask();
  for (const Point p : px) m.set(x + p.x + shift, y + p.y + shift);
  // Engraved at rest, glowing when pressed. The light lip lies along the triangle's base:
  // below and right of an up arrow, and above a down arrow, the up arrow turned over; under
  // a down arrow's right-hand slope it would run up the side and read as a tick.
  const int lipY = arrow == Arrow::kDown ? -1 : 1;
  if (!pressed) c.Paint(m.Shifted(1, lipY).Minus(m), kMetal[14]);
  c.Paint(m, pressed ? ega::kLightCyan : kMetal[3]);
  if (pressed) c.Paint(m.Minus(m.Shifted(1, 1)).Minus(m.Shifted(-1, 0)).Minus(m.Shifted(0, -1)), ega::kWhite);
}

void ColourIcon(Canvas& c, int x, int y, bool active) {
  Tile(c, x, y, kIconWidth, kIconHeight, active);
  constexpr std::uint8_t kDim[6] = {ega::kRed, ega::kBrown, ega::kGreen, ega::kCyan, ega::kBlue, ega::kMagenta};
  constexpr std::uint8_t kLit[6] = {ega::kLightRed,  ega::kYellow,    ega::kLightGreen,
                                    ega::kLightCyan, ega::kLightBlue, ega::kLightMagenta};
  const int shift = active ? 1 : 0;
  for (int i = 0; i < 6; ++i) {
    const int px = x + 5 + i * 6 + shift, py = y + 5 + shift;
    c.Fill(px, py, px + 4, py + 7, active ? kLit[i] : kDim[i]);
    c.Line(px, py, px + 4, py, active ? ega::kWhite : kMetal[12]);  // the pot's rim catching the light
    c.Line(px + 1, py + 8, px + 4, py + 8, kMetal[3]);                 // and its shadow
  }
}

void SaveIcon(Canvas& c, int x, int y, bool active) {
  Tile(c, x, y, kIconWidth, kIconHeight, active);
  const int s = active ? 1 : 0;
  const int ox = x + s, oy = y + s;
  // The page, its corner folded.
  c.Fill(ox + 5, oy + 4, ox + 13, oy + 14, active ? ega::kWhite : kMetal[13]);
  c.Line(ox + 11, oy + 4, ox + 13, oy + 6, kMetal[8]);
  for (int row = oy + 7; row <= oy + 12; row += 2) c.Line(ox + 7, row, ox + 11, row, kMetal[6]);
  // The arrow into the disk.
  const std::uint8_t arrow = active ? ega::kYellow : kMetal[4];
  c.Fill(ox + 16, oy + 8, ox + 21, oy + 10, arrow);
  for (int i = 0; i < 4; ++i) c.Line(ox + 22 + i, oy + 6 + i, ox + 22 + i, oy + 12 - i, arrow);
  // The floppy: body, shutter, label.
  const int fx = ox + 28, fy = oy + 3;
  c.Fill(fx, fy, fx + 12, fy + 12, active ? ega::kBlue : kMetal[4]);
  c.Fill(fx + 3, fy, fx + 9, fy + 4, kMetal[12]);
  c.Fill(fx + 7, fy + 1, fx + 8, fy + 3, kMetal[4]);
  c.Fill(fx + 2, fy + 7, fx + 10, fy + 12, active ? ega::kYellow : kMetal[10]);
  c.Line(fx + 3, fy + 9, fx + 9, fy + 9, active ? ega::kRed : kMetal[6]);
}

void DrawBalra(Canvas& c) { ArrowButton(c, 0, 0, Arrow::kLeft, true); }
void DrawJobbra(Canvas& c) { ArrowButton(c, 0, 0, Arrow::kRight, true); }
void DrawFel(Canvas& c) { ArrowButton(c, 0, 0, Arrow::kUp, false); }
void DrawFelIns(Canvas& c) { ArrowButton(c, 0, 0, Arrow::kUp, true); }
void DrawLe(Canvas& c) { ArrowButton(c, 0, 0, Arrow::kDown, false); }
void DrawLeIns(Canvas& c) { ArrowButton(c, 0, 0, Arrow::kDown, true); }
void DrawSzin(Canvas& c) { ColourIcon(c, 0, 0, true); }
void DrawMent(Canvas& c) { SaveIcon(c, 0, 0, true); }

}  // namespace zv::art
