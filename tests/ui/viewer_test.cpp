/*
 * Feeds scripted keys to the article viewer, directly or through the main menu, then compares the
 * reader state and the screen with what is expected. Keys must be queued before the call, because
 * the viewer and the menu consume them as they run. A script without a closing key ends in
 * NoMoreInput, which Run swallows, so the checks then see the viewer still open.
 */
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "platform/dos/keyboard.h"
#include "ui/article_viewer.h"
#include "ui_fixture.h"

namespace zv::test {
namespace {

// A catalogue whose items 1-4 are articles of 0, 20, 21 and 40 lines.
struct Articles : MainPhase {
  // The base is told not to load the fixture issue's catalogue; LoadCatalogue runs once the
  // generated one is installed.
  Articles() : MainPhase(false) {
    const int counts[] = {0, 20, 21, 40};
    std::string catalogue, store;
    for (int n = 1; n <= 119; ++n) {
      std::string text;
      if (n <= 4)
        for (int i = 1; i <= counts[n - 1]; ++i) text += "sor " + std::to_string(i) + "\r\n";
      // The closing mark is not counted as text: item 1 consists of it alone and has 0 lines.
      text += "$Cikkeleje\r\n";
      store += text;
      catalogue += CatalogueLine("Cikk " + std::to_string(n), 'C', std::to_string(text.size()));
    }
    catalogue.resize(catalogue.size() - 2);
    InstallProgram(catalogue, store);
    LoadCatalogue(zv);
  }
};

TEST(ArticleViewer, PagesTwentyLinesAtATime) {
  // Pages are the lines divided by 20, rounded up: 20 lines give 1, 21 give 2, none give "1/0".
  // Down on the last page leaves firstLine at 21.
  struct Case {
    int item;
    std::vector<std::uint8_t> keys;
    int firstLine;
    const char* counter;
  } cases[] = {{1, {scan::kDown}, 1, "1/0"},
               {2, {scan::kDown}, 1, "1/1"},
               {3, {scan::kDown}, 21, "2/2"},
               {3, {scan::kDown, scan::kDown}, 21, "2/2"},
               {4, {scan::kDown, scan::kDown}, 21, "2/2"},
               {4, {scan::kDown, scan::kUp}, 1, "1/2"},
               {4, {scan::kUp}, 1, "1/2"}};
  for (const auto& c : cases) {
    Articles a;
    a.Select(c.item);
    for (const auto k : c.keys) a.t.host.TypeExtended(k);
    a.Run([&] { RunArticleViewer(a.zv); });
    EXPECT_EQ(a.zv.state.firstLine, c.firstLine) << c.item;
    EXPECT_TRUE(a.CounterShows(c.counter)) << c.item << " " << c.counter;
  }
}

TEST(ArticleViewer, EnterClosesItLikeEscAndRestoresTheMenuScreen) {
  for (const char* close : {"\r", "\x1b"}) {
    Articles a;
    a.Select(4);
    const auto buttons = a.Buttons();
    a.t.host.TypeExtended(scan::kDown);
    a.t.host.Type(close);
    // Called without Run, so a key that failed to close the viewer would let NoMoreInput escape
    // and fail the test.
    RunArticleViewer(a.zv);
    EXPECT_EQ(a.zv.lines.count, 0);
    for (int n = 1; n <= LineBuffer::kLines; ++n) ASSERT_EQ(a.zv.lines.lines[n], "") << n;
    EXPECT_EQ(a.Buttons(), buttons) << "the page buttons come back pixel for pixel";
    EXPECT_EQ(a.zv.state.currentItem, 4);
    const ViewportSettings v = a.t.machine.gfx.getviewsettings();
    const ScreenArea& window = area::kMainWindow;
    EXPECT_EQ((Box{v.left, v.top, v.right, v.bottom}), (Box{window.x1, window.y1, window.x2, window.y2}));
  }
}

TEST(ArticleViewer, OpensFromTheMenuForArticlesOnly) {
  MainPhase p;
  p.Select(2);  // an article of the fixture issue
  ASSERT_EQ(p.zv.catalogue.kinds[2], ItemKind::kArticle);
  p.t.host.Type("\r");
  p.Run([&] { RunMainMenu(p.zv); });
  EXPECT_GT(p.zv.lines.count, 0) << "the viewer is open with the article loaded";
  EXPECT_TRUE(p.CounterShows("1/1"));

  // Item 2, 20 lines of text, under each kind letter: the menu opens the viewer for the two
  // article kinds only.
  struct Case {
    char kind;
    bool opens;
  } cases[] = {{'C', true}, {'R', true}, {'P', false}, {'B', false}, {'X', false}};
  for (const auto& c : cases) {
    Articles a;
    // Only the kind changes; the 20 lines stay, so a count of 0 means the viewer did not open.
    a.zv.catalogue.kinds[2] = static_cast<ItemKind>(c.kind);
    a.Select(2);
    a.t.host.Type("\r");
    a.Run([&] { RunMainMenu(a.zv); });
    EXPECT_EQ(a.zv.lines.count, c.opens ? 20 : 0) << c.kind;
    EXPECT_EQ(a.CounterShows("1/1"), c.opens) << c.kind;
  }
}

}  // namespace
}  // namespace zv::test
