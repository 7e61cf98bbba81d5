#include "platform/dos/ports.h"

namespace zv {

std::string DriveLightsText(const PortState& ports) {
  std::string text;
  if (ports.motorLights() == 0) return text;
  for (int drive = 0; drive < 4; ++drive) {
    if (drive > 0) text += ' ';
    text += static_cast<char>('A' + drive);
    text += (ports.driveLights() & (1 << drive)) ? ":\u25CF" : ":\u25CB";
  }
  return text;
}

void Ports::outportb(std::uint16_t port, std::uint8_t value) {
  // A long run blinks the lights for hours; keep the most recent writes only.
  constexpr std::size_t kKept = 1 << 16;
  if (writes_.size() == kKept) writes_.erase(writes_.begin(), writes_.begin() + kKept / 2);
  writes_.emplace_back(port, value);
  if (port == PortState::kFloppyDor) state_.floppyDor = value;
}

}  // namespace zv
