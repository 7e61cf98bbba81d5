#pragma once
// The catalogue, the magazine's table of contents, and the loading screen on which it is read
// out of the program file with its progress line.

#include <cstdint>
#include <string_view>

#include "core/zv.h"

namespace zv {

void ShowLoadingScreen(Zv& zv);
// Reads the catalogue out of the program file (zv.resources.programFilePath, the file the
// resources are copied from).
void LoadCatalogue(Zv& zv);
// Draws the next n + 1 columns of the progress line (the last one again next time).
void AdvanceProgress(Zv& zv, std::uint8_t n);

}  // namespace zv
