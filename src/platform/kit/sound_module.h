#pragma once
// One loaded module, rendered by libxmp: the only place that talks to the library.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zv {

class LoadedModule {
 public:
  LoadedModule();
  ~LoadedModule();
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  // The kit's code: 0, 15 for a file that is no module, 17 for a module that breaks while
  // it is read, 2 when memory runs out. `loaders` are the library's names of the formats the
  // asking player takes; bytes the library reads as anything else (a damaged MOD looks like
  // one of the packed formats it converts through a temporary file) are refused unread, so
  // the library never writes a file of its own.
  int Load(std::span<const std::uint8_t> bytes, std::span<const std::string_view> loaders);
  int channels() const { return channels_; }

  // Starts from the first order, looping for ever. False when the rate cannot be mixed.
  bool Start(unsigned rate);
  void Stop();
  bool playing() const { return playing_; }
  // The next scratch.size() / 2 frames of 16-bit stereo; silence when not playing. The library
  // is run ahead, a block of ticks at a time, and each call hands on the next frames of that
  // block: what is heard and where the song is reported to be are the same as if the ticks
  // were asked for one by one, as each call needs them. The frames are the block's own where
  // they lie in it whole, else written into `scratch`.
  std::span<const std::int16_t> Render(std::span<std::int16_t> scratch);
  // The order being played, 0 first, and how often the song has come round to its start, at
  // the tick of the last frame Render handed on.
  struct Progress {
    int position = 0, loops = 0;
  };
  Progress progress() const;

 private:
  void* context_ = nullptr;  // the library's context
  bool loaded_ = false;
  bool playing_ = false;
  int channels_ = 0;
  // One tick of the block: where its frames end in ahead_, where the song was at it, and
  // whether the library refused it (a tick without frames, after which a call hands on
  // silence for the rest of its buffer).
  struct Tick {
    std::size_t end = 0;
    Progress progress;
    bool refused = false;
  };
  // Runs the library for the next block: ticks until kAheadFrames are held or one is refused.
  void RenderAhead();
  // Render's frames copied tick by tick, across blocks and refused ticks.
  void Copy(std::span<std::int16_t> stereo);

  // Enough ticks at a time that a wake-up of the output's thread seldom runs the library: at
  // 44100 Hz, eight of the host output's 512-frame buffers. Each run of the library after the
  // thread has slept costs far more than its ticks alone, its code and state being out of the
  // cache by then. The module's level and the effects
  // are mixed later, as each buffer is pulled, so running ahead delays nothing that is heard.
  static constexpr std::size_t kAheadFrames = 4096;
  std::vector<std::int16_t> ahead_;  // the block's frames; those before read_ are handed on
  std::size_t read_ = 0;
  std::vector<Tick> ticks_;  // the block's ticks; those before nextTick_ are handed on
  std::size_t nextTick_ = 0;
  Progress progress_;  // at the tick of the last frame handed on
};

}  // namespace zv
