/*
 * Runs the table of contents as a loop: each pass writes the page counter, reads one byte and
 * sends it through a table of key rows. The handlers share the reader's state, where the current
 * item, the first item of the page, the page number and the bar's offset have to move together.
 * Items count from 1, 20 to a page and 10 pixels to a line. Moving handlers only erase the old bar
 * or turn the page; a row that runs in every pass then draws the bar at its new place.
 */
#include "ui/main_menu.h"

#include <array>
#include <functional>
#include <string>

#include "content/page_render.h"
#include "content/page_wipe.h"
#include "content/screen_text.h"
#include "ui/restricted_gate.h"
#include "core/screen_layout.h"
#include "gif/show_picture.h"
#include "sound/effects.h"
#include "ui/article_viewer.h"
#include "ui/god_mode.h"
#include "ui/key_rows.h"

namespace zv {
namespace {

using Pass = KeyPass;

enum class Side { kLeft, kRight };

// One page turn: the button shown pressed (with the click) while the new page is drawn, then
// the button restored from the pixels under it.
void PressPageButton(Zv& zv, Side side, const std::function<void(ReaderState&)>& change) {
  // The change runs before DrawMenuPage, so the page is drawn from the new first item; whatever a
  // caller alters after this function returns comes too late for that drawing. The whole screen is
  // chosen again before the button is put back, because the coordinates of the saved box belong to
  // it.
  Graphics& g = zv.m.gfx;
  const ScreenBox& b = side == Side::kRight ? button::kRight : button::kLeft;
  UseArea(g, area::kWholeScreen);
  const ImageBlock saved = SaveBox(g, b);
  PlayClick(zv);
  ShowPicture(zv, side == Side::kRight ? "jobbra.gif" : "balra.gif", false, b.x1, b.y1, false);
  change(zv.state);
  DrawMenuPage(zv);
  UseArea(g, area::kWholeScreen);
  g.putimage(b.x1, b.y1, saved);
}

// The bar is erased in colour 0 before the offset moves, since afterwards its old place would be
// lost. Stepping from item 20 gives 21, and 21 % 20 is 1: the page turns and the offset, by then
// 200, returns to 0.
void Down(Pass& p) {
  ReaderState& s = p.zv.state;
  if (s.currentItem >= Catalogue::kEntries) return;
  DrawSelectionBar(p.zv, 0);
  s.barOffset += 10;
  s.currentItem += 1;
  if (s.currentItem % 20 == 1) {
    s.barOffset = 0;
    PressPageButton(p.zv, Side::kRight, [](ReaderState& r) { r.firstItem += 20; });
    s.pageNumber += 1;
  }
}

// The mirror of Down: from item 21 the step gives 20, and 20 % 20 is 0, so the previous page comes
// up with the bar on its twentieth line, at offset 19 * 10 = 190.
void Up(Pass& p) {
  ReaderState& s = p.zv.state;
  if (s.currentItem <= 1) return;
  DrawSelectionBar(p.zv, 0);
  s.barOffset -= 10;
  s.currentItem -= 1;
  if (s.currentItem % 20 == 0) {
    s.barOffset = 190;
    PressPageButton(p.zv, Side::kLeft, [](ReaderState& r) { r.firstItem -= 20; });
    s.pageNumber -= 1;
  }
}

// Items 1 to 20 are the first page, with nothing to its left. The bar's offset is untouched, so
// the bar keeps its line: item 27 becomes item 7.
void Left(Pass& p) {
  if (p.zv.state.currentItem <= 20) return;
  PressPageButton(p.zv, Side::kLeft, [](ReaderState& r) {
    r.firstItem -= 20, r.currentItem -= 20, r.pageNumber -= 1;
  });
}

// The test is on the item, not the page: if there were 50 entries, item 30 would move to 50, but
// item 31 would stay although a shorter page follows.
void Right(Pass& p) {
  if (p.zv.state.currentItem + 20 > Catalogue::kEntries) return;
  PressPageButton(p.zv, Side::kRight, [](ReaderState& r) {
    r.firstItem += 20, r.currentItem += 20, r.pageNumber += 1;
  });
}

void ShowSectionPicture(Zv& zv) {
  Graphics& g = zv.m.gfx;
  BlankViewport(zv);
  // The number is checked before it indexes the pictures. Outside 1 to 15 no picture is drawn, but
  // the title is still told and a key awaited.
  const int slot = zv.catalogue.numbers[zv.state.currentItem];
  if (slot >= 1 && slot <= 15) ShowPicture(zv, zv.sectionPictures[slot], false, 0, 0, false);
  TellScreen(zv, "Kép: " + ReadableText(zv.catalogue.titles[zv.state.currentItem], false), {});
  zv.m.keys.getch();
  UseArea(g, area::kMainWindow);
  BlankViewport(zv);
  DrawMenuPage(zv);
  DrawSelectionBar(zv, zv.state.frameColour);
}

// GOD mode is read again after the switch because the gate can turn it on, so a single Enter can
// pass the gate and open the article.
void OpenCurrentItem(Pass& p) {
  const ItemKind kind = p.zv.catalogue.kinds[p.zv.state.currentItem];
  switch (kind) {
    case ItemKind::kPicture: ShowSectionPicture(p.zv); break;
    case ItemKind::kRestricted:
      if (!p.zv.state.godMode) RestrictedArticleGate(p.zv);
      break;
    case ItemKind::kArticle:
    case ItemKind::kArticleR: RunArticleViewer(p.zv); break;
    default: break;
  }
  // Also right after the gate has switched GOD mode on.
  if (kind == ItemKind::kRestricted && p.zv.state.godMode) OpenInGodMode(p.zv, p.pageText);
}

// This row stands after the one that draws the bar in every pass, so the bar stays in colour 15
// until the next key. The colours are single bytes: 255 is followed by 0.
void ColoursUp(Pass& p) {
  p.zv.state.normalColour += 1;
  p.zv.state.highlightColour += 1;
  DrawMenuPage(p.zv);
  DrawSelectionBar(p.zv, 15);
}

// Draws the bar itself because the pass has already drawn it in the old colour.
void FrameUp(Pass& p) {
  p.zv.state.frameColour += 1;
  DrawSelectionBar(p.zv, p.zv.state.frameColour);
}

void RedrawMenu(Zv& zv) {
  DrawMenuPage(zv);
  DrawSelectionBar(zv, zv.state.frameColour);
}

// The rows after the key is read, in the order a pass runs them. A key matches one row at
// most; the steps that run in every pass stand between them, so the order counts.
const auto kMenuRows = std::to_array<KeyRow<Pass>>({
    {scan::kDown, Match::kExact, Down},
    {scan::kUp, Match::kExact, Up},
    {scan::kLeft, Match::kExact, Left},
    {scan::kRight, Match::kExact, Right},
    kQuickExitRow<Pass>,
    kSavePreferencesRow<Pass>,
    kDriveLightsRow<Pass>,
    kDiskActivityRow<Pass>,
    kPageWipeRow<Pass>,
    kLoadPreferencesRow<Pass, RedrawMenu>,
    {kEveryPass, Match::kExact, [](Pass& p) { DrawSelectionBar(p.zv, p.zv.state.frameColour); }},
    {'C', Match::kUpperCase, ColoursUp},
    {'L', Match::kUpperCase, FrameUp},
    kBlinkRow<Pass>,
    {key::kEnter, Match::kExact, OpenCurrentItem},
    kColourScreenRow<Pass, RedrawMenu>,
    kHelpRow<Pass, RedrawMenu>,
    // A restricted article is saved only in GOD mode.
    {'m', Match::kExact,
     [](Pass& p) {
       if (p.zv.catalogue.kinds[p.zv.state.currentItem] != ItemKind::kRestricted || p.zv.state.godMode)
         ExportArticle(p.zv);
     }},
    {'O', Match::kUpperCase, [](Pass& p) { ShowClock(p.zv); }},
    kVolumeUpRow<Pass>,
    kVolumeDownRow<Pass>,
    kAmplificationUpRow<Pass>,
    kAmplificationDownRow<Pass>,
    kMusicRow<Pass, RedrawMenu>,
    kLeaveRow<Pass>,
});

}  // namespace

void RunMainMenu(Zv& zv) {
  // Closing the window here is the reader's quick exit.
  zv.m.keys.SetQuitAsQuickExit(true);
  zv.m.gfx.setcolor(zv.state.normalColour);
  DrawMenuPage(zv);
  DrawSelectionBar(zv, zv.state.frameColour);
  Pass pass(zv);
  // The flag is tested only between passes, so the pass that reads ESC still runs its remaining
  // rows.
  while (!pass.done) {
    pass.pageText = std::to_string(zv.state.pageNumber);
    DrawPageCounter(zv, zv.state.pageNumber, "6");
    TellMenuScreen(zv);
    pass.key = zv.m.keys.getch();
    RunKeyRows(kMenuRows, pass);
  }
  zv.m.keys.SetQuitAsQuickExit(false);
}

}  // namespace zv
