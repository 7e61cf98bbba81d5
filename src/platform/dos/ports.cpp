#include "platform/dos/ports.h"

namespace zv {

void Ports::outportb(std::uint16_t port, std::uint8_t value) {
  // A long run blinks the lights for hours; keep the most recent writes only.
  constexpr std::size_t kKept = 1 << 16;
  if (writes_.size() == kKept) writes_.erase(writes_.begin(), writes_.begin() + kKept / 2);
  writes_.emplace_back(port, value);
  if (port == PortState::kFloppyDor) state_.floppyDor = value;
}

}  // namespace zv
