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

// `blinkPhase` is true in the half second when blinking characters and the cursor are shown.
void RenderScreen(const Screen& screen, bool blinkPhase, RgbaImage& out);

}  // namespace zv
