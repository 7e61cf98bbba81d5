#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/kit/sound_mixer.h"
#include "sound_fixtures.h"

namespace zv::test {
namespace {

// The kit on a capture output, 18 channels open.
struct Mix : TestReader {
  explicit Mix(std::uint16_t mode = 10) : TestReader(std::make_unique<CaptureOutput>()) {
    StartKit(t.machine.kit, sound_device::kSoundBlaster, mode, 44100);
  }
  SoundDevice& d() { return *t.machine.kit.ActiveSoundDevice(); }

  std::uint16_t Play(int channel, const std::vector<std::uint8_t>& data, int volume, int level, int pan,
                     std::uint32_t rate = 44100) {
    std::uint16_t handle = 0;
    EXPECT_EQ(d().AddSample(data, 1, static_cast<std::uint32_t>(data.size()), 0, 0, volume, false, true, handle), 0);
    EXPECT_EQ(d().AssignSample(channel, handle), 0);
    EXPECT_EQ(d().SetChannelLevel(channel, level), 0);
    EXPECT_EQ(d().SetChannelPan(channel, pan), 0);
    EXPECT_EQ(d().StartChannel(channel, rate), 0);
    return handle;
  }
  // Stereo 16-bit frames as (left, right) values.
  std::vector<std::pair<int, int>> Frames(unsigned n) {
    const auto bytes = capture().Pull(n);
    std::vector<std::pair<int, int>> out;
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
      std::int16_t l, r;
      std::memcpy(&l, &bytes[i], 2);
      std::memcpy(&r, &bytes[i + 2], 2);
      out.emplace_back(l, r);
    }
    return out;
  }
};

TEST(Mixer, LevelPanAndGainScaleTheSampleWithClipping) {
  // Byte 0xC0 is 64 above the middle: 16384 at full levels; gain 512 (8 times 64) keeps it.
  struct Case {
    std::uint8_t byte;
    int volume, level, pan;
    unsigned gain;
    int left, right;
  } cases[] = {
      {0xC0, 64, 64, 0, 512, 16384, 16384},  {0xC0, 64, 64, -64, 512, 16384, 0},
      {0xC0, 64, 64, 64, 512, 0, 16384},     {0xC0, 64, 64, -32, 512, 16384, 8192},
      {0xC0, 64, 32, 0, 512, 8192, 8192},    {0xC0, 32, 64, 0, 512, 8192, 8192},
      {0xC0, 64, 64, 0, 64, 2048, 2048},     {0xC0, 64, 64, 0, 520, 16640, 16640},
      {0xFF, 64, 64, 0, 1040, 32767, 32767}, {0x00, 64, 64, 0, 1040, -32768, -32768},
      {0x80, 64, 64, 0, 1040, 0, 0},
  };
  for (const auto& k : cases) {
    Mix m;
    ASSERT_EQ(m.d().SetOutputGain(k.gain), 0);
    m.Play(0, std::vector<std::uint8_t>(8, k.byte), k.volume, k.level, k.pan);
    const auto f = m.Frames(1);
    EXPECT_EQ(f[0], std::make_pair(k.left, k.right)) << "byte " << int(k.byte) << " volume " << k.volume << " level "
                                                     << k.level << " pan " << k.pan << " gain " << k.gain;
  }
}

// The module's frames reach the output at the music level over 64 (a level above 64 counts as
// 64), before the gain: here the gain that leaves the sum as it is.
TEST(Mixer, TheModuleIsMixedAtTheMusicLevel) {
  const std::vector<std::int16_t> music = {1000, -2000, 4000, -32000, 32767, -32768};
  const std::vector<int> full(music.begin(), music.end());
  struct Case {
    int level;
    std::vector<int> want;
  } cases[] = {
      {64, full},
      {32, {500, -1000, 2000, -16000, 16383, -16384}},
      {1, {15, -31, 62, -500, 511, -512}},
      {0, {0, 0, 0, 0, 0, 0}},
      {99, full},
  };
  for (const auto& c : cases) {
    SoundMixer mixer;
    mixer.SetGain(64 * SoundMixer::kHeadroom);
    std::vector<std::uint8_t> out(music.size() * 2);
    mixer.Mix(music, c.level, out, AudioFormat{44100, 2, 16});
    std::vector<int> got;
    for (std::size_t i = 0; i < out.size(); i += 2) {
      std::int16_t v;
      std::memcpy(&v, &out[i], 2);
      got.push_back(v);
    }
    EXPECT_EQ(got, c.want) << "music level " << c.level;
  }
}

TEST(Mixer, SamplePlaysOnceFromItsStartAtItsRateAndChannelsAdd) {
  Mix m;
  m.d().SetOutputGain(512);
  m.Play(0, std::vector<std::uint8_t>(10, 0xA0), 64, 64, 0);         // 8192 for 10 frames
  m.Play(1, std::vector<std::uint8_t>(10, 0xA0), 64, 64, 0, 22050);  // 8192 for 20 frames
  const auto f = m.Frames(40);
  for (int i = 0; i < 40; ++i) {
    const int expected = (i < 10 ? 8192 : 0) + (i < 20 ? 8192 : 0);
    ASSERT_EQ(f[static_cast<std::size_t>(i)].first, expected) << "frame " << i;
  }
  EXPECT_EQ(m.d().StartChannel(0, 44100), 0) << "again from the start";
  EXPECT_EQ(m.Frames(1)[0].first, 8192);
}

// Five channels ending one after another, every few frames: each frame is the sum of those
// still playing, and each channel is over after its last frame.
TEST(Mixer, ManyChannelsAddUntilEachEnds) {
  Mix m;
  m.d().SetOutputGain(512);
  constexpr std::array<int, 5> kLengths = {20, 4, 16, 8, 12};
  for (std::size_t c = 0; c < kLengths.size(); ++c)  // 2048 a frame each
    m.Play(static_cast<int>(c), std::vector<std::uint8_t>(static_cast<std::size_t>(kLengths[c]), 0x88), 64, 64, 0);
  const auto f = m.Frames(24);
  for (int i = 0; i < 24; ++i) {
    const auto playing = std::count_if(kLengths.begin(), kLengths.end(), [i](int length) { return i < length; });
    const int sum = 2048 * static_cast<int>(playing);
    ASSERT_EQ(f[static_cast<std::size_t>(i)], std::make_pair(sum, sum)) << "frame " << i;
  }
  m.Frames(1);
  for (int c = 0; c < 5; ++c) EXPECT_FALSE(m.t.machine.kit.ChannelPlaying(c)) << "channel " << c;
}

TEST(Mixer, LoopedSampleGoesOnBetweenItsLoopPoints) {
  Mix m;
  m.d().SetOutputGain(512);
  // 0x90 0x90 then a loop of 0xA0 0xB0: 4096 4096 8192 12288 8192 12288 ...
  const std::vector<std::uint8_t> data = {0x90, 0x90, 0xA0, 0xB0};
  std::uint16_t handle = 0;
  ASSERT_EQ(m.d().AddSample(data, 1, 4, 2, 4, 64, true, true, handle), 0);
  ASSERT_EQ(m.d().AssignSample(0, handle), 0);
  ASSERT_EQ(m.d().StartChannel(0, 44100), 0);
  const auto f = m.Frames(8);
  const int expected[] = {4096, 4096, 8192, 12288, 8192, 12288, 8192, 12288};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(f[static_cast<std::size_t>(i)].first, expected[i]) << i;
  EXPECT_EQ(m.d().AddSample(data, 1, 4, 3, 3, 64, true, true, handle), 22) << "an empty loop";

  // A step of four bytes over a loop of one stays inside the loop.
  const std::vector<std::uint8_t> pair = {0x90, 0xA0};  // 4096, then 8192 for ever
  ASSERT_EQ(m.d().AddSample(pair, 1, 2, 1, 2, 64, true, true, handle), 0);
  ASSERT_EQ(m.d().AssignSample(1, handle), 0);
  ASSERT_EQ(m.d().StartChannel(1, 4 * 44100), 0);
  ASSERT_EQ(m.d().StartChannel(0, 44100), 0);
  const auto fast = m.Frames(4);
  EXPECT_EQ(fast[0].first, 4096 + 4096);
  for (int i = 1; i < 4; ++i)
    EXPECT_EQ(fast[static_cast<std::size_t>(i)].first - f[static_cast<std::size_t>(i)].first, 8192) << i;
}

// An effect at a half or a quarter of the mixing rate plays each byte for two or four frames,
// wherever the pulls cut its bytes: here seven frames at a time, so that pulls start and end
// inside a byte, and with a loop that comes round inside a pull. A second channel plays once
// beside it and ends inside a byte.
TEST(Mixer, EffectAtAWholeFractionOfTheRateHoldsEachByteAcrossPulls) {
  for (const std::uint32_t rate : {22050u, 11025u}) {
    const std::size_t hold = 44100 / rate;
    Mix m;
    m.d().SetOutputGain(512);
    // Bytes 0x81, 0x82, ...: 256 a step at full level. Looped over bytes 3 to 9.
    std::vector<std::uint8_t> looped(10);
    for (std::size_t i = 0; i < looped.size(); ++i) looped[i] = static_cast<std::uint8_t>(0x81 + i);
    std::uint16_t handle = 0;
    ASSERT_EQ(m.d().AddSample(looped, 1, 10, 3, 10, 64, true, true, handle), 0);
    ASSERT_EQ(m.d().AssignSample(0, handle), 0);
    ASSERT_EQ(m.d().StartChannel(0, rate), 0);
    const std::vector<std::uint8_t> once = {0xC0, 0xA0, 0x90};  // 16384, 8192, 4096
    m.Play(1, once, 64, 64, 0, rate);
    std::vector<std::pair<int, int>> got;
    while (got.size() < 120) {
      const auto pulled = m.Frames(7);
      got.insert(got.end(), pulled.begin(), pulled.end());
    }
    for (std::size_t k = 0; k < 120; ++k) {
      std::size_t byte = k / hold;
      if (byte >= 10) byte = 3 + (byte - 3) % 7;
      const int onceValue = k / hold < once.size() ? (once[k / hold] - 128) * 256 : 0;
      const int want = (looped[byte] - 128) * 256 + onceValue;
      ASSERT_EQ(got[k], std::make_pair(want, want)) << "rate " << rate << " frame " << k;
    }
    EXPECT_FALSE(m.t.machine.kit.ChannelPlaying(1)) << "rate " << rate;
  }
}

TEST(Mixer, OutputModesGiveTheirFormat) {
  struct Case {
    std::uint16_t mode;
    std::vector<std::uint8_t> frame;
  } cases[] = {
      {5, {0xC0}},                     // 8-bit mono: unsigned
      {6, {0xC0, 0xC0}},               // 8-bit stereo
      {9, {0x00, 0x40}},               // 16-bit mono, 16384 little-endian
      {10, {0x00, 0x40, 0x00, 0x40}},  // 16-bit stereo
  };
  for (const auto& c : cases) {
    Mix m(c.mode);
    m.d().SetOutputGain(512);
    m.Play(0, std::vector<std::uint8_t>(8, 0xC0), 64, 64, 0);
    EXPECT_EQ(m.capture().Pull(1), c.frame) << "mode " << c.mode;
  }
}

}  // namespace
}  // namespace zv::test
