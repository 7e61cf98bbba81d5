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

// The whole-chunk loops are built twice on x86-64, for the baseline's SSE2 and for AVX2 (eight
// samples a step, with 32-bit multiplies and minimum and maximum), and the processor's own
// kind is taken when the program starts.
#if defined(__x86_64__) && defined(__ELF__) && (defined(__GNUC__) || defined(__clang__))
#define ZV_VECTOR_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define ZV_VECTOR_LOOP
#endif

ZV_VECTOR_LOOP void AddMusic(const std::int16_t* music, int level, int samples, std::int32_t* sum) {
  for (int i = 0; i < samples; ++i) sum[i] = music[i] * level / 64;
}

// The sum scaled by the gain and clipped to 16 bits, for every sample of a chunk: in 32 bits
// throughout, with no branch, so that the loop runs on vectors. A sum beyond `bound` clips
// whatever the gain, so it is held there before it is multiplied, which keeps the product in
// 32 bits.
template <int Channels>
ZV_VECTOR_LOOP void Scale(const std::int32_t* sum, int frames, std::uint16_t gain, std::int16_t* out) {
  constexpr std::int32_t kDivisor = 64 * SoundMixer::kHeadroom;
  constexpr std::int32_t kFullScale = 32768 * kDivisor;
  const std::int32_t g = gain;
  const std::int32_t bound = gain == 0 ? 0 : kFullScale / g + 1;
  for (int i = 0; i < frames * Channels; ++i) {
    std::int32_t v;
    if constexpr (Channels == 1) {
      v = (sum[2 * i] + sum[2 * i + 1]) / 2;
    } else {
      v = sum[i];
    }
    v = std::clamp(v, -bound, bound) * g / kDivisor;
    out[i] = static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
  }
}

}  // namespace

void SoundMixer::Mix(std::span<const std::int16_t> music, int musicLevel, std::span<std::uint8_t> out,
                     const AudioFormat& format) {
  const int frames = std::min(static_cast<int>(out.size()) / format.frameBytes(), kChunkFrames);
  const int samples = 2 * frames;
  std::int32_t* const sum = sum_.data();
  const int level = std::clamp(musicLevel, 0, 64);
  if (music.empty() || level == 0) {
    std::fill_n(sum, samples, 0);
  } else if (level == 64) {
    std::copy_n(music.data(), samples, sum);
  } else {
    AddMusic(music.data(), level, samples, sum);
  }

  for (Channel& c : channels_)
    if (c.active) MixChannel(c, frames);

  // The clipped sum in the output's format.
  const int count = frames * format.channels;
  std::int16_t* const words = words_.data();
  if (format.channels == 1) {
    Scale<1>(sum, frames, gain_, words);
  } else {
    Scale<2>(sum, frames, gain_, words);
  }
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
  const int scale = s.volume * c.level;  // 0-4096
  if (scale != c.tableScale || c.pan != c.tablePan) {
    c.tableScale = scale, c.tablePan = c.pan;
    const int left = std::min(64, 64 - c.pan), right = std::min(64, 64 + c.pan);
    for (int byte = 0; byte < 256; ++byte) {
      const int v = (byte - 128) * scale / 16;
      c.table[2 * static_cast<std::size_t>(byte)] = v * left / 64;
      c.table[2 * static_cast<std::size_t>(byte) + 1] = v * right / 64;
    }
  }
  const std::int32_t* const table = c.table.data();
  const std::uint8_t* const data = s.data.data();
  const std::uint64_t step = c.step;  // at least 1: a rate of at least 1 over a 32-bit mixing rate
  std::uint64_t position = c.position;
  std::int32_t* sum = sum_.data();
  int i = 0;
  while (i < frames) {
    if (position >= end) {
      if (!s.loop) {
        c.active = false;
        break;
      }
      // A step longer than the loop may pass over it more than once.
      position = loopStart + (position - loopStart) % loopLength;
    }
    const std::uint64_t before = (end - position + step - 1) / step;  // frames before the end
    const int run = static_cast<int>(std::min<std::uint64_t>(before, static_cast<std::uint64_t>(frames - i)));
    for (int k = i; k < i + run; ++k) {
      const std::int32_t* adds = &table[2 * data[position >> 32]];
      sum[2 * k] += adds[0];
      sum[2 * k + 1] += adds[1];
      position += step;
    }
    i += run;
  }
  c.position = position;
}

}  // namespace zv
