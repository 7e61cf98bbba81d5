#pragma once
// Key S in the menu or the viewer: the three user colours set one step at a time over a strip
// of the palette colours 1-255, until S again.

#include "core/zv.h"

namespace zv {

// Changes the frame, normal text and highlight colours at once (saving them is key B's job);
// leaves (19,104)-(620,352) as the viewport, cleared, for the caller to redraw its page.
void RunColourSettings(Zv& zv);

}  // namespace zv
