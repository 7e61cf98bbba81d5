/*
 * Checks the plain-text account of the screen that the program hands to its host: a heading, the
 * lines and the index of the selected line. Told builds a catalogue of 119 generated items, the
 * tests drive the menu with queued keys, and the host collects one text for each screen shown. The
 * position in that list is therefore the order in which the screens appeared. Texts are compared
 * whole where a screen must come back unchanged.
 */
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "platform/dos/cp437.h"
#include "platform/dos/keyboard.h"
#include "ui_fixture.h"

namespace zv::test {
namespace {

// A catalogue of articles "Cikk N"; item 3 has 25 lines, the last five marked up.
struct Told : MainPhase {
  // The base is given false and the generated catalogue and article store are installed here, so
  // LoadCatalogue must come after InstallProgram.
  Told() : MainPhase(false) {
    std::string catalogue, store;
    for (int n = 1; n <= 119; ++n) {
      std::string text;
      if (n == 3) {
        for (int i = 1; i <= 20; ++i) text += "sor " + std::to_string(i) + "\r\n";
        // These five lines follow the 20 plain ones and so fall on the second page. They carry a
        // picture mark, an empty line, colour marks and trailing blanks.
        text += std::string("»quv.⌠ Kedves Olvasó!⌡\r\n"_cp) + "\r\n" + std::string("«14.zöld«7. szürke\r\n"_cp) +
                std::string("fôszerkesztô   \r\n"_cp) + std::string("utolsó\r\n"_cp);
      }
      text += "$Cikkeleje\r\n";
      store += text;
      // An article's length in bytes includes its closing $Cikkeleje line. Item 5 is the picture
      // and has length 0.
      catalogue += CatalogueLine("Cikk " + std::to_string(n), n == 5 ? 'P' : 'C', n == 5 ? "0" : std::to_string(text.size()));
    }
    // Removes the line end after item 119, so the catalogue does not end in an empty line.
    catalogue.resize(catalogue.size() - 2);
    InstallProgram(catalogue, store);
    LoadCatalogue(zv);
  }
  const std::vector<ScreenText>& texts() const { return t.host.screenTexts(); }
};

// With numbers, the stem "Cikk " gives "1. Cikk 1"; without them, "sor " gives "sor 1". Both ends
// of the range are included.
std::vector<std::string> Numbered(const std::string& stem, int first, int last, bool withNumber) {
  std::vector<std::string> lines;
  for (int n = first; n <= last; ++n) lines.push_back((withNumber ? std::to_string(n) + ". " : "") + stem + std::to_string(n));
  return lines;
}

// The selected index counts from 0 within the page: Down goes to item 2, index 1, and Right to
// item 22, which is index 1 of the page starting at 21. Esc adds no text of its own.
TEST(ScreenText, TheMenuTellsItsPageAndTheTitleUnderTheBar) {
  Told p;
  p.t.host.TypeExtended(scan::kDown);
  p.t.host.TypeExtended(scan::kRight);
  p.t.host.Type("\x1b");
  p.Run([&] { RunMainMenu(p.zv); });
  ASSERT_EQ(p.texts().size(), 3u);
  // These are references into the host's list, valid only while no further text is added to it.
  const auto& [first, down, right] = std::tie(p.texts()[0], p.texts()[1], p.texts()[2]);
  EXPECT_EQ(first.heading, "Tartalomjegyzék, 1/6. oldal");
  EXPECT_EQ(first.lines, Numbered("Cikk ", 1, 20, true));
  EXPECT_EQ(first.selected, 0);
  EXPECT_EQ(down.lines, first.lines);
  EXPECT_EQ(down.selected, 1);
  EXPECT_EQ(right.heading, "Tartalomjegyzék, 2/6. oldal");
  EXPECT_EQ(right.lines, Numbered("Cikk ", 21, 40, true));
  EXPECT_EQ(right.selected, 1);

  // The last page is short: items 101 to 119 make 19 lines, with item 119 at index 118 - 100 = 18.
  Told last;
  last.Select(119);
  last.t.host.Type("\x1b");
  last.Run([&] { RunMainMenu(last.zv); });
  ASSERT_EQ(last.texts().size(), 1u);
  EXPECT_EQ(last.texts()[0].lines, Numbered("Cikk ", 101, 119, true));
  EXPECT_EQ(last.texts()[0].selected, 18);
}

// The 25 lines make a full page of 20 and one of 5. The texts run menu, page 1, page 2, page 1,
// menu; -1 stands for a page without a selection bar.
TEST(ScreenText, TheViewerTellsThePageItShows) {
  Told p;
  p.Select(3);
  p.t.host.Type("\r");
  p.t.host.TypeExtended(scan::kDown);
  p.t.host.TypeExtended(scan::kUp);
  p.t.host.Type("\r\x1b");
  p.Run([&] { RunMainMenu(p.zv); });
  ASSERT_EQ(p.texts().size(), 5u);
  EXPECT_EQ(p.texts()[1].heading, "3. Cikk 3, 1/2. oldal");
  EXPECT_EQ(p.texts()[1].lines, Numbered("sor ", 1, 20, false));
  EXPECT_EQ(p.texts()[1].selected, -1);
  EXPECT_EQ(p.texts()[2].heading, "3. Cikk 3, 2/2. oldal");
  // The markup is turned into readable text: the picture mark becomes a bracketed name, the colour
  // marks vanish, trailing blanks are cut and the code page's ô comes out as ő.
  EXPECT_EQ(p.texts()[2].lines,
            (std::vector<std::string>{"[kép: quv] Kedves Olvasó!", "", "zöld szürke", "főszerkesztő", "utolsó"}));
  EXPECT_EQ(p.texts()[3], p.texts()[1]);
  EXPECT_EQ(p.texts()[4], p.texts()[0]) << "back in the menu";
}

// The x closes the help page, after which the menu's first text must come again unchanged.
TEST(ScreenText, HelpAndSectionPicturesTellWhatTheyShow) {
  Told p;
  p.t.host.TypeExtended(scan::kF1);
  p.t.host.Type("x");
  p.t.host.Type("\x1b");
  p.Run([&] { RunMainMenu(p.zv); });
  ASSERT_EQ(p.texts().size(), 3u);
  const ScreenText& help = p.texts()[1];
  EXPECT_EQ(help.heading, "Súgó");
  ASSERT_EQ(help.lines.size(), 34u);
  EXPECT_EQ(help.lines[0], "A főmenüben:");
  EXPECT_EQ(help.lines[2], "- ↑     Billentyűre lehet az inverz keretet felfelé mozgatni.");
  EXPECT_EQ(p.texts()[2], p.texts()[0]);

  // A picture has no lines to tell, so its heading carries the item's title.
  Told picture;
  picture.Select(5);
  picture.t.host.Type("\rx\x1b");
  picture.Run([&] { RunMainMenu(picture.zv); });
  ASSERT_EQ(picture.texts().size(), 3u);
  EXPECT_EQ(picture.texts()[1].heading, "Kép: Cikk 5");
  EXPECT_TRUE(picture.texts()[1].lines.empty());
}

TEST(ScreenText, TheRestrictedGateTellsItsWarningQuestionAndRefusal) {
  Told p;
  // Kinds are indexed by item number, so this turns item 6 into a restricted one after loading.
  p.zv.catalogue.kinds[6] = ItemKind::kRestricted;
  p.Select(6);
  // Enter opens the item, "igen" answers the warning, and "rossz" is the wrong code that brings
  // the refusal.
  p.t.host.Type("\rigen\rrossz\r\x1b");
  p.Run([&] { RunMainMenu(p.zv); });
  ASSERT_GE(p.texts().size(), 5u);
  const ScreenText& warning = p.texts()[1];
  EXPECT_EQ(warning.heading, "Zárolt cikk");
  EXPECT_EQ(warning.lines.front(), "DANGER!!");
  EXPECT_EQ(warning.lines[1], "A cikk elolvasásához szükséges blorvikiumok:");
  EXPECT_EQ(warning.lines[5], "A cikkért felelősséget nem vállalunk!");
  EXPECT_EQ(warning.lines.back(), "Most Te jössz:");
  EXPECT_EQ(p.texts()[2].lines, std::vector<std::string>{"A kód:"});
  EXPECT_EQ(p.texts()[3].lines, (std::vector<std::string>{"GOD mode is not activate!", "Maradunk a szelíd üzemmódban."}));
  EXPECT_EQ(p.texts()[4], p.texts()[0]) << "the menu again";
}

}  // namespace
}  // namespace zv::test
