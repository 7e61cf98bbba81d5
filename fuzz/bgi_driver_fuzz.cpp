// The driver descriptor reader on arbitrary bytes: it refuses or accepts, never crashes, and
// what it accepts writes back to the same driver.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/video/bgi_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto driver = zv::BgiDriver::Parse(std::span(data, size), error);
  if (!driver) return 0;
  const auto bytes = driver->Serialize();
  const auto again = zv::BgiDriver::Parse(bytes, error);
  if (!again || again->Serialize() != bytes) __builtin_trap();
  return 0;
}
