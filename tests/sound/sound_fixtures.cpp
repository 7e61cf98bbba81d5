/*
 * Builds small modules in memory around one looped square wave, starts the kit for a test and
 * measures how loud its output is. The module functions fill a Song and hand it to the module
 * writer, so tests get file bytes to write out and load.
 */
#include "sound_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "writers.h"

namespace zv::test {

using modwriter::Cell;
using modwriter::Pattern;
using modwriter::Sample;
using modwriter::Song;

namespace {

Sample Square(int amplitude) {
  Sample s;
  s.name = "square";
  // Two periods of 32 values: at amplitude 48, sixteen of 48, then sixteen of -48, twice. The
  // amplitude must fit a signed byte.
  for (int i = 0; i < 64; ++i) s.data.push_back(static_cast<std::int8_t>(i % 32 < 16 ? amplitude : -amplitude));
  s.loopStart = 0;
  s.loopEnd = s.data.size();
  return s;
}

}  // namespace

std::vector<std::uint8_t> SteadyTone(modwriter::Format format, int amplitude) {
  Song song;
  song.title = "steady tone";
  song.format = format;
  song.channels = 4;
  song.samples.push_back(Square(amplitude));
  Pattern p("p0", 64, 4);
  p.at(0, 0).note = modwriter::kMiddleC;
  p.at(0, 0).instrument = 1;
  song.patterns.push_back(p);
  song.orders = {0};
  return modwriter::WriteModule(song);
}

std::vector<std::uint8_t> SilenceThenTone() {
  Song song;
  song.title = "silence then tone";
  song.format = modwriter::Format::kS3m;
  song.channels = 4;
  song.speed = 1;
  song.tempo = 255;
  song.samples.push_back(Square(48));
  song.patterns.emplace_back("silent", 16, 4);
  Pattern tone("tone", 16, 4);
  tone.at(0, 0).note = modwriter::kMiddleC;
  tone.at(0, 0).instrument = 1;
  song.patterns.push_back(tone);
  song.orders = {0, 1};
  return modwriter::WriteModule(song);
}

void StartKit(SoundKit& kit, std::int16_t device, std::uint16_t outputMode, std::uint16_t rate) {
  kit.ResetSoundSettings();
  kit.settings().device = device;
  kit.settings().outputMode = device == sound_device::kNoSound ? 0 : outputMode;
  kit.settings().mixingRate = rate;
  // A failed assertion leaves StartKit only; the calling test records the failure and runs on.
  ASSERT_EQ(kit.StartSoundSystem(), 0) << kit.problem();
  ASSERT_EQ(kit.OpenSoundChannels(18), 0);
}

double Rms(const std::vector<std::uint8_t>& bytes) {
  // Two bytes make a value and an odd last byte is ignored. Values 3 and -4 give the root of 25 /
  // 2, about 3.54.
  const std::size_t n = bytes.size() / 2;
  if (n == 0) return 0;
  double sum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    std::int16_t v;
    std::memcpy(&v, bytes.data() + 2 * i, 2);
    sum += static_cast<double>(v) * v;
  }
  return std::sqrt(sum / static_cast<double>(n));
}

}  // namespace zv::test
