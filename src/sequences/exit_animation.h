#pragma once
// The goodbye after Esc in the menu, in graphics over the main screen: a flashing title, a
// television switched off (a frame, the picture collapsing to a line and a dot, the dot
// fading with the music), a white flash, reccs.wav and 210 stars flying out of the middle.

#include "core/zv.h"

namespace zv {

// Loads the exit sample and leaves it loaded; leaves the music volume below 2.
void RunExitAnimation(Zv& zv);

}  // namespace zv
