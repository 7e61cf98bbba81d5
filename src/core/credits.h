#pragma once
// The credits: the rows of the closing screen's box that name the magazine and its
// staff, and the help page's release line. The box itself (its frame, its blank and ruled
// rows) is the program's; these rows are the issue's, written in its `credits` file and
// compiled in by zvpack as the code word's hash is. Every text is CP437 and exactly as wide
// as its place, so the frame around it stays whole.

#include <cstddef>
#include <string_view>

namespace zv {

struct Credits {
  // The outer box's rows between its ║ … ║.
  static constexpr std::size_t kBoxWidth = 71;
  // The staff box's rows between its │ … │.
  static constexpr std::size_t kStaffWidth = 63;
  // The help page's lines start at x 1 of the 602-pixel main window, 8 pixels a character.
  static constexpr std::size_t kReleaseWidth = 75;

  std::string_view masthead;  // the magazine's name and its tagline
  std::string_view rights;    // the year, the group, the rights
  std::string_view editor;    // the editor's nickname, in its frame of shades
  std::string_view roles;     // who did what
  std::string_view address;   // the name and the postal address letters go to
  std::string_view contact;   // the BBS and the FidoNet address
  std::string_view release;   // the help's line with the number and date (at most 75)
};

}  // namespace zv
