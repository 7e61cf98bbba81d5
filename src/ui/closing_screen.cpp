#include "ui/closing_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "core/waits.h"
#include "platform/dos/cp437.h"

namespace zv {
namespace {

// 13 lines of 79 characters: the box between three blanks on each side. The frame is the
// program's; six of its rows carry the credits between their edges.
struct Row {
  std::string_view left;                       // the row, or its frame up to the credit
  std::string_view Credits::*credit = nullptr;  // the credit it carries, if any
  std::size_t width = 0;                       // the credit's columns
  std::string_view right = {};                 // the frame after the credit
};

constexpr std::string_view kOuterLeft = "   ║"_cp, kOuterRight = "║   "_cp;
constexpr std::string_view kStaffLeft = "   ║   │"_cp, kStaffRight = "│   ║   "_cp;

constexpr std::array<Row, 13> kBox = {{
    {"   ╔═══════════════════════════════════════════════════════════════════════╗   "_cp},
    {"   ║▒                                                                     ▒║   "_cp},
    {kOuterLeft, &Credits::masthead, Credits::kBoxWidth, kOuterRight},
    {kOuterLeft, &Credits::rights, Credits::kBoxWidth, kOuterRight},
    {"   ║   ┌───────────────────────────────────────────────────────────────┐   ║   "_cp},
    {"   ║   ╞═══════════════════════════ Készítö: ══════════════════════════╡   ║   "_cp},
    {kStaffLeft, &Credits::editor, Credits::kStaffWidth, kStaffRight},
    {kStaffLeft, &Credits::roles, Credits::kStaffWidth, kStaffRight},
    {kStaffLeft, &Credits::address, Credits::kStaffWidth, kStaffRight},
    {"   ║   │                                                               │   ║   "_cp},
    {"   ╟───┴───────────────────────────────────────────────────────────────┴───╢   "_cp},
    {kOuterLeft, &Credits::contact, Credits::kBoxWidth, kOuterRight},
    {"   ╚═══════════════════════════════════════════════════════════════════════╝   "_cp},
}};

constexpr bool AllOfWidth(std::size_t width) {
  for (const Row& row : kBox)
    if (row.left.size() + row.width + row.right.size() != width) return false;
  return true;
}
static_assert(AllOfWidth(79));

// A row as it is written: a credit is cut or filled with blanks to its place, so that a
// missing or a wrong one never breaks the frame.
std::string BoxRow(const Row& row, const Credits& credits) {
  std::string line(row.left);
  if (row.credit) {
    std::string text(credits.*row.credit);
    text.resize(row.width, ' ');
    line += text;
    line += row.right;
  }
  return line;
}

}  // namespace

void ShowClosingScreen(Zv& zv) {
  Console& c = zv.m.console;
  c.textcolor(2);
  c.highvideo();
  c.clrscr();
  c.gotoxy(1, 13);
  // The thirteenth line break, on row 25, scrolls the box up to rows 12-24.
  for (const Row& row : kBox) c.WriteLine(BoxRow(row, zv.resources.credits));
  WaitForKey(zv, 412);
}

}  // namespace zv
