#include "ui/main_menu.h"

namespace zv {

void RunMainMenu(Zv& zv) {
  // One pass per byte read. The key table grows with the screens the menu opens; so far the
  // only key with an action of its own is ESC, which leaves the menu.
  for (;;) {
    if (zv.m.keys.getch() == 27) return;
  }
}

}  // namespace zv
