#pragma once
// The markup of the magazine's texts: the bytes that switch the pen's colour and place
// pictures, and how a marker's argument is read. The page drawing acts on them; zvpack checks
// the articles by the same reading.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zv::markup {

// Markup bytes (CP437 glyphs ⌠ ⌡ « »): the highlight colour, the base colour, a colour marker
// («14.) and a picture marker (»name.).
constexpr std::uint8_t kHighlight = 0xF4, kBase = 0xF5, kColour = 0xAE, kPicture = 0xAF;

// Reads the argument of a marker whose byte stands just before text[i], going no further than
// `end`: the first byte is passed over either way (and taken unless it is the point), then
// bytes up to the point, of which the first 8 are kept; the point is passed over. Returns the
// index after the argument.
std::size_t ReadArgument(std::string_view text, std::size_t i, std::size_t end, std::string& argument);

}  // namespace zv::markup
