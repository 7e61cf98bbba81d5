#pragma once

#include "core/zv.h"

namespace zv {

// The main menu loop; returns when the reader presses ESC.
void RunMainMenu(Zv& zv);

}  // namespace zv
