/*
 * Keeps the mixing callback handed to Open and runs it in Pull on the caller's own thread, so
 * sound advances only when someone asks for frames.
 */
#include "platform/kit/sound_capture_output.h"

namespace zv {

bool CaptureOutput::Open(const AudioFormat& format, Render render, std::string& error) {
  if (!refusal_.empty()) {
    error = refusal_;
    return false;
  }
  format_ = format;
  render_ = std::move(render);
  return true;
}

std::vector<std::uint8_t> CaptureOutput::Pull(unsigned frames) {
  if (!render_) return {};
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(frames) * static_cast<std::size_t>(format_.frameBytes()));
  render_(bytes);
  return bytes;
}

}  // namespace zv
