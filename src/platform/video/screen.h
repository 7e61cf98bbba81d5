#pragma once
// What the display shows: either the 80x25 text console or the 640x480 picture in 256 colours.
// The front ends draw it; the services below write into it.

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/dos/text_screen.h"

namespace zv {

struct Rgb6 {
  std::uint8_t r = 0, g = 0, b = 0;  // 0-63 each, as the DAC takes them
  friend bool operator==(const Rgb6&, const Rgb6&) = default;
};

struct Screen : TextScreen {
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  std::array<std::uint8_t, kWidth * kHeight> pixels{};
  std::array<Rgb6, 256> palette{};
  // Set by every write to the picture or the palette, cleared when the picture is shown: an
  // unchanged picture need not be shown again.
  bool changed = true;

  std::uint8_t& pixel(int x, int y) { return pixels[static_cast<std::size_t>(y) * kWidth + x]; }
  std::uint8_t pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y) * kWidth + x]; }
};

}  // namespace zv
