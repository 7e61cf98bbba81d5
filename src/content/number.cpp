/*
 * Parses in 64 bits and checks the range after each digit, so a long text is refused before the
 * sum can overflow.
 */
#include "content/number.h"

namespace zv {

std::optional<std::int32_t> ConvertNumber(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  const bool hex = !text.empty() && text[0] == '$';
  if (hex) text.remove_prefix(1);
  // A lone sign or a lone $ ends here too.
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    value = value * (hex ? 16 : 10) + static_cast<unsigned>(digit);
    if (value > 0xFFFFFFFFull) return std::nullopt;
  }
  if (hex) {
    // Hexadecimal digits give the 32-bit pattern itself: $FFFFFFFF is -1.
    const auto pattern = static_cast<std::uint32_t>(value);
    // Negating the unsigned pattern wraps modulo 2^32, so -$FFFFFFFF gives 1.
    const auto v = static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
    return v;
  }
  // The magnitude of a negative number may be one larger: -2147483648 converts, 2147483648 does
  // not.
  if (value > (negative ? 2147483648ull : 2147483647ull)) return std::nullopt;
  return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value));
}

}  // namespace zv
