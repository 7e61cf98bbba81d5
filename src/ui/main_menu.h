#pragma once

#include <cstdint>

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

}  // namespace zv
