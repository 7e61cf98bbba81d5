#pragma once
// The program's spine: the start-up sequence, the normal way out, and the fatal stops.

#include <functional>
#include <string_view>

#include "core/zv.h"

namespace zv {

// Runs the whole program; returns its exit code. Every early end unwinds to here.
int RunProgram(Zv& zv);

// Runs `body`, turning every early end into its exit code: a fatal stop's 0, the run-time
// error report ("Runtime error N at LOCATION" on the console) and its N, a closed window's 0.
int RunGuarded(Zv& zv, const std::function<int()>& body);

// The start-up sequence through the main menu and the normal exit order; returns 0.
int StartUpAndRun(Zv& zv);

// The first argument "-n", exactly, skips the intro.
bool IntroSkipped(const Zv& zv);

void FillSectionPictures(Zv& zv);
void ResetReaderState(Zv& zv);

// "Error: " and the text as one line, sound closed, exit code 0.
[[noreturn]] void FatalError(Zv& zv, std::string_view cp437);
// The text as one line, sound closed when it was started, exit code 0.
[[noreturn]] void FatalMessage(Zv& zv, std::string_view cp437);

// Closes the sound kit; harmless when it was never started.
void CloseSoundSystem(Zv& zv);

}  // namespace zv
