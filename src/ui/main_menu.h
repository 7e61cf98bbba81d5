#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/zv.h"

namespace zv {

// The main menu loop: draws the page and the bar, then one pass per byte read until ESC.
void RunMainMenu(Zv& zv);

// Shift+Tab in the menu or the viewer: out of graphics, the closing screen, sound shut down,
// 100 ms, exit code 0. Does not return.
[[noreturn]] void QuickExit(Zv& zv);

// The page counter of the status line: the page's digits, "/" and the number of pages.
void DrawPageCounter(Zv& zv, int page, const std::string& pages);

// A byte matches a key row exactly, or after conversion to upper case.
enum class Match { kExact, kUpperCase };
constexpr bool Matches(std::uint8_t key, std::uint8_t row, Match match) {
  if (match == Match::kUpperCase && key >= 'a' && key <= 'z') key = static_cast<std::uint8_t>(key - 'a' + 'A');
  return key == row;
}

// The key bytes the two loops act on (the extended keys by their scan codes).
namespace key {
constexpr std::uint8_t kDown = 'P', kUp = 'H', kLeft = 'K', kRight = 'M', kShiftTab = 0x0F, kEnter = 13, kEsc = 27;
}  // namespace key

// One row of a loop's key table: the key, how it is matched and what it does. A row whose key
// is kEveryPass runs in every pass, wherever it stands in the table.
constexpr std::uint8_t kEveryPass = 0;
template <class Pass>
struct KeyRow {
  std::uint8_t key;
  Match match;
  void (*act)(Pass&);
};

// The rows after a pass's key has been read, in their order.
template <class Pass, std::size_t N>
void RunKeyRows(const std::array<KeyRow<Pass>, N>& rows, Pass& pass) {
  for (const KeyRow<Pass>& row : rows)
    if (row.key == kEveryPass || Matches(pass.key, row.key, row.match)) row.act(pass);
}

}  // namespace zv
