#pragma once
// The catalogue, the magazine's table of contents, and the loading screen on which it is read
// out of the program file with its progress line.

#include <cstdint>
#include <string_view>

#include "core/zv.h"

namespace zv {

void ShowLoadingScreen(Zv& zv);
void LoadCatalogue(Zv& zv, std::string_view fileName);
// Draws the next n + 1 columns of the progress line (the last one again next time).
void AdvanceProgress(Zv& zv, std::uint8_t n);

}  // namespace zv
