#pragma once
// Code page 437: the magazine's only character set. Its texts stay readable in our sources as
// UTF-8 and become CP437 bytes at compile time: "Súlyos hiba!"_cp.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

namespace cp437_detail {

constexpr std::array<char32_t, 128> kHigh = {
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0'};

constexpr std::array<char32_t, 32> kLow = {
    U'\0', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼'};

constexpr std::array<char32_t, 256> BuildTable() {
  std::array<char32_t, 256> table{};
  for (std::size_t i = 0; i < 32; ++i) table[i] = kLow[i];
  for (std::size_t i = 32; i < 127; ++i) table[i] = static_cast<char32_t>(i);
  table[127] = U'⌂';
  for (std::size_t i = 0; i < 128; ++i) table[128 + i] = kHigh[i];
  return table;
}

// The byte for a code point; ASCII maps to itself, ő and ű to ô and û as the magazine writes them.
constexpr std::optional<std::uint8_t> FromUnicode(char32_t c) {
  if (c < 0x80) return static_cast<std::uint8_t>(c);
  if (c == U'ő') return 0x93;
  if (c == U'ű') return 0x96;
  for (std::size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == c) return static_cast<std::uint8_t>(0x80 + i);
  for (std::size_t i = 1; i < kLow.size(); ++i)
    if (kLow[i] == c) return static_cast<std::uint8_t>(i);
  if (c == U'⌂') return 0x7F;
  return std::nullopt;
}

// Decodes one UTF-8 sequence at s[i], advancing i; nullopt for malformed input.
constexpr std::optional<char32_t> NextCodePoint(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  int extra = 0;
  char32_t c = 0;
  if (b0 < 0x80) {
    c = b0;
  } else if ((b0 >> 5) == 6) {
    extra = 1, c = b0 & 0x1F;
  } else if ((b0 >> 4) == 14) {
    extra = 2, c = b0 & 0x0F;
  } else if ((b0 >> 3) == 30) {
    extra = 3, c = b0 & 0x07;
  } else {
    return std::nullopt;
  }
  for (int k = 1; k <= extra; ++k) {
    if (i + k >= s.size()) return std::nullopt;
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (b & 0x3F);
  }
  i += extra + 1;
  return c;
}

template <std::size_t N>
struct Utf8Literal {
  char text[N]{};
  constexpr Utf8Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
  }
};

template <std::size_t N>
struct Cp437Bytes {
  char bytes[N]{};
  std::size_t size = 0;
};

template <Utf8Literal S>
consteval auto Encode() {
  Cp437Bytes<sizeof(S.text)> out;
  const std::string_view in(S.text, sizeof(S.text) - 1);
  std::size_t i = 0;
  while (i < in.size()) {
    const auto c = NextCodePoint(in, i);
    if (!c) throw "malformed UTF-8 in a CP437 literal";
    const auto b = FromUnicode(*c);
    if (!b) throw "character outside code page 437";
    out.bytes[out.size++] = static_cast<char>(*b);
  }
  return out;
}

template <Utf8Literal S>
inline constexpr auto kEncoded = Encode<S>();

}  // namespace cp437_detail

// Unicode code point of every CP437 byte (0x01-0x1F and 0x7F as their graphic glyphs).
inline constexpr std::array<char32_t, 256> kCp437ToUnicode = cp437_detail::BuildTable();

// "Súlyos hiba!"_cp: the CP437 bytes of a UTF-8 literal, checked at compile time.
template <cp437_detail::Utf8Literal S>
constexpr std::string_view operator""_cp() {
  return std::string_view(cp437_detail::kEncoded<S>.bytes, cp437_detail::kEncoded<S>.size);
}

// Run-time conversions. ToCp437 gives nullopt when a character has no CP437 byte or the
// UTF-8 is malformed; `bad` then holds the offending code point (0 for malformed input).
std::optional<std::string> Utf8ToCp437(std::string_view utf8, char32_t* bad = nullptr);
std::optional<std::uint8_t> UnicodeToCp437(char32_t c);
std::string Cp437ToUtf8(std::string_view cp437);
void AppendUtf8(std::string& out, char32_t c);

}  // namespace zv
