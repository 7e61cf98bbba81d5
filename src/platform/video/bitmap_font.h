#pragma once
// The two bitmap fonts, both code page 437: font 0 of the graphics screen and the glyphs of the
// 80x25 text console. The tables are generated at build time (tools/psf2cpp) from
// Debian's console fonts Uni2-VGA8 and Uni2-VGA16.
//
// Each glyph is 8 pixels wide: row r of glyph c is kFontX[c][r], bit 7 the leftmost pixel.

#include <array>
#include <cstdint>

namespace zv {

template <int Height>
using BitmapFont = std::array<std::array<std::uint8_t, Height>, 256>;

extern const BitmapFont<8> kFont8x8;    // font 0 of the graphics screen, CP437
extern const BitmapFont<16> kFont8x16;  // the 80x25 text console, CP437

}  // namespace zv
