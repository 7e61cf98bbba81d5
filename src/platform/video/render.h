#pragma once
// Turns the screen into true-colour pixels: the picture through its palette, or the text
// screen drawn cell by cell with the 8x16 font, as a VGA card would put it on the monitor.

#include <cstdint>
#include <vector>

#include "platform/video/screen.h"

namespace zv {

struct RgbaImage {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB
};

constexpr int kTextPixelWidth = Screen::kColumns * 8;   // 640
constexpr int kTextPixelHeight = Screen::kRows * 16;    // 400

// A palette entry's 6-bit components as the monitor shows them, 0xFFRRGGBB.
std::uint32_t DacColour(const Rgb6& colour);

// `blinkPhase` is true in the half second when blinking characters and the cursor are shown.
void RenderScreen(const Screen& screen, bool blinkPhase, RgbaImage& out);
// One cell of the text screen into `out`, which holds the whole text screen (640x400).
void RenderTextCell(const Screen& screen, bool blinkPhase, int column, int row, RgbaImage& out);
// Rows [first, last) of the 640x480 picture through its palette; `out` becomes 640x480 and
// keeps its other rows.
void RenderPictureRows(const Screen& screen, int first, int last, RgbaImage& out);

}  // namespace zv
