/*
 * Converts a Screen into 32-bit pixels, choosing by its display mode between the palette picture
 * and the text cells. RenderScreen redraws everything, while RenderTextCell and RenderPictureRows
 * can also be called alone to refresh a part of an image that is kept between calls.
 */
#include "platform/video/render.h"

#include <array>

#include "platform/video/bitmap_font.h"

namespace zv {
namespace {

constexpr std::uint32_t Rgb(int r, int g, int b) {
  return 0xFF000000u | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
         static_cast<std::uint32_t>(b);
}

// Indexed by the colour bits of a text attribute. Entry 6 has its green halved to 85, which makes
// it brown instead of dark yellow.
constexpr std::array<std::uint32_t, 16> kTextColours = {
    Rgb(0, 0, 0),       Rgb(0, 0, 170),    Rgb(0, 170, 0),    Rgb(0, 170, 170),
    Rgb(170, 0, 0),     Rgb(170, 0, 170),  Rgb(170, 85, 0),   Rgb(170, 170, 170),
    Rgb(85, 85, 85),    Rgb(85, 85, 255),  Rgb(85, 255, 85),  Rgb(85, 255, 255),
    Rgb(255, 85, 85),   Rgb(255, 85, 255), Rgb(255, 255, 85), Rgb(255, 255, 255)};

void RenderText(const Screen& s, bool blinkPhase, RgbaImage& out) {
  out.width = kTextPixelWidth, out.height = kTextPixelHeight;
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
  for (int row = 0; row < Screen::kRows; ++row)
    for (int col = 0; col < Screen::kColumns; ++col) RenderTextCell(s, blinkPhase, col, row, out);
}

}  // namespace

// Does not size the image, so out must already be 640x400, as RenderText makes it.
void RenderTextCell(const Screen& s, bool blinkPhase, int col, int row, RgbaImage& out) {
  const Cell& c = s.cell(col, row);
  // Bit 7 means blinking, which leaves three bits for the background: attribute 0x1E is colour 14
  // on colour 1.
  const std::uint32_t fg = kTextColours[c.attr & 0x0F], bg = kTextColours[(c.attr >> 4) & 0x07];
  const bool hidden = (c.attr & 0x80) && !blinkPhase;
  const bool cursor = blinkPhase && row == s.cursorRow && col == s.cursorColumn;
  const auto& glyph = kFont8x16[c.ch];
  for (int y = 0; y < 16; ++y) {
    std::uint32_t* line = &out.pixels[static_cast<std::size_t>(row * 16 + y) * out.width + col * 8];
    // The cursor is the bottom two lines of the cell in the foreground colour, drawn over the
    // glyph.
    const bool cursorLine = cursor && y >= 14;
    for (int x = 0; x < 8; ++x) {
      const bool on = cursorLine || (!hidden && (glyph[y] & (0x80 >> x)));
      line[x] = on ? fg : bg;
    }
  }
}

std::uint32_t DacColour(const Rgb6& c) {
  // Repeating the top two bits at the bottom stretches the range fully: 63 becomes 252 + 3 = 255,
  // 32 becomes 130, and 0 stays 0.
  const auto up = [](int v) { return (v << 2) | (v >> 4); };
  return Rgb(up(c.r), up(c.g), up(c.b));
}

void RenderPictureRows(const Screen& s, int first, int last, RgbaImage& out) {
  out.width = Screen::kWidth, out.height = Screen::kHeight;
  // Resizing does not clear old pixels. After a 640x400 text image, rows outside the range still
  // hold text, so the first call then needs all 480 rows.
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
  std::array<std::uint32_t, 256> lut;
  for (int i = 0; i < 256; ++i) lut[i] = DacColour(s.palette[i]);
  const std::size_t from = static_cast<std::size_t>(first) * Screen::kWidth, to = static_cast<std::size_t>(last) * Screen::kWidth;
  for (std::size_t i = from; i < to; ++i) out.pixels[i] = lut[s.pixels[i]];
}

void RenderScreen(const Screen& screen, bool blinkPhase, RgbaImage& out) {
  if (screen.mode == DisplayMode::kGraphics) {
    RenderPictureRows(screen, 0, Screen::kHeight, out);
  } else {
    RenderText(screen, blinkPhase, out);
  }
}

}  // namespace zv
