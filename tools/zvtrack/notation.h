#pragma once
// The text notation of zvtrack (see NOTATION.md): compiled into a Song, then into the bytes
// of a module.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "song.h"

namespace zv::modwriter {

// A fault in a notation source; what() reads "FILE:LINE: message".
class NotationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct CompiledSong {
  Song song;
  std::size_t sizeLimit = 0;  // "limit N": the module may not be larger; 0 = no limit
};

// fileName only names the source in messages.
CompiledSong CompileNotation(std::string_view text, const std::string& fileName);

// Compiles and writes the module in the format the source names; every fault, also those the
// writer finds, comes back as a NotationError with the source line where there is one.
std::vector<std::uint8_t> BuildModule(std::string_view text, const std::string& fileName);

}  // namespace zv::modwriter
