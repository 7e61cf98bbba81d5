#pragma once

#include "core/zv.h"

namespace zv {

// Shows the current item's text 20 lines a page until Enter or ESC, then the menu again.
void RunArticleViewer(Zv& zv);

}  // namespace zv
