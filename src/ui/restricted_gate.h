#pragma once
// The restricted articles' DANGER screen: a mock warning, a yes answer and the code word. Given
// both, GOD mode is on for the rest of the run.

#include "core/zv.h"

namespace zv {

// Returns to the menu's Enter handling whatever the answers; with the code word given the GOD
// mode flag is on and the main window is the viewport, otherwise the menu page is drawn again.
void RestrictedArticleGate(Zv& zv);

}  // namespace zv
