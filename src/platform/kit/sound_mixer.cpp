#include "platform/kit/sound_mixer.h"

#include <algorithm>
#include <bit>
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
  for (int channel = 0; channel < kMaxChannels; ++channel) {
    Channel& c = channels_[static_cast<std::size_t>(channel)];
    if (c.playing == handle) StopChannel(channel), c.playing = 0;
  }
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
  active_ |= Bit(channel);
  return sound_code::kOk;
}

void SoundMixer::Reset() {
  for (Sample& s : samples_) s = Sample{};
  for (Channel& c : channels_) c = Channel{};
  active_ = 0;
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
  // Plain comparisons rather than std::min and std::max, whose references GCC builds into
  // blends instead of the vector minimum and maximum; one bound a statement, since GCC
  // builds a nested choice of both into a minimum and a compare-and-blend.
  std::int16_t operator()(std::int32_t v) const {
    v = v > bound ? bound : v;
    v = v < -bound ? -bound : v;
    v = v * gain / kDivisor;
    v = v > 32767 ? 32767 : v;
    v = v < -32768 ? -32768 : v;
    return static_cast<std::int16_t>(v);
  }
  std::int32_t gain, bound;
};

// The chunk's output: the module's frames at `level`/64, the channels' sums without their
// lifts, the gain and the clipping, written straight into the output in its format, one pass
// with no branch, so that it runs on vectors. The channels' sums are in `Sums` buffers (none
// when no channel plays, the usual case under the menu's music), added here; the full music
// level, the usual one, is a pass of its own with nothing to scale.
template <int Channels, int Bits, bool FullLevel, int Sums>
[[gnu::always_inline]] inline void Finish(const std::int16_t* music, int level, const std::uint32_t* first,
                                          const std::uint32_t* second, std::uint32_t lifts, int frames,
                                          std::uint16_t gain, std::uint8_t* out) {
  const Clipper clip(gain);
  const auto side = [&](int i) {
    const std::int32_t m = FullLevel ? music[i] : music[i] * level / 64;
    if constexpr (Sums == 0) return m;
    const std::uint32_t sum = Sums == 2 ? first[i] + second[i] : first[i];
    return m + static_cast<std::int32_t>(sum - lifts);
  };
  const auto put = [out](int i, std::int16_t word) {
    if constexpr (Bits == 8) {
      out[i] = static_cast<std::uint8_t>((word >> 8) + 128);
    } else {
      std::memcpy(out + 2 * i, &word, sizeof word);
    }
  };
  if constexpr (Channels == 1) {
    for (int i = 0; i < frames; ++i) put(i, clip((side(2 * i) + side(2 * i + 1)) / 2));
  } else {
    for (int i = 0; i < 2 * frames; ++i) put(i, clip(side(i)));
  }
}

// The passes as plain functions, which are what the processor-dependent builds take.
using Pass = void (*)(const std::int16_t*, int, const std::uint32_t*, const std::uint32_t*, std::uint32_t, int,
                      std::uint16_t, std::uint8_t*);
template <int Channels, int Bits, bool FullLevel, int Sums>
ZV_VECTOR_LOOP void FinishPass(const std::int16_t* music, int level, const std::uint32_t* first,
                               const std::uint32_t* second, std::uint32_t lifts, int frames, std::uint16_t gain,
                               std::uint8_t* out) {
  Finish<Channels, Bits, FullLevel, Sums>(music, level, first, second, lifts, frames, gain, out);
}
// By channels (mono, stereo), then bits (8, 16), then whether the music is at full level.
using Passes = std::array<std::array<std::array<Pass, 2>, 2>, 2>;
template <int Sums>
constexpr Passes kPassesFor = {{
    {{{FinishPass<1, 8, false, Sums>, FinishPass<1, 8, true, Sums>},
      {FinishPass<1, 16, false, Sums>, FinishPass<1, 16, true, Sums>}}},
    {{{FinishPass<2, 8, false, Sums>, FinishPass<2, 8, true, Sums>},
      {FinishPass<2, 16, false, Sums>, FinishPass<2, 16, true, Sums>}}},
}};
// By the number of sum buffers first.
constexpr std::array<Passes, 3> kPasses = {kPassesFor<0>, kPassesFor<1>, kPassesFor<2>};

// What a chunk reads as the module's frames when no module plays.
constexpr std::array<std::int16_t, 2 * SoundMixer::kChunkFrames> kSilence{};

// Both sides of a frame, each lifted, as a silent channel adds them.
constexpr std::uint64_t kSilentPair = std::uint64_t{SoundMixer::kBias} | std::uint64_t{SoundMixer::kBias} << 32;

// A playing channel as the chunk's loops step through it.
struct Voice {
  const std::uint64_t* table;
  const std::uint8_t* data;
  std::uint64_t position, step;  // step is at least 1: a rate of at least 1 over a 32-bit mixing rate
  std::uint64_t end, loopStart, loopLength;
  bool loop;
  bool over;
  // Frames that each sample byte lasts when the mixing rate is twice or four times the
  // sample's (11025 Hz effects at 22050 or 44100 Hz), else 1.
  int hold;

  // At the loop's end a looped sample goes back into its loop; false once a sample played
  // once has come to its end.
  bool Ready() {
    if (over) return false;
    if (position >= end) {
      if (!loop) return over = true, false;
      // A step longer than the loop may pass over it more than once.
      position = loopStart + (position - loopStart) % loopLength;
    }
    return true;
  }
  // How many of the next `frames` frames come before the end, at least 1 once Ready.
  int Before(int frames) const {
    const std::uint64_t before = (end - position + step - 1) / step;
    return static_cast<int>(std::min<std::uint64_t>(before, static_cast<std::uint64_t>(frames)));
  }
  std::uint64_t Next() {
    const std::uint64_t sides = table[data[position >> 32]];
    position += step;
    return sides;
  }
};

// Steps of exactly a half and a quarter of a byte are the only ones held (see RunHeld).
int HoldOf(std::uint64_t step) {
  constexpr std::uint64_t kByte = std::uint64_t{1} << 32;
  return step == kByte / 2 ? 2 : step == kByte / 4 ? 4 : 1;
}

// The first voices of a chunk write the frame's sums, the others add to them: the sums need
// no clearing beforehand. Both sides of a frame go in one 64-bit add.
template <bool Write>
[[gnu::always_inline]] inline void Put(std::uint32_t* pairs, int frame, std::uint64_t sides) {
  if constexpr (!Write) {
    std::uint64_t both;
    std::memcpy(&both, &pairs[2 * frame], sizeof both);
    sides += both;
  }
  std::memcpy(&pairs[2 * frame], &sides, sizeof sides);
}

template <bool Write>
void Steady(std::uint32_t* pairs, int from, int to, std::uint64_t sides) {
  for (int k = from; k < to; ++k) Put<Write>(pairs, k, sides);
}

// One voice, and `with` besides (a silent partner's lifts, or nothing).
template <bool Write>
void RunOne(std::uint32_t* pairs, int from, int to, Voice& a, std::uint64_t with) {
  for (int k = from; k < to; ++k) Put<Write>(pairs, k, a.Next() + with);
}

// A voice whose bytes each last `Hold` frames (Hold steps make exactly one byte): from a
// byte's start, one look at the table serves the whole byte. The frames before the first such
// start and after the last whole byte step one at a time. The step has no fraction left over
// a byte, so wherever a byte is entered, it is entered within its first step.
template <bool Write, int Hold>
void RunHeld(std::uint32_t* pairs, int from, int to, Voice& a, std::uint64_t with) {
  constexpr std::uint64_t kByte = std::uint64_t{1} << 32;
  int k = from;
  for (; k < to && (a.position & (kByte - 1)) >= a.step; ++k) Put<Write>(pairs, k, a.Next() + with);
  // Copies the compiler keeps in registers: the stores into the sums might otherwise be
  // taken to change the voice.
  const std::uint64_t* const table = a.table;
  const std::uint8_t* const bytes = a.data + (a.position >> 32);
  const int whole = std::max(0, to - k) / Hold;
  for (int b = 0; b < whole; ++b, k += Hold) {
    const std::uint64_t sides = table[bytes[b]] + with;
    for (int j = 0; j < Hold; ++j) Put<Write>(pairs, k + j, sides);
  }
  a.position += static_cast<std::uint64_t>(whole) << 32;
  for (; k < to; ++k) Put<Write>(pairs, k, a.Next() + with);
}

// One voice from frame `from` up to `to`, by whole bytes where the rates allow.
template <bool Write>
void Run(std::uint32_t* pairs, int from, int to, Voice& a, std::uint64_t with) {
  switch (a.hold) {
    case 4:
      return RunHeld<Write, 4>(pairs, from, to, a, with);
    case 2:
      return RunHeld<Write, 2>(pairs, from, to, a, with);
    default:
      return RunOne<Write>(pairs, from, to, a, with);
  }
}

template <bool Write>
void RunTwo(std::uint32_t* pairs, int from, int to, Voice& a, Voice& b) {
  for (int k = from; k < to; ++k) {
    const std::uint64_t sides = a.Next();
    Put<Write>(pairs, k, sides + b.Next());
  }
}

// A voice's next `frames` frames, in runs up to the sample's end (or its loop's end), so that
// no frame of a run asks whether it is past it. Silent from its end on, but lifted like the
// frames before.
template <bool Write>
void MixOne(std::uint32_t* pairs, int frames, Voice& a) {
  for (int i = 0; i < frames;) {
    if (!a.Ready()) return Steady<Write>(pairs, i, frames, kSilentPair);
    const int to = i + a.Before(frames - i);
    Run<Write>(pairs, i, to, a, 0);
    i = to;
  }
}

// Two voices in one pass over the sums: runs up to whichever end comes first.
template <bool Write>
void MixTwo(std::uint32_t* pairs, int frames, Voice& a, Voice& b) {
  for (int i = 0; i < frames;) {
    const bool playsA = a.Ready(), playsB = b.Ready();
    const int left = frames - i;
    int to = frames;
    if (playsA && playsB) {
      to = i + std::min(a.Before(left), b.Before(left));
      RunTwo<Write>(pairs, i, to, a, b);
    } else if (playsA || playsB) {
      Voice& v = playsA ? a : b;
      to = i + v.Before(left);
      RunOne<Write>(pairs, i, to, v, kSilentPair);
    } else {
      Steady<Write>(pairs, i, frames, 2 * kSilentPair);
    }
    i = to;
  }
}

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
  // Only the voices of playing channels are filled in.
  std::array<Voice, kMaxChannels> voices;
  int count = 0;
  std::array<int, kMaxChannels> numbers;
  for (std::uint32_t rest = active_; rest != 0; rest &= rest - 1) {
    const int number = std::countr_zero(rest);
    Channel& c = channels_[static_cast<std::size_t>(number)];
    numbers[static_cast<std::size_t>(count)] = number;
    const Sample& s = Prepare(c);
    voices[static_cast<std::size_t>(count++)] =
        Voice{.table = c.table.data(),
              .data = s.data.data(),
              .position = c.position,
              .step = c.step,
              .end = (s.loop ? s.loopEnd : static_cast<std::uint64_t>(s.data.size())) << 32,
              .loopStart = static_cast<std::uint64_t>(s.loopStart) << 32,
              .loopLength = static_cast<std::uint64_t>(s.loopEnd - s.loopStart) << 32,
              .loop = s.loop,
              .over = false,
              .hold = HoldOf(c.step)};
  }
  // The first voices write the first buffer, the next ones the second, which the last pass
  // adds; any more add to the first.
  const std::array<std::uint32_t*, 2> buffers = {pairs_.data(), second_.data()};
  int written = 0;
  // Two voices stepping frame by frame share a pass; a voice held over whole bytes is cheaper
  // in a pass of its own.
  for (int v = 0; v < count;) {
    Voice& a = voices[static_cast<std::size_t>(v)];
    const bool write = written < 2;
    std::uint32_t* const pairs = buffers[static_cast<std::size_t>(write ? written++ : 0)];
    if (v + 1 < count && a.hold == 1 && voices[static_cast<std::size_t>(v + 1)].hold == 1) {
      Voice& b = voices[static_cast<std::size_t>(v + 1)];
      write ? MixTwo<true>(pairs, frames, a, b) : MixTwo<false>(pairs, frames, a, b);
      v += 2;
    } else {
      write ? MixOne<true>(pairs, frames, a) : MixOne<false>(pairs, frames, a);
      v += 1;
    }
  }
  for (int v = 0; v < count; ++v) {
    Channel& c = channels_[static_cast<std::size_t>(numbers[static_cast<std::size_t>(v)])];
    c.position = voices[static_cast<std::size_t>(v)].position;
    if (voices[static_cast<std::size_t>(v)].over) StopChannel(numbers[static_cast<std::size_t>(v)]);
  }

  const Passes& passes = kPasses[static_cast<std::size_t>(written)];
  passes[format.channels == 1 ? 0 : 1][format.bits == 8 ? 0 : 1][level == 64 ? 1 : 0](
      frameWords, level, buffers[0], buffers[1], static_cast<std::uint32_t>(count) * kBias, frames, gain_,
      out.data());
}

// The channel's sample and its table, the table worked out again only when the sample's
// volume, the channel's level or its pan has changed. A byte (0-255 around 128) at sample
// volume and channel level 64 reaches full 16-bit scale: (byte - 128) * 256 * scale / 4096,
// which is (byte - 128) * scale / 16.
const SoundMixer::Sample& SoundMixer::Prepare(Channel& c) {
  const Sample& s = sample(c.playing);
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
  return s;
}

}  // namespace zv
