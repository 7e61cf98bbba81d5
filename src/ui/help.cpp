/*
 * Draws a fixed table of text lines, each at its own height, then waits for a key and blanks the
 * window. The same table feeds two outputs: the graphics screen, line by line, and TellScreen,
 * which gets the texts alone as a list. Nothing is drawn again here afterwards, so the caller has
 * to restore its own page.
 */
#include "ui/help.h"

#include <array>
#include <string_view>

#include "content/page_wipe.h"
#include "content/screen_text.h"
#include "core/screen_layout.h"
#include "platform/dos/cp437.h"

namespace zv {
namespace {

// A line of the page: its y in the main window and its text, in white or in the normal text
// colour. The release line is the issue's own, from its credits.
struct HelpLine {
  int y;
  bool white;
  std::string_view text;
  // When set, the drawing loop takes the credits' release line and ignores text, so such a row
  // needs no text of its own.
  bool release = false;
};

// The lines stand 10 pixels apart, with one step left out between 310 and 330. The size must
// follow the number of rows: with more rows than 34 it does not compile, with fewer the spare
// entries become empty lines at y 0.
constexpr std::array<HelpLine, 34> kHelp = {{
    {10, true, "A fômenüben:"_cp},
    {20, true, "~~~~~~~~~~~~"},
    {30, false, "- ↑     Billentyûre lehet az inverz keretet felfelé mozgatni."_cp},
    {40, false, "- ↓     Billentyûre lehet az inverz keretet lefelé mozgatni."_cp},
    {50, false, "- <-    Gomb lenyomására 1 oldallal balra lapoz,"_cp},
    {60, false, "- ->    viszont 1 oldallal jobbra."},
    {70, false, "- l     Inverz keret szinét állíthatod vele."_cp},
    {80, false, "- ENTER Az inverz keret által éppen kijelölt cikket/képet jeleníti meg."_cp},
    {90, false, "- ESC   Kilépés. (DISCOnnecting)"_cp},
    {100, true, "Az \"almenüben\":"_cp},
    {110, true, "~~~~~~~~~~~~~~~"},
    {120, false, "- ↑     Felfelé (A cikk eleje felé) lapoz."_cp},
    {130, false, "- ↓     Lefelé  (A cikk vége  felé) lapoz."_cp},
    {140, false, "- ENTER vagy ESC Kilép az aktuális cikkbôl."_cp},
    {150, true, "A fômenüben és az \"almenüben\" egyaránt mûködik:"_cp},
    {160, true, "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~"},
    {170, false, "- F1       Ez az \"ablak\"."},
    {180, false, "- +,-      A hangerô növelése/csökkentése."_cp},
    {190, false, "- *,/      Az erôsítés növelése/csökkentése."_cp},
    {200, false, "- 1,2,3... A számnak megfelelô zenére áll. Ha music#6,music#7..."_cp},
    {210, false, "        néven az aktuális könyvtárba raksz zenéket (mod, s3m, mtm),"_cp},
    {220, false, "        akkor ezeket értelemszerûen a 6,7... számokkal tudod lejátszani."_cp},
    {230, false, "-t         Lapozó/törlô \"effekt\" ki/be."_cp},
    {240, false, "-o         Ora."},
    {250, false, "-c         Színbeállítás külön-külön."_cp},
    {260, false, "-s         Színbeállítás egyszerre."_cp},
    {270, false, "-v         A LEDek villogását lehet ki/be-kapcsolni."_cp},
    {280, false, "-m         Lementi az aktuális cikket."_cp},
    {290, false, "-b         A beállításokat lementi   (A ZV_SET.INI fájlba)."_cp},
    {300, false, "-r         A beállításokat reset-eli (Ha van ZV_SET.INI)."_cp},
    {310, false, "-Shift+Tab Gyors kilépés."_cp},
    {330, true, {}, true},
    {340, true, "A készítôk listája külön cikkben olvasható!"_cp},
    {350, true, "(C) 1997 Blorvik. Minden jog fenntartva! All rights reserved!"},
}};

// Copies the texts in table order. The release row passes on its own text field here, not the line
// from the credits, which is looked up only while drawing.
constexpr std::array<std::string_view, kHelp.size()> HelpTexts() {
  std::array<std::string_view, kHelp.size()> texts{};
  for (std::size_t i = 0; i < kHelp.size(); ++i) texts[i] = kHelp[i].text;
  return texts;
}

}  // namespace

void ShowHelp(Zv& zv) {
  Graphics& g = zv.m.gfx;
  // BlankViewport is given no area, so the window has to be chosen before it, here and again after
  // the key.
  UseArea(g, area::kMainWindow);
  BlankViewport(zv);
  for (const HelpLine& line : kHelp) {
    // The normal text colour is read afresh for each showing, so the page follows a colour the
    // reader has just changed.
    g.setcolor(line.white ? 15 : zv.state.normalColour);
    g.outtextxy(1, line.y, line.release ? zv.resources.credits.release : line.text);
  }
  TellScreen(zv, "Súgó", HelpTexts());
  zv.m.keys.getch();
  UseArea(g, area::kMainWindow);
  BlankViewport(zv);
}

}  // namespace zv
