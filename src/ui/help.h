#pragma once
// F1 in the menu or the viewer: a page of key help in the main window until a key.

#include "core/zv.h"

namespace zv {

// Shows the page, takes one key (an extended key's scan code is left for the caller's next
// pass) and blanks the window again, which it leaves as the viewport.
void ShowHelp(Zv& zv);

}  // namespace zv
