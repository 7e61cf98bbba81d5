#pragma once
// An output without a thread: whoever holds it pulls the mix when it likes. The tests and
// the benchmark hear the kit through it; it can also play a host that has no sound.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kit/sound_output.h"

namespace zv {

class CaptureOutput final : public SoundOutput {
 public:
  // detects: whether the kit finds a card; refusal: when not empty, Open fails with it.
  explicit CaptureOutput(bool detects = true, std::string refusal = {})
      : detects_(detects), refusal_(std::move(refusal)) {}

  bool Detect() override { return detects_; }
  bool Open(const AudioFormat& format, Render render, std::string& error) override;
  void Close() override { render_ = nullptr; }
  unsigned bufferFrames() const override { return BufferFramesFor(format_.rate); }

  bool isOpen() const { return static_cast<bool>(render_); }
  const AudioFormat& format() const { return format_; }
  // The next `frames` frames of the mix in the open format; empty when closed.
  std::vector<std::uint8_t> Pull(unsigned frames);

 private:
  bool detects_;
  std::string refusal_;
  AudioFormat format_;
  Render render_;
};

}  // namespace zv
