/*
 * Converts text between UTF-8 and CP437 at run time. Towards CP437, each sequence is decoded and
 * looked up, and the first failure drops the whole result; the other way, each byte goes through
 * the table to AppendUtf8.
 */
#include "platform/dos/cp437.h"

namespace zv {

std::optional<std::uint8_t> UnicodeToCp437(char32_t c) { return cp437_detail::FromUnicode(c); }

std::optional<std::string> Utf8ToCp437(std::string_view utf8, char32_t* bad) {
  std::string out;
  // An upper bound, since a sequence of one to four bytes becomes one byte.
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto c = cp437_detail::NextCodePoint(utf8, i);
    if (!c) {
      // Unambiguous, because a real U+0000 does have a byte.
      if (bad) *bad = 0;
      return std::nullopt;
    }
    const auto b = cp437_detail::FromUnicode(*c);
    if (!b) {
      if (bad) *bad = *c;
      return std::nullopt;
    }
    out.push_back(static_cast<char>(*b));
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    // For é, U+00E9, the two bytes are 0xC3 and 0xA9.
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  for (const char ch : cp437) {
    const auto b = static_cast<unsigned char>(ch);
    // Byte 0 becomes a space, so it does not survive a round trip.
    AppendUtf8(out, b == 0 ? U' ' : kCp437ToUnicode[b]);
  }
  return out;
}

}  // namespace zv
