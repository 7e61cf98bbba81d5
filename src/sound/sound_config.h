#pragma once
// The sound start of every run: ZV.CFG (written by the setup dialog on a first run) is
// loaded and the kit started with it, 18 channels open and the amplification set.

#include "core/zv.h"

namespace zv {

inline constexpr std::string_view kSoundConfigFile = "ZV.CFG";
inline constexpr int kSoundChannels = 18;  // 0 and 1 for the effects, the rest for the music

// The end of the run for a kit call's code other than 0: the kit closed, 80x25 text mode,
// "MIDAS Error: " and the message as the one line on the console, exit code 0. The kit's own
// account of the refusal, when it has one, and the `hint` go to the user's diagnostics.
[[noreturn]] void SoundFailure(Zv& zv, int code, std::string_view hint = {});
// A kit call's code: anything but 0 ends the program through SoundFailure.
void CheckSound(Zv& zv, int code);

// musicVolume 64; the setup on a first run; ZV.CFG loaded, the kit started (its active
// device the one the sound calls go to), 18 channels opened; amplificationLevel 120 and the device's gain 520.
// With zv.soundOff the kit starts "No Sound" and ZV.CFG is neither looked for, read nor written.
void StartSound(Zv& zv);

}  // namespace zv
