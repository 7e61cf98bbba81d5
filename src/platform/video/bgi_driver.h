#pragma once
// svga256.bgi, our graphics driver descriptor. The file tells initgraph which modes the driver
// offers and which palette the screen starts with. Layout (little-endian):
//   0   6  magic "ZVBGI\x1A"
//   6   1  format version, 1
//   7   1  length n of the driver name, 1-16
//   8   n  driver name, upper-case ASCII ("SVGA256")
//   .   1  mode count m, 1-16
//   .  5m  per mode: mode number (1 byte), width, height (2 bytes each)
//   .  768 the default palette: 256 x (red, green, blue), each 0-63
// Nothing may follow the palette except zero bytes (the container pads entries with them).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/video/screen.h"

namespace zv {

struct BgiMode {
  std::uint8_t number = 0;
  std::uint16_t width = 0, height = 0;
};

struct BgiDriver {
  std::string name;
  std::vector<BgiMode> modes;
  std::array<Rgb6, 256> palette{};

  static std::optional<BgiDriver> Parse(std::span<const std::uint8_t> bytes, std::string& error);
  std::vector<std::uint8_t> Serialize() const;
  const BgiMode* mode(int number) const;
};

// The standard VGA power-on palette: 16 EGA colours, 16 greys, nine rings of 24 hues, 8 black.
std::array<Rgb6, 256> StandardVgaPalette();

// The SVGA256 driver this program ships: mode 2 is 640x480.
BgiDriver Svga256Driver();

}  // namespace zv
