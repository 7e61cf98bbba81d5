#pragma once
// The "No Sound" device's output: a timer thread that asks for the mix at the pace a card
// would and throws it away, so the song moves on as if it were heard.

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/kit/sound_output.h"

namespace zv {

class TimerOutput final : public SoundOutput {
 public:
  ~TimerOutput() override { Close(); }
  bool Detect() override { return true; }
  bool Open(const AudioFormat& format, Render render, std::string& error) override;
  void Close() override;
  unsigned bufferFrames() const override { return frames_; }

 private:
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  unsigned frames_ = 0;
};

}  // namespace zv
