#pragma once
// The music keys of the menu and the viewer, and the music brought back after GOD mode.

#include <cstdint>
#include <string>

#include "core/zv.h"

namespace zv {

// The last step of every pass: '1'-'5' switch to a built-in track, '6'-'9' ask the format of
// the reader's own file (the loop's page drawn again with `redraw` afterwards), and then, in
// every pass, the reader's file is played when it is there and the key was its track's.
void ChooseMusic(Zv& zv, std::uint8_t key, std::string& pageText, void (*redraw)(Zv&));

// After the viewer has shown a restricted article in GOD mode: the reader's track again,
// asking the format once more for tracks 6-9, faded in. An answer that names no file of the
// reader's that is there (another key, or a format of a missing file) brings back track 1.
void RestoreMusic(Zv& zv, std::string& pageText);

}  // namespace zv
