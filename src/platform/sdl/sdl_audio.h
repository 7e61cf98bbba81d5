#pragma once
// The host's sound output through SDL2 audio: the card devices of the kit all play here, at
// the configured mixing rate and output mode (SDL converts when the hardware differs).

#include <cstdint>
#include <string>

#include "platform/kit/sound_output.h"

namespace zv {

class SdlAudioOutput final : public SoundOutput {
 public:
  SdlAudioOutput() = default;
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  bool Detect() override;
  bool Open(const AudioFormat& format, Render render, std::string& error) override;
  void Close() override;
  unsigned bufferFrames() const override { return frames_; }

 private:
  bool Init(std::string& error);
  static void Callback(void* self, std::uint8_t* stream, int length);

  bool initialised_ = false;
  std::uint32_t device_ = 0;
  unsigned frames_ = 0;
  Render render_;
};

}  // namespace zv
