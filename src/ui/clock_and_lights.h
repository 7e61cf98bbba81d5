#pragma once
// Two of the status line's effects: the clock (key O) and the blinking of the floppy drive
// lights between keys (key V; with W it also makes the disk work).

#include "core/zv.h"

namespace zv {

// The time as h:m.s in the clock field, redrawn until a key is waiting; the field is left
// empty and the key unread.
void ShowClock(Zv& zv);

// Every 70 ms the drive-light pattern, all four motors on, to the floppy controller, until a
// key is waiting; the key is left unread and the register as it is.
void BlinkDriveLights(Zv& zv);

}  // namespace zv
