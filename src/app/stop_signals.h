#pragma once
// SIGTERM, SIGINT and SIGHUP: the handler only notes the signal; the machine looks at the note
// in its waits (see Machine::CheckStopSignal), so a signal ends the run through the same ways
// out as everything else, temporary files removed and the terminal given its text screen.

#include "platform/host/machine.h"

namespace zv {

// Installed after the window's library, whose own handlers for these signals it replaces.
void CatchStopSignals(StopSignal& signal);

}  // namespace zv
