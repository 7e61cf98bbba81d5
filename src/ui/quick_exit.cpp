/*
 * Closes graphics before the text screen is written, then ends by exception, unwinding its
 * callers.
 */
#include "ui/quick_exit.h"

#include "sound/effects.h"
#include "ui/closing_screen.h"

namespace zv {

void QuickExit(Zv& zv) {
  zv.m.gfx.closegraph();
  zv.m.console.textmode(Console::kC80);
  ShowClosingScreen(zv);
  ShutDownSound(zv);
  zv.m.delay(100);
  throw ProgramExit{0};
}

}  // namespace zv
