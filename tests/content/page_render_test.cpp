#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "content/page_render.h"
#include "content_fixture.h"

namespace zv::test {
namespace {

constexpr std::uint8_t kNormal = 254, kHighlight = 246, kFrame = 109;
const std::string kBlock = "\xDB";

std::string Field(const std::string& title) {
  std::string f = title;
  f.resize(44, ' ');
  return f;
}

struct Page : TestReader {
  Page() {
    t.StartGraphics();
    t.machine.gfx.settextjustify(0, 0);  // the main phase's text style: y is the bottom row
    for (int n = 1; n <= 119; ++n) zv.catalogue.titles[n] = Field(kBlock), zv.catalogue.kinds[n] = ItemKind::kArticle;
  }
  // Pixels of a colour inside a screen rectangle.
  int Count(std::uint8_t colour, Box b) const {
    int n = 0;
    for (int y = b.top; y <= b.bottom; ++y)
      for (int x = b.left; x <= b.right; ++x) n += t.machine.screen.pixel(x, y) == colour;
    return n;
  }
  // The 8 rows of menu row r (text bottom at 181 + 10 r + 10).
  static Box MenuRow(int r) { return {136, 181 + 10 * r + 3, 498, 181 + 10 * r + 10}; }
};

// The rows of a page come onto the screen in the order the magazine draws them, which the
// drawing pace shows: the menu from the edges inwards, the article's odd rows down and its even
// rows back up.
TEST(DrawPages, RowsAppearInTheirDrawingOrder) {
  struct Case {
    const char* what;
    bool article;
    std::vector<int> order;
  } cases[] = {
      {"menu", false, {0, 19, 1, 18, 2, 17, 3, 16, 4, 15, 5, 14, 6, 13, 7, 12, 8, 11, 9, 10}},
      {"article", true, {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 18, 16, 14, 12, 10, 8, 6, 4, 2, 0}},
  };
  for (const auto& c : cases) {
    Page p;
    for (int n = 1; n <= 20; ++n) p.zv.lines.lines[n] = kBlock;
    p.zv.state.firstLine = 1;
    const auto row = [&](int r) {
      return c.article ? Box{39, 164 + 10 * r + 3, 620, 164 + 10 * r + 10} : Page::MenuRow(r);
    };
    std::vector<int> seen;
    p.t.host.WatchPresents([&](const Screen&) {
      for (int r = 0; r < 20; ++r)
        if (std::find(seen.begin(), seen.end(), r) == seen.end() && p.Count(kNormal, row(r)) > 0) seen.push_back(r);
    });
    p.t.machine.SetDrawSpeed(32 * 60);  // half a row's block a frame
    c.article ? DrawArticlePage(p.zv) : DrawMenuPage(p.zv);
    p.t.machine.PresentNow();
    EXPECT_EQ(seen, c.order) << c.what;
  }
}

TEST(DrawMenuPage, LastPageLeavesItsLastRowEmpty) {
  Page p;
  p.zv.state.firstItem = 101;
  DrawMenuPage(p.zv);
  for (int r = 0; r < 19; ++r) EXPECT_EQ(p.Count(kNormal, Page::MenuRow(r)), 64) << r;
  EXPECT_EQ(p.Count(kNormal, Page::MenuRow(19)), 0);
}

TEST(DrawMenuPage, HeadingInHighlightWithoutItsLastByte) {
  Page p;
  p.zv.catalogue.titles[1] = "\xF4" + std::string(43, '\xDB');
  DrawMenuPage(p.zv);
  EXPECT_EQ(p.t.BoxOf(kHighlight), (Box{146, 184, 146 + 42 * 8 - 1, 191}));
}

TEST(DrawMenuPage, ColourMarkerActsInTheMenuButIsTextInTheStatusLine) {
  Page p;
  p.zv.catalogue.titles[1] = Field("\xAE" "14." + kBlock);
  DrawMenuPage(p.zv);
  EXPECT_EQ(p.Count(14, Page::MenuRow(0)), 64);

  p.Select(1);
  DrawSelectionBar(p.zv, kFrame);
  const Box titleField{210, 464, 550, 477};
  EXPECT_EQ(p.Count(14, titleField), 0);
  // «, 1, 4, the point and the block, in white, one character cell each from x 213.
  for (int i = 0; i < 5; ++i) EXPECT_GT(p.Count(15, {213 + 8 * i, 468, 220 + 8 * i, 475}), 0) << i;
}

TEST(DrawArticlePage, ColourMarkersTakeTheLowEightBitsOrLeaveTheColour) {
  Page p;
  p.zv.lines.lines[1] = "\xAE" "14." + kBlock;
  p.zv.lines.lines[2] = "\xAE" "300." + kBlock;
  p.zv.lines.lines[3] = "\xAE" "x." + kBlock;
  p.zv.state.firstLine = 1;
  DrawArticlePage(p.zv);
  auto row = [](int r) { return Box{39, 164 + 10 * r + 3, 620, 164 + 10 * r + 10}; };
  EXPECT_EQ(p.Count(14, row(0)), 64);
  EXPECT_EQ(p.Count(44, row(1)), 64);
  EXPECT_EQ(p.Count(kNormal, row(2)), 64);
  EXPECT_EQ(p.t.BoxOf(14), (Box{39, 167, 46, 174})) << "the marker and its digits are never drawn";
}

TEST(DrawArticlePage, PictureMarkerDrawsAtThePenWhichStays) {
  Page p;
  // A 1x1 picture of palette entry 1.
  p.t.WriteFile("PONT.GIF", std::string("GIF87a\x01\x00\x01\x00\x80\x00\x00", 13) + std::string("\0\0\0\xFF\xFF\xFF", 6) +
                                std::string("\x2C\0\0\0\0\x01\0\x01\0\0\x02\x02\x4C\x01\0\x3B", 16));
  p.zv.lines.lines[1] = kBlock + "\xAFpont." + kBlock;
  p.zv.lines.lines[3] = "xy\xAFpont.";
  p.zv.state.firstLine = 1;
  DrawArticlePage(p.zv);
  // Row 0: the second block follows the first at once, over the picture.
  EXPECT_EQ(p.t.BoxOf(kNormal).left, 39);
  EXPECT_EQ(p.Count(kNormal, {39, 167, 54, 174}), 128);
  // Row 2: the picture hangs from the row's bottom at the pen, after "xy".
  EXPECT_EQ(p.t.machine.screen.pixel(39 + 16, 164 + 30), 1);
}

TEST(DrawSelectionBar, RedrawsOnlyTheNeighboursOnThePage) {
  struct Case {
    int item;
    bool above, below;
  } cases[] = {{20, true, false}, {21, false, true}, {119, true, false}, {50, true, true}};
  for (const auto& c : cases) {
    Page p;
    p.Select(c.item);
    DrawSelectionBar(p.zv, kFrame);
    const int y = p.zv.state.barOffset;
    const int rowAbove = y / 10 - 1, rowBelow = y / 10 + 1;
    EXPECT_EQ(p.Count(kNormal, Page::MenuRow(rowAbove)) > 0, c.above) << c.item;
    EXPECT_EQ(p.Count(kNormal, Page::MenuRow(rowBelow)) > 0, c.below) << c.item;
    // The selected title in the frame colour with its colour-46 copy one pixel up and left.
    const Box selected = Page::MenuRow(y / 10);
    EXPECT_EQ(p.Count(46, {145, selected.top - 1, 152, selected.bottom - 1}), 64) << c.item;
    EXPECT_EQ(p.Count(kFrame, {153, selected.top + 1, 153, selected.bottom}), 8 - 1) << c.item;
    // The item number in the status line.
    EXPECT_GT(p.Count(15, {86, 464, 125, 477}), 0);
    const ViewportSettings v = p.t.machine.gfx.getviewsettings();
    EXPECT_EQ((Box{v.left, v.top, v.right, v.bottom}), (Box{19, 104, 620, 461})) << "the main window is left current";
  }
}

}  // namespace
}  // namespace zv::test
