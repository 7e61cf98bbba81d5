#pragma once
// The kit's own mixer: 8-bit samples played by stepping on up to 32 channels, each with its
// level (0-64) and pan (-64 left, 0 centre, 64 right), added to the rendered module and
// scaled by the output gain with clipping. The mixer checks values, not channel ownership:
// that is the kit's business.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/kit/sound_output.h"

namespace zv {

class SoundMixer {
 public:
  static constexpr int kMaxChannels = 32;
  static constexpr int kMaxSamples = 256;                     // handles 1-256
  static constexpr int kChunkFrames = 1024;                   // the most frames Mix takes at once
  static constexpr std::uint32_t kMaxSampleBytes = 1u << 24;  // keeps the 32.32 positions far from overflow
  // Channels and module are summed at 1/8 of full scale, so that the gains the program uses
  // (410-1040, that is 6.4-16.25 times) bring them to a full but rarely clipped level.
  static constexpr int kHeadroom = 8;
  // A channel adds -32768 to 32768 to each side; 32 of them lifted by this stay in 32 bits.
  static constexpr std::uint32_t kBias = 32768;

  // data: 8-bit unsigned samples; without `copy` the mixer plays the caller's bytes, which
  // must then live until RemoveSample.
  int AddSample(std::span<const std::uint8_t> data, std::uint32_t length, std::uint32_t loopStart,
                std::uint32_t loopEnd, int volume, bool loop, bool copy, std::uint16_t& handle);
  int RemoveSample(std::uint16_t handle);
  bool SampleInUse(std::uint16_t handle) const;
  int samplesInUse() const;

  // Channel calls take a channel the kit has checked (0 to kMaxChannels-1).
  int AssignSample(int channel, std::uint16_t handle);
  int SetChannelLevel(int channel, int level);
  int SetChannelPan(int channel, int pan);
  int StartChannel(int channel, std::uint32_t rate, unsigned mixingRate);
  void StopChannel(int channel) { active_ &= ~Bit(channel); }
  bool ChannelPlaying(int channel) const { return (active_ & Bit(channel)) != 0; }

  void SetGain(std::uint16_t gain) { gain_ = gain; }
  std::uint16_t gain() const { return gain_; }

  // Silences every channel and forgets every sample.
  void Reset();

  // Mixes out.size() / format.frameBytes() frames (at most kChunkFrames): the module's
  // stereo 16-bit frames (empty when no module plays) at musicLevel/64, then the channels,
  // then the gain; the result clipped and written in the output's format.
  void Mix(std::span<const std::int16_t> music, int musicLevel, std::span<std::uint8_t> out, const AudioFormat& format);

 private:
  struct Sample {
    bool inUse = false;
    std::vector<std::uint8_t> own;
    std::span<const std::uint8_t> data;
    std::uint32_t loopStart = 0, loopEnd = 0;
    bool loop = false;
    int volume = 64;
  };
  struct Channel {
    std::uint16_t assigned = 0;
    std::uint16_t playing = 0;
    int level = 64;
    int pan = 0;
    std::uint64_t position = 0;  // 32.32 fixed point, in sample bytes
    std::uint64_t step = 0;
    // What each sample byte adds to the left and the right sum (in that order in memory),
    // each lifted by kBias, for this scale and pan.
    int tableScale = -1, tablePan = 0;
    std::array<std::uint64_t, 256> table{};
  };

  static constexpr std::uint32_t Bit(int channel) { return std::uint32_t{1} << channel; }
  Sample& sample(std::uint16_t handle) { return samples_[handle - 1u]; }
  // The channel's sample, its table brought up to date first.
  const Sample& Prepare(Channel& c);

  std::array<Sample, kMaxSamples> samples_;
  std::array<Channel, kMaxChannels> channels_;
  // The channels that play, a bit each: a chunk looks here, not at 32 channels of over 2 KB
  // each, which after the output's thread has slept are far from the cache.
  std::uint32_t active_ = 0;
  std::uint16_t gain_ = 64;
  // The channels' sums, left and right, in two buffers the last pass adds (see Mix).
  std::array<std::uint32_t, 2 * kChunkFrames> pairs_{}, second_{};
};

}  // namespace zv
