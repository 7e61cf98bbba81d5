#pragma once
// I/O ports the program writes. The floppy controller's digital output register (0x3F2) is the
// one that matters: its bits 4-7 switch the motors of drives A-D, and with them their lights.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zv {

struct PortState {
  static constexpr std::uint16_t kFloppyDor = 0x3F2;
  std::uint8_t floppyDor = 0x0C;  // controller enabled, DMA on, no motor running
  // The motors running, bit 0 drive A.
  int motorLights() const { return floppyDor >> 4; }
  // A drive's light shines while its motor runs and the controller has it selected (bits 0-1):
  // of four motors switched on together only the selected drive's light is lit.
  int driveLights() const { return motorLights() & (1 << (floppyDor & 3)); }
  // What a window shows of the lights: motors and the lit drive.
  int shownLights() const { return motorLights() << 4 | driveLights(); }
};

// The lights as a title shows them, "A:● B:○ C:○ D:○" (UTF-8): lit drives filled, the others
// hollow; empty while no motor runs.
std::string DriveLightsText(const PortState& ports);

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
