#pragma once
// The page wipe: a window blanked by two combs of vertical lines running outwards from the
// middle of the screen, seen as motion at the drawing pace. The page rendering blanks the
// article window with it, so it lives here for the screens above too.

#include "core/zv.h"

namespace zv {

// Blanks the current viewport (clipping on) in colour 0 with the two combs.
void PageWipe(Graphics& g);
// The page-wipe switch decides: the wipe when it is on, a plain clear when it is off.
void BlankViewport(Zv& zv);

}  // namespace zv
