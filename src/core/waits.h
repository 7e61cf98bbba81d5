#pragma once
// Two small things the screens and the sequences do between their steps: waiting a while for a
// key without reading it, and making the disk work.

#include <cstdint>

#include "core/zv.h"

namespace zv {

// Polls the keyboard n x 100 - 1 times, stopping at the first poll that finds a key waiting;
// the key stays unread. True when a key is waiting.
bool WaitForKey(Zv& zv, std::uint32_t n);

// ZV.$$$ created, "qq" written, closed and deleted: the disk drive heard at work.
void DiskActivityPulse(Zv& zv);

}  // namespace zv
