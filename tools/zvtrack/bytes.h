#pragma once
// Appending the fields of a binary file: bytes, little- and big-endian words, fixed-width text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zv::modwriter {

using Bytes = std::vector<std::uint8_t>;

inline void Put8(Bytes& out, int v) { out.push_back(static_cast<std::uint8_t>(v)); }
inline void Put16le(Bytes& out, unsigned v) {
  Put8(out, static_cast<int>(v & 0xFF));
  Put8(out, static_cast<int>((v >> 8) & 0xFF));
}
inline void Put32le(Bytes& out, std::uint32_t v) {
  Put16le(out, v & 0xFFFF);
  Put16le(out, v >> 16);
}
inline void Put16be(Bytes& out, unsigned v) {
  Put8(out, static_cast<int>((v >> 8) & 0xFF));
  Put8(out, static_cast<int>(v & 0xFF));
}
// The text in a field of `width` bytes, cut or filled with zeros.
inline void PutText(Bytes& out, const std::string& text, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) Put8(out, i < text.size() ? text[i] : 0);
}
inline void PutText(Bytes& out, const std::string& text) { PutText(out, text, text.size()); }
inline void Poke16le(Bytes& out, std::size_t at, unsigned v) {
  out[at] = static_cast<std::uint8_t>(v & 0xFF);
  out[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}
inline void AlignTo16(Bytes& out) {
  while (out.size() % 16 != 0) out.push_back(0);
}

}  // namespace zv::modwriter
