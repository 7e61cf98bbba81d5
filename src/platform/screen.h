#pragma once
// What the display shows: either the 80x25 text console or the 640x480 picture in 256 colours.
// The front ends draw it; the services below write into it.

#include <array>
#include <cstdint>

namespace zv {

struct Rgb6 {
  std::uint8_t r = 0, g = 0, b = 0;  // 0-63 each, as the DAC takes them
  friend bool operator==(const Rgb6&, const Rgb6&) = default;
};

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;  // low nibble foreground, bits 4-6 background, bit 7 blink
  friend bool operator==(const Cell&, const Cell&) = default;
};

enum class DisplayMode { kText, kGraphics };

struct Screen {
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  DisplayMode mode = DisplayMode::kText;
  std::array<std::uint8_t, kWidth * kHeight> pixels{};
  std::array<Rgb6, 256> palette{};
  std::array<Cell, kColumns * kRows> cells{};
  int cursorColumn = 0, cursorRow = 0;  // 0-based

  std::uint8_t& pixel(int x, int y) { return pixels[static_cast<std::size_t>(y) * kWidth + x]; }
  std::uint8_t pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y) * kWidth + x]; }
  Cell& cell(int column, int row) { return cells[static_cast<std::size_t>(row) * kColumns + column]; }
  const Cell& cell(int column, int row) const { return cells[static_cast<std::size_t>(row) * kColumns + column]; }
};

}  // namespace zv
