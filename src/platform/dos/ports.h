#pragma once
// I/O ports the program writes. The floppy controller's digital output register (0x3F2) is the
// one that matters: its bits 4-7 switch the motors of drives A-D, and with them their lights.

#include <cstdint>
#include <utility>
#include <vector>

namespace zv {

struct PortState {
  static constexpr std::uint16_t kFloppyDor = 0x3F2;
  std::uint8_t floppyDor = 0x0C;  // controller enabled, DMA on, no motor running
  int motorLights() const { return floppyDor >> 4; }
};

class Ports {
 public:
  void outportb(std::uint16_t port, std::uint8_t value);
  const PortState& state() const { return state_; }
  // The most recent writes, in order (the drive lights' byte sequence can be read back).
  const std::vector<std::pair<std::uint16_t, std::uint8_t>>& writes() const { return writes_; }

 private:
  PortState state_;
  std::vector<std::pair<std::uint16_t, std::uint8_t>> writes_;
};

}  // namespace zv
