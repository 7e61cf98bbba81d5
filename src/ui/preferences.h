#pragma once
// ZV_SET.INI, the reader's own display settings: the three user colours and the music
// volume, as a header line, an empty line and four lines of a 32-character label, the value
// in decimal and a full stop, every line ended by CR LF.

#include <string_view>

#include "core/zv.h"

namespace zv {

inline constexpr std::string_view kPreferencesFile = "ZV_SET.INI";

// Writes the file anew with the normal text, highlight and frame colours and the music
// volume. The old copy is replaced only once the new one is complete, so a failed write
// keeps the settings saved before. A failure is the run-time error report.
void SavePreferences(Zv& zv);

// Reads the file back (the caller has made sure it is there; opening it is otherwise the
// run-time error report). Each value is the text before its full stop, cut to five
// characters; a value that does not convert leaves its setting as it was, one that does
// gives the colours their low 8 bits and the music volume its low 16, not limited to 0-64.
// Then the music level is set to the volume's low 8 bits. A file that ends early keeps the
// values read completely before its end; the rest stay as they were, and the level is sent
// all the same. The volume bar is left for the caller to redraw.
void LoadPreferences(Zv& zv);

}  // namespace zv
