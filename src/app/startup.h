#pragma once
// The program's spine: the start-up sequence through the main menu and the normal way out.

#include <string>
#include <vector>

#include "core/zv.h"

namespace zv {

// Runs the whole program; returns its exit code. Every early end unwinds to here.
int RunProgram(Zv& zv);

// The start-up sequence through the main menu and the normal exit order; returns 0.
int StartUpAndRun(Zv& zv);
// The start-up sequence up to the main menu's first page.
void StartUpToMenu(Zv& zv);

// The first argument "-n", exactly, skips the intro.
bool IntroSkipped(const Zv& zv);

// Takes the front ends' "--item N" (1 to 119) out of the arguments, so the magazine never sees
// it, and returns N; 0 without it, and 0 with `error` saying why when N is no item number.
int TakeStartItem(std::vector<std::string>& args, std::string& error);

// The picture names of the section-picture table.
void FillSectionPictures(Zv& zv);

}  // namespace zv
