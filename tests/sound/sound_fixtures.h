#pragma once
// Modules and helpers for the sound tests. Every module comes from the project's module
// writer (tools/zvtrack).

#include <cstdint>
#include <vector>

#include "platform/kit/sound_kit.h"
#include "fixtures.h"
#include "song.h"
#include "test_reader.h"

namespace zv::test {

// One channel holding a looped square wave of amplitude `amplitude` (of 127) for the whole
// song, so the mix has a steady level.
std::vector<std::uint8_t> SteadyTone(modwriter::Format format, int amplitude = 48);
// Two orders of a short pattern at a fast tempo: the position reaches 1 within 0.2 s.
inline std::vector<std::uint8_t> TwoOrderSong() { return modwriter::FastSong(2); }
// An S3M whose order 0 is 16 silent rows and whose order 1 starts the steady tone on its first
// row, a tick a row at tempo 255: the first sound of the song is the first tick of order 1.
std::vector<std::uint8_t> SilenceThenTone();

// Starts the kit on a device with 18 channels open; fails the test when it does not start.
void StartKit(SoundKit& kit, std::int16_t device, std::uint16_t outputMode = 10, std::uint16_t rate = 44100);

// Root mean square of 16-bit samples.
double Rms(const std::vector<std::uint8_t>& bytes16);

}  // namespace zv::test
