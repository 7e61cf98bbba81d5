#pragma once
// Shift+Tab in the menu or the viewer, and the window closed there: the reader's quick way out.

#include "core/zv.h"

namespace zv {

// Out of graphics into 80x25 text, the closing screen, the sound shut down, 100 ms, exit code
// 0; no animation. The closing screen stays on the console.
[[noreturn]] void QuickExit(Zv& zv);

}  // namespace zv
