#pragma once
// The catalogue, the magazine's table of contents (119 entries of title, kind and number), and
// the loading screen on which it is read out of the program file with its progress line.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

struct Zv;

struct Catalogue {
  static constexpr int kEntries = 119;
  // Indexed by the catalogue number 1-119; 0 is unused.
  std::array<std::string, kEntries + 1> titles;  // the 44-byte field, trailing blanks and all
  std::array<char, kEntries + 1> kinds{};        // 'C', 'B', 'P', 'R', or any other letter
  std::array<std::int16_t, kEntries + 1> numbers{};
};

void ShowLoadingScreen(Zv& zv);
void LoadCatalogue(Zv& zv, std::string_view fileName);
// Draws the next n + 1 columns of the progress line (the last one again next time).
void AdvanceProgress(Zv& zv, std::uint8_t n);

}  // namespace zv
