#pragma once
// The intro, once per start unless the first argument is "-n". A first run (no zv.cfg yet)
// opens with a joke: an imitated DOS extender that fails in a stream of garbage, then two
// fading messages; later runs show the group's logo. Both end with the title picture fading in
// and out. The sound kit is not running yet: the only sounds are the garbage's bells.

#include "core/zv.h"

namespace zv {

// Leaves the console in 80x25 colour text mode.
void RunIntro(Zv& zv);

}  // namespace zv
