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

void SoundMixer::Mix(std::span<const std::int16_t> music, int musicLevel, std::span<std::uint8_t> out,
                     const AudioFormat& format) {
  const int frames = std::min(static_cast<int>(out.size()) / format.frameBytes(), kChunkFrames);
  std::fill(sum_.begin(), sum_.begin() + 2 * frames, 0);
  const int level = std::clamp(musicLevel, 0, 64);
  if (!music.empty() && level > 0) {
    for (int i = 0; i < 2 * frames; ++i)
      sum_[static_cast<std::size_t>(i)] = music[static_cast<std::size_t>(i)] * level / 64;
  }

  for (Channel& c : channels_) {
    if (!c.active) continue;
    const Sample& s = sample(c.playing);
    const std::uint64_t end = (s.loop ? s.loopEnd : static_cast<std::uint64_t>(s.data.size())) << 32;
    const std::uint64_t loopLength = static_cast<std::uint64_t>(s.loopEnd - s.loopStart) << 32;
    // A byte (0-255 around 128) at sample volume and channel level 64 reaches full 16-bit scale.
    const int scale = s.volume * c.level;  // 0-4096
    const int left = std::min(64, 64 - c.pan), right = std::min(64, 64 + c.pan);
    for (int i = 0; i < frames; ++i) {
      if (c.position >= end) {
        if (!s.loop) {
          c.active = false;
          break;
        }
        // A step longer than the loop may pass over it more than once.
        const std::uint64_t loopStart = static_cast<std::uint64_t>(s.loopStart) << 32;
        c.position = loopStart + (c.position - loopStart) % loopLength;
      }
      const int byte = s.data[static_cast<std::size_t>(c.position >> 32)];
      const int v = (byte - 128) * 256 * scale / 4096;
      sum_[2 * static_cast<std::size_t>(i)] += v * left / 64;
      sum_[2 * static_cast<std::size_t>(i) + 1] += v * right / 64;
      c.position += c.step;
    }
  }

  const std::int64_t gain = gain_;
  const auto scaled = [gain](std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v * gain / (64 * kHeadroom), -32768, 32767));
  };
  std::uint8_t* p = out.data();
  for (int i = 0; i < frames; ++i) {
    const std::int64_t l = sum_[2 * static_cast<std::size_t>(i)], r = sum_[2 * static_cast<std::size_t>(i) + 1];
    int values[2];
    int count = 2;
    if (format.channels == 1) {
      values[0] = scaled((l + r) / 2);
      count = 1;
    } else {
      values[0] = scaled(l), values[1] = scaled(r);
    }
    for (int k = 0; k < count; ++k) {
      if (format.bits == 8) {
        *p++ = static_cast<std::uint8_t>((values[k] >> 8) + 128);
      } else {
        const auto w = static_cast<std::int16_t>(values[k]);
        std::memcpy(p, &w, 2);
        p += 2;
      }
    }
  }
}

}  // namespace zv
