/*
 * Switches to graphics and ends the run through FatalMessage if the driver reports an error.
 */
#include "core/graphics_mode.h"

#include "core/exits.h"
#include "platform/dos/cp437.h"

namespace zv {

void StartGraphics(Zv& zv) {
  int driver = zv.m.gfx.installuserdriver("SVGA256");
  int mode = 2;
  zv.m.gfx.initgraph(driver, mode, "");
  if (zv.m.gfx.graphresult() != 0) FatalMessage(zv, "Grafikus hiba."_cp);
}

}  // namespace zv
