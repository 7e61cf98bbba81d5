#pragma once
// The text side of the display adapter: 80x25 cells of character and attribute, the hardware
// cursor, and which of its two faces the adapter shows. The console writes here; the picture
// of the graphics modes is built on it (platform/video/screen.h).

#include <array>
#include <cstddef>
#include <cstdint>

namespace zv {

enum class DisplayMode { kText, kGraphics };

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;  // low nibble foreground, bits 4-6 background, bit 7 blink
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct TextScreen {
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  DisplayMode mode = DisplayMode::kText;
  std::array<Cell, kColumns * kRows> cells{};
  int cursorColumn = 0, cursorRow = 0;  // 0-based

  Cell& cell(int column, int row) { return cells[static_cast<std::size_t>(row) * kColumns + column]; }
  const Cell& cell(int column, int row) const { return cells[static_cast<std::size_t>(row) * kColumns + column]; }
};

}  // namespace zv
