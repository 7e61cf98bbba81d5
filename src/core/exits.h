#pragma once
// The ways the magazine ends a run before its normal end: the fatal stops. Each leaves its
// words on the text console and unwinds to main.

#include <functional>
#include <string_view>

#include "core/zv.h"

namespace zv {

// The exit code of a run a fatal stop ended. The DOS program left with 0 whatever happened; a
// script or a launcher here needs to tell a failure from the reader's own way out.
inline constexpr int kFailedExit = 1;

// "Error: " and the text as one line, sound closed, exit code kFailedExit.
[[noreturn]] void FatalError(Zv& zv, std::string_view cp437);
// The text as one line, sound closed when it was started, exit code kFailedExit.
[[noreturn]] void FatalMessage(Zv& zv, std::string_view cp437);

// Closes the sound kit; harmless when it was never started.
void CloseSoundSystem(Zv& zv);

// Runs `body`, turning every early end into its exit code: the run-time
// error report ("Runtime error N at LOCATION" on the console) and its N, a fatal stop's
// kFailedExit, a closed window's 0.
int RunGuarded(Zv& zv, const std::function<int()>& body);

}  // namespace zv
