#pragma once
// The main menu: the table of contents a page of 20 titles at a time, the selection bar, and
// what the reader's keys do there.

#include "core/zv.h"

namespace zv {

// The main menu loop: draws the page and the bar, then one pass per byte read until ESC.
void RunMainMenu(Zv& zv);

}  // namespace zv
