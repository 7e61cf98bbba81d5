#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zv {

// A whole number as the magazine's texts write it: an optional sign, then decimal digits or
// '$' and hexadecimal digits, as a signed 32-bit value. An empty text, any other character or
// a value beyond 32 bits does not convert. The catalogue, the colour markers and the
// preferences file read their numbers with it.
std::optional<std::int32_t> ConvertNumber(std::string_view text);

}  // namespace zv
