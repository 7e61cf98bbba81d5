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
  tick_ = {};
  tickUsed_ = 0;
  progress_ = {};
  return true;
}

void LoadedModule::Stop() {
  if (!playing_) return;
  xmp_end_player(Context(context_));
  playing_ = false;
}

void LoadedModule::Render(std::span<std::int16_t> stereo) {
  // The library's ticks one at a time, as its own buffer filling takes them, so that the frame
  // report that comes with each tick (the tick's samples and where the song is) is read once a
  // tick and not again for every chunk. A tick the library refuses (or one without samples,
  // which would never fill the chunk) ends the sound here: the rest is silence, and the next
  // chunk asks for a tick again.
  std::size_t done = 0;
  while (playing_ && done < stereo.size()) {
    if (tickUsed_ == tick_.size()) {
      const int result = xmp_play_frame(Context(context_));
      // The report has a block for each of 64 channels; only the fields read here are cleared.
      xmp_frame_info info;
      info.pos = 0;
      info.loop_count = 0;
      info.buffer = nullptr;
      info.buffer_size = 0;
      xmp_get_frame_info(Context(context_), &info);
      progress_ = {std::max(0, info.pos), std::max(0, info.loop_count)};
      if (result != 0 || !info.buffer || info.buffer_size <= 0) break;
      tick_ = std::span(static_cast<const std::int16_t*>(info.buffer),
                        static_cast<std::size_t>(std::max(0, info.buffer_size)) / sizeof(std::int16_t));
      tickUsed_ = 0;
    }
    const std::size_t n = std::min(stereo.size() - done, tick_.size() - tickUsed_);
    std::copy_n(tick_.begin() + static_cast<std::ptrdiff_t>(tickUsed_), n,
                stereo.begin() + static_cast<std::ptrdiff_t>(done));
    tickUsed_ += n;
    done += n;
  }
  std::fill(stereo.begin() + static_cast<std::ptrdiff_t>(done), stereo.end(), std::int16_t{0});
}

LoadedModule::Progress LoadedModule::progress() const { return playing_ ? progress_ : Progress{}; }

}  // namespace zv
