#pragma once
// One loaded module, rendered by libxmp: the only place that talks to the library.

#include <cstdint>
#include <span>
#include <string_view>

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
  // Renders frames of 16-bit stereo; silence when not playing.
  void Render(std::span<std::int16_t> stereo);
  // The order being played, 0 first, and how often the song has come round to its start:
  // one look at the player for both.
  struct Progress {
    int position = 0, loops = 0;
  };
  Progress progress() const;

 private:
  void* context_ = nullptr;  // the library's context
  bool loaded_ = false;
  bool playing_ = false;
  int channels_ = 0;
  // The library's last tick (its buffer, valid until the next tick), how much of it Render has
  // handed on, and where the song was at that tick.
  std::span<const std::int16_t> tick_;
  std::size_t tickUsed_ = 0;
  Progress progress_;
};

}  // namespace zv
