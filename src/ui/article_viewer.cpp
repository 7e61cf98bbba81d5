/*
 * Pages through the current item's text, 20 lines at a time, in place of the menu.
 * RunArticleViewer saves the two page buttons, loads the lines, and then loops: it draws the page
 * counter, reads one key and runs it through kViewerRows. The handlers share the reader state and
 * the Viewer, and the loop ends once one of them sets done. The saved buttons and the menu are
 * then put back.
 */
#include "ui/article_viewer.h"

#include <array>
#include <string>

#include "content/article_store.h"
#include "content/page_render.h"
#include "content/page_wipe.h"
#include "content/screen_text.h"
#include "core/screen_layout.h"
#include "gif/show_picture.h"
#include "ui/key_rows.h"

namespace zv {
namespace {

struct Viewer : KeyPass {
  using KeyPass::KeyPass;
  // Counts from 1 and moves in step with firstLine: page 3 goes with firstLine 41. PageDown and
  // PageUp must change both.
  int page = 1;
};

// The viewer's up button covers the left page button, its down button the right one.
void Button(Zv& zv, const char* picture, int x) {
  Graphics& g = zv.m.gfx;
  UseArea(g, area::kWholeScreen);
  ShowPicture(zv, picture, false, x, button::kLeft.y1, false);
}
constexpr int kUpX = button::kLeft.x1, kDownX = button::kViewerDownX;

void PageDown(Viewer& v) {
  // Stops when no line is left for another page: from firstLine 21, 40 lines stay put (41 > 40),
  // while 41 lines open a third page holding one line.
  if (v.zv.state.firstLine + 20 > v.zv.lines.count) return;
  Button(v.zv, "le_ins.gif", kDownX);
  v.zv.state.firstLine += 20;
  v.page += 1;
  DrawArticlePage(v.zv);
  Button(v.zv, "le.gif", kDownX);
}

void PageUp(Viewer& v) {
  // The first page starts at 1 and the second at 21, so below 20 there is nothing to go back to.
  if (v.zv.state.firstLine < 20) return;
  Button(v.zv, "fel_ins.gif", kUpX);
  v.zv.state.firstLine -= 20;
  v.page -= 1;
  DrawArticlePage(v.zv);
  Button(v.zv, "fel.gif", kUpX);
}

// The clock covers the item number too: the viewer writes it again, as the bar would.
void Clock(Viewer& v) {
  Zv& zv = v.zv;
  Graphics& g = zv.m.gfx;
  // Returns with the stopping key still unread, so the viewer's next getch takes it as a command.
  ShowClock(zv);
  UseArea(g, area::kViewerItemNumberField);
  g.clearviewport();
  g.setcolor(15);
  // Cut to five characters: 1234 keeps its full stop, 12345 loses it.
  g.outtextxy(10, 11, (std::to_string(zv.state.currentItem) + ".").substr(0, 5));
  g.setcolor(zv.state.normalColour);
}

const auto kViewerRows = std::to_array<KeyRow<Viewer>>({
    {scan::kDown, Match::kExact, PageDown},
    {scan::kUp, Match::kExact, PageUp},
    {'O', Match::kUpperCase, Clock},
    kSavePreferencesRow<Viewer>,
    kLoadPreferencesRow<Viewer, DrawArticlePage>,
    kDriveLightsRow<Viewer>,
    kDiskActivityRow<Viewer>,
    kPageWipeRow<Viewer>,
    kColourScreenRow<Viewer, DrawArticlePage>,
    kHelpRow<Viewer, DrawArticlePage>,
    {'m', Match::kExact, [](Viewer& v) { ExportArticle(v.zv); }},
    {'C', Match::kUpperCase,
     [](Viewer& v) {
       v.zv.state.normalColour += 1;
       v.zv.state.highlightColour += 1;
       DrawArticlePage(v.zv);
     }},
    kBlinkRow<Viewer>,
    kQuickExitRow<Viewer>,
    kVolumeUpRow<Viewer>,
    kVolumeDownRow<Viewer>,
    kAmplificationUpRow<Viewer>,
    kAmplificationDownRow<Viewer>,
    kMusicRow<Viewer, DrawArticlePage>,
    kLeaveRow<Viewer>,
    {key::kEnter, Match::kExact, [](Viewer& v) { v.done = true; }},
});

}  // namespace

void RunArticleViewer(Zv& zv) {
  Graphics& g = zv.m.gfx;
  UseArea(g, area::kWholeScreen);
  // Both boxes must be saved before the viewer's own pictures cover them, as they are put back on
  // leaving.
  const ImageBlock leftButton = SaveBox(g, button::kLeft);
  const ImageBlock rightButton = SaveBox(g, button::kRight);
  ShowPicture(zv, "fel.gif", false, kUpX, button::kLeft.y1, false);
  ShowPicture(zv, "le.gif", false, kDownX, button::kRight.y1, false);
  zv.state.firstLine = 1;
  Viewer v(zv);
  LoadArticle(zv);
  g.setcolor(zv.state.normalColour);
  DrawArticlePage(zv);
  const int count = zv.lines.count;
  // Rounded up: 45 lines give 3 pages, 40 give 2, and none gives 0.
  const std::string pages = std::to_string(count / 20 + (count % 20 != 0 ? 1 : 0));

  while (!v.done) {
    v.pageText = std::to_string(v.page);
    DrawPageCounter(zv, v.page, pages);
    TellArticleScreen(zv, v.page, pages);
    v.key = zv.m.keys.getch();
    RunKeyRows(kViewerRows, v);
  }

  // The counter field is still the viewport the last pass left.
  g.clearviewport();
  g.setcolor(zv.state.normalColour);
  zv.lines.Clear();
  // The button positions are whole-screen coordinates, so the counter field must stop being the
  // viewport first.
  UseArea(g, area::kWholeScreen);
  g.putimage(button::kLeft.x1, button::kLeft.y1, leftButton);
  g.putimage(button::kRight.x1, button::kRight.y1, rightButton);
  UseArea(g, area::kMainWindow);
  BlankViewport(zv);
  DrawMenuPage(zv);
  DrawSelectionBar(zv, zv.state.frameColour);
}

}  // namespace zv
