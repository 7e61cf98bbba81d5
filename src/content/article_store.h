#pragma once
// The article store (container entry 3): the texts of every entry but the pictures, one after
// the other in catalogue order, read into the line buffer one article at a time.

#include <string_view>

#include "core/zv.h"

namespace zv {

// Reads the current item's text out of the program file (zv.resources.programFilePath) into
// the line buffer.
void LoadArticle(Zv& zv);

}  // namespace zv
