#include "ui/closing_screen.h"

#include <array>
#include <string_view>

#include "core/waits.h"
#include "platform/dos/cp437.h"

namespace zv {
namespace {

// 13 lines of 79 characters: the box between three blanks on each side.
constexpr std::array<std::string_view, 13> kBox = {
    "   ╔═══════════════════════════════════════════════════════════════════════╗   "_cp,
    "   ║▒                                                                     ▒║   "_cp,
    "   ║   ── Zendavor #1 ── a lemezújság, amit a floppy is szívesen olvas ──  ║   "_cp,
    "   ║                (C) 1997 Blorvik. Minden jog fenntartva!               ║   "_cp,
    "   ║   ┌───────────────────────────────────────────────────────────────┐   ║   "_cp,
    "   ║   ╞═══════════════════════════ Készítö: ══════════════════════════╡   ║   "_cp,
    "   ║   │                     ░░░░░ Pixelmókus ░░░░░                    │   ║   "_cp,
    "   ║   │     főszerkesztő, kódoló, zeneszerző, rajzoló és kávéfőző     │   ║   "_cp,
    "   ║   │         Kiss Pixel, Képzelet utca 0., 9999 Sehol-Alsó         │   ║   "_cp,
    "   ║   │                                                               │   ║   "_cp,
    "   ╟───┴───────────────────────────────────────────────────────────────┴───╢   "_cp,
    "   ║                ∙∙∙ e-mail: pixelmokus@sehol.invalid ∙∙∙               ║   "_cp,
    "   ╚═══════════════════════════════════════════════════════════════════════╝   "_cp,
};

constexpr bool AllOfWidth(std::size_t width) {
  for (const std::string_view line : kBox)
    if (line.size() != width) return false;
  return true;
}
static_assert(AllOfWidth(79));

}  // namespace

void ShowClosingScreen(Zv& zv) {
  Console& c = zv.m.console;
  c.textcolor(2);
  c.highvideo();
  c.clrscr();
  c.gotoxy(1, 13);
  // The thirteenth line break, on row 25, scrolls the box up to rows 12-24.
  for (const std::string_view line : kBox) c.WriteLine(line);
  WaitForKey(zv, 412);
}

}  // namespace zv
