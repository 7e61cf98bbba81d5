#pragma once
// How every picture of the magazine reaches the screen: opened, drawn and disposed in one go.

#include <string_view>

#include "core/zv.h"
#include "gif/gif_picture.h"

namespace zv {

// Draws the picture with its top-left pixel at (x, y) of the current viewport and gives the
// decoder's status, which the magazine itself never looks at: a faulty file draws whatever
// its decoding yields.
GifStatus ShowPicture(Zv& zv, std::string_view name, bool applyPalette, int x, int y, bool darkenFirst);

}  // namespace zv
