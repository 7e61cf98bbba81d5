#pragma once

#include <string>

#include "platform/dos/text_screen.h"

namespace zv {

// The text screen as UTF-8 lines, trailing blanks and empty last rows left out; with `ansi`
// the attribute colours become terminal colour codes. This is what stays in the user's
// terminal when the program ends, as DOS left its last screen standing.
std::string ConsoleText(const TextScreen& screen, bool ansi);

}  // namespace zv
