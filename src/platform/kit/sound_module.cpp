#include "platform/kit/sound_module.h"

#include <xmp.h>

#include <algorithm>

#include "platform/kit/sound_codes.h"

namespace zv {
namespace {
xmp_context Context(void* c) { return static_cast<xmp_context>(c); }
// The library's marks in an order list: a place to skip ("+++") and the song's end ("---").
constexpr int kSkipMark = 0xFE, kEndMark = 0xFF;
}  // namespace

LoadedModule::LoadedModule() : context_(xmp_create_context()) {}

LoadedModule::~LoadedModule() {
  if (!context_) return;
  Stop();
  if (loaded_) xmp_release_module(Context(context_));
  xmp_free_context(Context(context_));
}

int LoadedModule::Load(std::span<const std::uint8_t> bytes, std::span<const std::string_view> loaders) {
  if (!context_) return sound_code::kOutOfMemory;
  if (bytes.empty()) return sound_code::kBadModule;
  // Testing reads the bytes and writes nothing; loading with a loader other than the
  // player's own could.
  xmp_test_info test{};
  if (xmp_test_module_from_memory(bytes.data(), static_cast<long>(bytes.size()), &test) != 0)
    return sound_code::kBadModule;
  if (std::find(loaders.begin(), loaders.end(), std::string_view(test.type)) == loaders.end())
    return sound_code::kBadPatterns;
  const int result = xmp_load_module_from_memory(Context(context_), bytes.data(), static_cast<long>(bytes.size()));
  switch (-result) {
    case 0:
      break;
    case XMP_ERROR_LOAD:
      return sound_code::kBadPatterns;
    case XMP_ERROR_SYSTEM:
      return sound_code::kOutOfMemory;
    default:
      return sound_code::kBadModule;  // no format it knows, or a packed file
  }
  loaded_ = true;
  xmp_module_info info{};
  xmp_get_module_info(Context(context_), &info);
  channels_ = info.mod ? info.mod->chn : 0;
  if (channels_ <= 0 || (info.mod && info.mod->len <= 0)) return sound_code::kBadModule;
  // Every place of the order list names a pattern the module has, or is a skip or end mark:
  // the library takes a MOD's orders from 128 up as marks of other trackers and counts no
  // pattern for them, then plays them all the same, reading far past its patterns.
  const xmp_module& mod = *info.mod;
  for (int i = 0; i < mod.len && i < XMP_MAX_MOD_LENGTH; ++i)
    if (const int order = mod.xxo[i]; order != kSkipMark && order != kEndMark && order >= mod.pat)
      return sound_code::kBadPatterns;
  return sound_code::kOk;
}

bool LoadedModule::Start(unsigned rate) {
  Stop();
  if (!loaded_ || rate < XMP_MIN_SRATE || rate > XMP_MAX_SRATE) return false;
  if (xmp_start_player(Context(context_), static_cast<int>(rate), 0) != 0) return false;
  playing_ = true;
  // Room for a block and the tick that passes its end, so that the output's thread does not
  // allocate: a tick lasts 2.5 s / BPM, and the formats played here go no slower than 32 BPM.
  ahead_.clear();
  ahead_.reserve(2 * (kAheadFrames + rate * 5 / 64 + 1));
  ticks_.clear();
  ticks_.reserve(64);
  read_ = 0;
  nextTick_ = 0;
  progress_ = {};
  return true;
}

void LoadedModule::Stop() {
  if (!playing_) return;
  xmp_end_player(Context(context_));
  playing_ = false;
}

void LoadedModule::RenderAhead() {
  ahead_.clear();
  ticks_.clear();
  read_ = 0;
  nextTick_ = 0;
  while (ahead_.size() < 2 * kAheadFrames) {
    const int result = xmp_play_frame(Context(context_));
    // The report has a block for each of 64 channels; only the fields read here are cleared.
    xmp_frame_info info;
    info.pos = 0;
    info.loop_count = 0;
    info.buffer = nullptr;
    info.buffer_size = 0;
    xmp_get_frame_info(Context(context_), &info);
    const Progress progress = {std::max(0, info.pos), std::max(0, info.loop_count)};
    // A refused tick ends the block: the library is asked again only once the calls have come
    // to it, as they would have asked for it.
    if (result != 0 || !info.buffer || info.buffer_size <= 0) {
      ticks_.push_back({ahead_.size(), progress, true});
      return;
    }
    const auto* samples = static_cast<const std::int16_t*>(info.buffer);
    ahead_.insert(ahead_.end(), samples, samples + static_cast<std::size_t>(info.buffer_size) / sizeof(std::int16_t));
    ticks_.push_back({ahead_.size(), progress, false});
  }
}

std::span<const std::int16_t> LoadedModule::Render(std::span<std::int16_t> scratch) {
  // Most calls lie within the block, which holds no refused tick before its end.
  const std::size_t words = scratch.size();
  if (!playing_ || words == 0 || ahead_.size() - read_ < words) {
    Copy(scratch);
    return scratch;
  }
  const auto frames = std::span<const std::int16_t>(ahead_).subspan(read_, words);
  read_ += words;
  // The tick of the last frame handed on is the first that ends at or after it.
  while (ticks_[nextTick_].end < read_) ++nextTick_;
  progress_ = ticks_[nextTick_].progress;
  if (ticks_[nextTick_].end == read_) ++nextTick_;
  return frames;
}

void LoadedModule::Copy(std::span<std::int16_t> stereo) {
  // A refused tick ends the sound of this call: the rest is silence, and the next call goes
  // on after it. A tick without samples is refused, since it would never fill the buffer.
  std::size_t done = 0;
  while (playing_ && done < stereo.size()) {
    if (nextTick_ == ticks_.size()) RenderAhead();
    const Tick& tick = ticks_[nextTick_];
    progress_ = tick.progress;
    if (tick.refused) {
      ++nextTick_;
      break;
    }
    const std::size_t n = std::min(stereo.size() - done, tick.end - read_);
    std::copy_n(ahead_.begin() + static_cast<std::ptrdiff_t>(read_), n,
                stereo.begin() + static_cast<std::ptrdiff_t>(done));
    read_ += n;
    done += n;
    if (read_ == tick.end) ++nextTick_;
  }
  std::fill(stereo.begin() + static_cast<std::ptrdiff_t>(done), stereo.end(), std::int16_t{0});
}

LoadedModule::Progress LoadedModule::progress() const { return playing_ ? progress_ : Progress{}; }

}  // namespace zv
