#pragma once
// The sound kit's setup dialog on the 80x25 text console, as a first run shows it.

#include "core/zv.h"

namespace zv {

// Asks for the sound card and what the chosen device needs, writing the answers into the
// kit's settings. 1 when the last question has been answered, 0 when Esc cancelled.
int RunSoundSetup(Zv& zv);

}  // namespace zv
