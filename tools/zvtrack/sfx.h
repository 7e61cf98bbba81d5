#pragma once
// The two effect samples of the issue. The reader hands each file whole, header included,
// to the mixer as 8-bit unsigned samples at 11025 Hz, whatever rate the header states; so the
// sound is designed for 11025 Hz and the header bytes are heard as a blip of a few ms before it.

#include <cstdint>
#include <vector>

namespace zv::modwriter {

inline constexpr int kEffectPlaybackRate = 11025;

// A Creative Voice File 1.10 of one block of 8-bit unsigned samples stamped `rate` Hz.
std::vector<std::uint8_t> VocFile(const std::vector<std::uint8_t>& samples, int rate);

// A RIFF WAVE file, PCM 8-bit unsigned mono, of the samples stamped `rate` Hz.
std::vector<std::uint8_t> WavFile(const std::vector<std::uint8_t>& samples, std::uint32_t rate);

// "3.voc": Creative Voice File 1.10, one 8-bit block stamped 8000 Hz, holding a page-turn
// click and swish of about 0.18 s.
std::vector<std::uint8_t> MakePageTurnVoc();

// "reccs.wav": RIFF WAVE, PCM 8-bit unsigned mono stamped 22050 Hz, holding a television
// switching off (a hiss that collapses, a thump, a fading whine) of about 1.1 s.
std::vector<std::uint8_t> MakeSwitchOffWav();

}  // namespace zv::modwriter
