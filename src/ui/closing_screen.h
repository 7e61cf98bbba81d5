#pragma once
// The closing screen of both ways out: a light-green credits box on the text console, left
// standing for a short wait (and, after the quick exit, in the user's terminal).

#include "core/zv.h"

namespace zv {

// With the console in text mode: the box on rows 12-24, then WaitForKey (412); a key only
// shortens the wait and stays unread.
void ShowClosingScreen(Zv& zv);

}  // namespace zv
