#include "platform/dos/ports.h"

namespace zv {

void Ports::outportb(std::uint16_t port, std::uint8_t value) {
  if (port == PortState::kFloppyDor) state_.floppyDor = value;
}

}  // namespace zv
