#pragma once
// The music volume and the amplification, each with its bar at an edge of the main screen:
// the volume (keys + and -) is the module player's master level 0-64 in steps of 2, the
// amplification (keys * and /) the device's output gain, 10-640 in steps of 10 shown as a
// tenth. The fades of the music step the same volume, so these live with the music.

#include "core/zv.h"

namespace zv {

// Each operation redraws its bar, also at a limit where it changed nothing and sent nothing,
// and leaves the whole screen as the viewport.
void VolumeUp(Zv& zv);
void VolumeDown(Zv& zv);       // then pauses 20 ms
void VolumeUpToSaved(Zv& zv);  // up to savedVolume at most; then pauses 20 ms
void AmplificationUp(Zv& zv);
void AmplificationDown(Zv& zv);

// The first drawing of both bars with their numbers and signs; leaves colour 15.
void DrawSoundBars(Zv& zv);

}  // namespace zv
