// Any bytes as typed text from the window: the keyboard's CP437 bytes are no more than the
// bytes typed, agree with the plain CP437 conversion wherever that converts the whole text,
// and come back unchanged through UTF-8 (the console shows byte 0 as a blank).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/cp437.h"
#include "platform/dos/keyboard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view typed(reinterpret_cast<const char*>(data), size);
  const std::string bytes = zv::TextInputToCp437(typed);
  if (bytes.size() > size) __builtin_trap();
  if (const auto plain = zv::Utf8ToCp437(typed); plain && *plain != bytes) __builtin_trap();
  std::string shown = bytes;
  for (char& b : shown)
    if (b == 0) b = ' ';
  if (zv::TextInputToCp437(zv::Cp437ToUtf8(shown)) != shown) __builtin_trap();
  return 0;
}
