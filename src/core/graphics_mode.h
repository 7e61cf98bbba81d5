#pragma once
// Graphics mode 2 of the 256-colour driver, 640x480, as the intro and the main phase enter it.

#include "core/zv.h"

namespace zv {

// "Grafikus hiba." and the end of the run when the driver does not start.
void StartGraphics(Zv& zv);

}  // namespace zv
