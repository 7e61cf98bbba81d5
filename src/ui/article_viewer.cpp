#include "ui/article_viewer.h"

#include <array>
#include <string>

#include "content/article_store.h"
#include "content/page_render.h"
#include "content/screen_layout.h"
#include "gif/show_picture.h"
#include "ui/main_menu.h"

namespace zv {
namespace {

struct Viewer {
  Zv& zv;
  std::uint8_t key = 0;
  bool done = false;
  int page = 1;
};

void Button(Zv& zv, const char* picture, int x) {
  Graphics& g = zv.m.gfx;
  UseArea(g, area::kWholeScreen);
  ShowPicture(zv, picture, false, x, 462, false);
}

void PageDown(Viewer& v) {
  if (v.zv.firstLine + 20 > v.zv.lines.count) return;
  Button(v.zv, "le_ins.gif", 622);
  v.zv.firstLine += 20;
  v.page += 1;
  DrawArticlePage(v.zv);
  Button(v.zv, "le.gif", 622);
}

void PageUp(Viewer& v) {
  if (v.zv.firstLine < 20) return;
  Button(v.zv, "fel_ins.gif", 0);
  v.zv.firstLine -= 20;
  v.page -= 1;
  DrawArticlePage(v.zv);
  Button(v.zv, "fel.gif", 0);
}

const std::array<KeyRow<Viewer>, 9> kViewerRows = {{
    {key::kDown, Match::kExact, PageDown},
    {key::kUp, Match::kExact, PageUp},
    {'V', Match::kUpperCase, [](Viewer& v) { v.zv.state.driveLights = !v.zv.state.driveLights; }},
    {'W', Match::kUpperCase, [](Viewer& v) { v.zv.state.diskActivity = !v.zv.state.diskActivity; }},
    {'T', Match::kUpperCase, [](Viewer& v) { v.zv.state.pageWipe = !v.zv.state.pageWipe; }},
    {'C', Match::kUpperCase,
     [](Viewer& v) {
       v.zv.state.normalColour += 1;
       v.zv.state.highlightColour += 1;
       DrawArticlePage(v.zv);
     }},
    {key::kShiftTab, Match::kExact, [](Viewer& v) { QuickExit(v.zv); }},
    {key::kEsc, Match::kExact, [](Viewer& v) { v.done = true; }},
    {key::kEnter, Match::kExact, [](Viewer& v) { v.done = true; }},
}};

}  // namespace

void RunArticleViewer(Zv& zv) {
  Graphics& g = zv.m.gfx;
  UseArea(g, area::kWholeScreen);
  const ImageBlock leftButton = g.getimage(0, 462, 18, 479);
  const ImageBlock rightButton = g.getimage(621, 462, 638, 479);
  ShowPicture(zv, "fel.gif", false, 0, 462, false);
  ShowPicture(zv, "le.gif", false, 622, 462, false);
  zv.firstLine = 1;
  Viewer v{zv};
  LoadArticle(zv, "zedo#1.exe");
  g.setcolor(zv.state.normalColour);
  DrawArticlePage(zv);
  const int count = zv.lines.count;
  const std::string pages = std::to_string(count / 20 + (count % 20 != 0 ? 1 : 0));

  while (!v.done) {
    DrawPageCounter(zv, v.page, pages);
    v.key = zv.m.keys.getch();
    RunKeyRows(kViewerRows, v);
  }

  // The counter field is still the viewport the last pass left.
  g.clearviewport();
  g.setcolor(zv.state.normalColour);
  zv.lines.Clear();
  UseArea(g, area::kWholeScreen);
  g.putimage(0, 462, leftButton);
  g.putimage(621, 462, rightButton);
  UseArea(g, area::kMainWindow);
  g.clearviewport();
  DrawMenuPage(zv);
  DrawSelectionBar(zv, zv.state.frameColour);
}

}  // namespace zv
