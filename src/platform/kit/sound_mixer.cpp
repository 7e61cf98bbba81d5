#include "platform/kit/sound_mixer.h"

#include <algorithm>
#include <cstring>

#include "platform/kit/sound_codes.h"

namespace zv {

int SoundMixer::AddSample(std::span<const std::uint8_t> data, std::uint32_t length, std::uint32_t loopStart,
                          std::uint32_t loopEnd, int volume, bool loop, bool copy, std::uint16_t& handle) {
  handle = 0;
  if (length > data.size() || length > kMaxSampleBytes || volume < 0 || volume > 64) return sound_code::kBadArguments;
  if (loop && !(loopStart < loopEnd && loopEnd <= length)) return sound_code::kBadArguments;
  const auto free = std::find_if(samples_.begin(), samples_.end(), [](const Sample& s) { return !s.inUse; });
  if (free == samples_.end()) return sound_code::kOutOfHandles;
  Sample& s = *free;
  s = Sample{};
  s.inUse = true;
  if (copy) {
    s.own.assign(data.begin(), data.begin() + length);
    s.data = s.own;
  } else {
    s.data = data.first(length);
  }
  s.loop = loop;
  s.loopStart = loopStart;
  s.loopEnd = loopEnd;
  s.volume = volume;
  handle = static_cast<std::uint16_t>(free - samples_.begin() + 1);
  return sound_code::kOk;
}

bool SoundMixer::SampleInUse(std::uint16_t handle) const {
  return handle >= 1 && handle <= kMaxSamples && samples_[handle - 1u].inUse;
}

int SoundMixer::samplesInUse() const {
  return static_cast<int>(std::count_if(samples_.begin(), samples_.end(), [](const Sample& s) { return s.inUse; }));
}

int SoundMixer::RemoveSample(std::uint16_t handle) {
  if (!SampleInUse(handle)) return sound_code::kBadHandle;
  for (Channel& c : channels_)
    if (c.playing == handle) c.active = false, c.playing = 0;
  sample(handle) = Sample{};
  return sound_code::kOk;
}

int SoundMixer::AssignSample(int channel, std::uint16_t handle) {
  if (!SampleInUse(handle)) return sound_code::kBadHandle;
  channels_[static_cast<std::size_t>(channel)].assigned = handle;
  return sound_code::kOk;
}

int SoundMixer::SetChannelLevel(int channel, int level) {
  if (level < 0 || level > 64) return sound_code::kBadArguments;
  channels_[static_cast<std::size_t>(channel)].level = level;
  return sound_code::kOk;
}

int SoundMixer::SetChannelPan(int channel, int pan) {
  if (pan < -64 || pan > 64) return sound_code::kBadArguments;
  channels_[static_cast<std::size_t>(channel)].pan = pan;
  return sound_code::kOk;
}

int SoundMixer::StartChannel(int channel, std::uint32_t rate, unsigned mixingRate) {
  Channel& c = channels_[static_cast<std::size_t>(channel)];
  if (!SampleInUse(c.assigned)) return sound_code::kBadHandle;
  if (rate == 0 || mixingRate == 0) return sound_code::kBadArguments;
  c.playing = c.assigned;
  c.position = 0;
  c.step = (static_cast<std::uint64_t>(rate) << 32) / mixingRate;
  c.active = true;
  return sound_code::kOk;
}

void SoundMixer::Reset() {
  for (Sample& s : samples_) s = Sample{};
  for (Channel& c : channels_) c = Channel{};
}

namespace {

// The whole-chunk loops are built twice on x86-64 by GCC, for the baseline's SSE2 and for AVX2
// (eight samples a step, with 32-bit multiplies and minimum and maximum), and the processor's
// own kind is taken when the program starts. Clang builds the baseline alone.
#if defined(__x86_64__) && defined(__ELF__) && defined(__GNUC__) && !defined(__clang__)
#define ZV_VECTOR_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define ZV_VECTOR_LOOP
#endif

// The sum of a side scaled by the gain and clipped to 16 bits, in 32 bits throughout: a sum
// beyond `bound` clips whatever the gain, so it is held there before it is multiplied, which
// keeps the product in 32 bits.
struct Clipper {
  static constexpr std::int32_t kDivisor = 64 * SoundMixer::kHeadroom;
  explicit Clipper(std::uint16_t gain) : gain(gain), bound(gain == 0 ? 0 : 32768 * kDivisor / gain + 1) {}
  std::int16_t operator()(std::int32_t v) const {
    v = std::max(std::min(v, bound), -bound) * gain / kDivisor;
    return static_cast<std::int16_t>(std::max(std::min(v, 32767), -32768));
  }
  std::int32_t gain, bound;
};

// The chunk's output words: the module's frames at `level`/64, the channels' sums without
// their lifts, the gain and the clipping, one pass with no branch, so that it runs on vectors.
// The full music level, the usual one, is a pass of its own with nothing to scale.
template <int Channels, bool FullLevel>
[[gnu::always_inline]] inline void Finish(const std::int16_t* music, int level, const std::uint32_t* channels,
                                          std::uint32_t lifts, int frames, std::uint16_t gain, std::int16_t* out) {
  const Clipper clip(gain);
  const auto side = [&](int i) {
    const std::int32_t m = FullLevel ? music[i] : music[i] * level / 64;
    return m + static_cast<std::int32_t>(channels[i] - lifts);
  };
  if constexpr (Channels == 1) {
    for (int i = 0; i < frames; ++i) out[i] = clip((side(2 * i) + side(2 * i + 1)) / 2);
  } else {
    for (int i = 0; i < 2 * frames; ++i) out[i] = clip(side(i));
  }
}

// The passes as plain functions, which are what the processor-dependent builds take.
ZV_VECTOR_LOOP void FinishMono(const std::int16_t* music, int level, const std::uint32_t* sums, std::uint32_t lifts,
                               int frames, std::uint16_t gain, std::int16_t* out) {
  Finish<1, false>(music, level, sums, lifts, frames, gain, out);
}
ZV_VECTOR_LOOP void FinishMonoFull(const std::int16_t* music, int level, const std::uint32_t* sums,
                                   std::uint32_t lifts, int frames, std::uint16_t gain, std::int16_t* out) {
  Finish<1, true>(music, level, sums, lifts, frames, gain, out);
}
ZV_VECTOR_LOOP void FinishStereo(const std::int16_t* music, int level, const std::uint32_t* sums, std::uint32_t lifts,
                                 int frames, std::uint16_t gain, std::int16_t* out) {
  Finish<2, false>(music, level, sums, lifts, frames, gain, out);
}
ZV_VECTOR_LOOP void FinishStereoFull(const std::int16_t* music, int level, const std::uint32_t* sums,
                                     std::uint32_t lifts, int frames, std::uint16_t gain, std::int16_t* out) {
  Finish<2, true>(music, level, sums, lifts, frames, gain, out);
}

// What a chunk reads as the module's frames when no module plays.
constexpr std::array<std::int16_t, 2 * SoundMixer::kChunkFrames> kSilence{};

}  // namespace

void SoundMixer::Mix(std::span<const std::int16_t> music, int musicLevel, std::span<std::uint8_t> out,
                     const AudioFormat& format) {
  const int frames = std::min(static_cast<int>(out.size()) / format.frameBytes(), kChunkFrames);
  // The player keeps its level within 0-64 (the kit's rule for SetMusicLevel); held there
  // here too because the paired sums below have room for no more.
  int level = std::clamp(musicLevel, 0, 64);
  if (music.empty()) level = 0;
  const std::int16_t* const frameWords = music.empty() ? kSilence.data() : music.data();

  // The channels are added in pairs of left and right in one 64-bit word, each half lifted by
  // kBias so that it never borrows from the other; the lifts are taken off again at the end.
  std::fill_n(pairs_.begin(), 2 * frames, 0);
  std::uint32_t lifts = 0;
  for (Channel& c : channels_) {
    if (!c.active) continue;
    lifts += kBias;
    MixChannel(c, frames);
  }

  const int count = frames * format.channels;
  std::int16_t* const words = words_.data();
  using Pass = void (*)(const std::int16_t*, int, const std::uint32_t*, std::uint32_t, int, std::uint16_t, std::int16_t*);
  static constexpr std::array<std::array<Pass, 2>, 2> kPasses = {
      {{FinishMono, FinishMonoFull}, {FinishStereo, FinishStereoFull}}};
  kPasses[format.channels == 1 ? 0 : 1][level == 64 ? 1 : 0](frameWords, level, pairs_.data(), lifts, frames, gain_,
                                                              words);
  if (format.bits == 8) {
    for (int i = 0; i < count; ++i) out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((words[i] >> 8) + 128);
  } else {
    std::memcpy(out.data(), words, static_cast<std::size_t>(count) * sizeof *words);
  }
}

// Adds the channel's next `frames` samples into the sum, in runs up to the sample's end (or
// its loop's end), so that no sample of a run asks whether it is past it.
void SoundMixer::MixChannel(Channel& c, int frames) {
  const Sample& s = sample(c.playing);
  const std::uint64_t end = (s.loop ? s.loopEnd : static_cast<std::uint64_t>(s.data.size())) << 32;
  const std::uint64_t loopStart = static_cast<std::uint64_t>(s.loopStart) << 32;
  const std::uint64_t loopLength = static_cast<std::uint64_t>(s.loopEnd - s.loopStart) << 32;
  // What each byte adds to the left and the right, worked out again only when the sample's
  // volume, the channel's level or its pan has changed. A byte (0-255 around 128) at sample
  // volume and channel level 64 reaches full 16-bit scale: (byte - 128) * 256 * scale / 4096,
  // which is (byte - 128) * scale / 16.
  const int scale = s.volume * c.level;  // volume and level are 0 to 64 each, so at most 4096
  if (scale != c.tableScale || c.pan != c.tablePan) {
    c.tableScale = scale, c.tablePan = c.pan;
    const int left = std::min(64, 64 - c.pan), right = std::min(64, 64 + c.pan);
    for (int byte = 0; byte < 256; ++byte) {
      const int v = (byte - 128) * scale / 16;  // -32768 to 32512
      const std::array<std::uint32_t, 2> sides = {static_cast<std::uint32_t>(v * left / 64 + kBias),
                                                  static_cast<std::uint32_t>(v * right / 64 + kBias)};
      std::memcpy(&c.table[static_cast<std::size_t>(byte)], sides.data(), sizeof sides);
    }
  }
  const std::uint64_t* const table = c.table.data();
  const std::uint8_t* const data = s.data.data();
  const std::uint64_t step = c.step;  // at least 1: a rate of at least 1 over a 32-bit mixing rate
  std::uint64_t position = c.position;
  std::uint32_t* const pairs = pairs_.data();
  // Both sides of a frame in one 64-bit add.
  const auto add = [pairs](int frame, std::uint64_t sides) {
    std::uint64_t both;
    std::memcpy(&both, &pairs[2 * frame], sizeof both);
    both += sides;
    std::memcpy(&pairs[2 * frame], &both, sizeof both);
  };
  int i = 0;
  while (i < frames) {
    if (position >= end) {
      if (!s.loop) {
        // Silent from here on, but lifted like the frames before.
        c.active = false;
        for (int k = i; k < frames; ++k) add(k, kBias | std::uint64_t{kBias} << 32);
        break;
      }
      // A step longer than the loop may pass over it more than once.
      position = loopStart + (position - loopStart) % loopLength;
    }
    const std::uint64_t before = (end - position + step - 1) / step;  // frames before the end
    const int run = static_cast<int>(std::min<std::uint64_t>(before, static_cast<std::uint64_t>(frames - i)));
    for (int k = i; k < i + run; ++k) {
      add(k, table[data[position >> 32]]);
      position += step;
    }
    i += run;
  }
  c.position = position;
}

}  // namespace zv
