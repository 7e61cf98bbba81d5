/*
 * Runs LoadCatalogue on program files made to order, and ShowLoadingScreen on its own. Catalogue()
 * builds the 119-line text, InstallProgram puts it into the program file, and graphics are started
 * because the load draws its progress line; the results are then read from zv.catalogue, the
 * screen or the console. Loads that should fail run inside RunGuarded, which hands back the exit
 * code.
 */
#include <gtest/gtest.h>

#include "content/catalogue.h"
#include "content_fixture.h"

namespace zv::test {
namespace {

// The first line is the one under test; 118 copies of rest make up the 119.
std::string Catalogue(const std::string& first, const std::string& rest = CatalogueLine("Cikk", 'C', "12")) {
  std::string text = first;
  for (int i = 2; i <= 119; ++i) text += rest;
  text.resize(text.size() - 2);  // no line end after the last line
  return text;
}

TEST(Catalogue, ReadsTitleFieldsWholeAndNumbersWithoutTheirBlanks) {
  // Blanks drop out even between digits, a $ marks hexadecimal, and the value wraps to a signed
  // 16-bit number: 65535 becomes 65535 - 65536 = -1.
  struct Case {
    std::string title, number;
    std::int16_t expected;
  } cases[] = {{"Cikk", " 194", 194},
               {std::string(44, 'X'), "194", 194},
               {"\xF4Rovat", "1 94", 194},
               {"Hossz", "$7FFF", 32767},
               {"Negatív", "65535", -1}};
  for (const auto& c : cases) {
    TestReader m;
    m.InstallProgram(Catalogue(CatalogueLine(c.title, 'C', c.number)), std::string(20, ' '));
    m.t.StartGraphics();
    LoadCatalogue(m.zv);
    std::string field = c.title;
    field.resize(44, ' ');
    EXPECT_EQ(m.zv.catalogue.titles[1], field);
    EXPECT_EQ(m.zv.catalogue.kinds[1], ItemKind::kArticle);
    EXPECT_EQ(m.zv.catalogue.numbers[1], c.expected) << c.number;
    EXPECT_EQ(m.zv.catalogue.numbers[119], 12);
  }
}

TEST(Catalogue, DamagedLinesStopWithSulyosHiba) {
  // In the short line substr(1) takes a byte off the title, so the opening quote sits at offset 54
  // instead of 44 + 11 = 55.
  struct Case {
    const char* what;
    std::string first;
  } cases[] = {{"letters in the number", CatalogueLine("Cikk", 'C', "12a")},
               {"a line one byte short", CatalogueLine("Cikk", 'C', "12").substr(1)},
               {"an empty number", CatalogueLine("Cikk", 'C', "  ")}};
  for (const auto& c : cases) {
    TestReader m;
    m.InstallProgram(Catalogue(c.first), std::string(20, ' '));
    m.t.StartGraphics();
    // The -1 comes back only if LoadCatalogue returns normally.
    const int code = RunGuarded(m.zv, [&] {
      LoadCatalogue(m.zv);
      return -1;
    });
    EXPECT_EQ(code, kFailedExit) << c.what;
    EXPECT_EQ(m.t.ConsoleRow(1), "Súlyos hiba!") << c.what;
  }
}

TEST(Catalogue, ProgramFileMissingOrCutShort) {
  TestReader m;
  m.t.StartGraphics();
  EXPECT_EQ(RunGuarded(m.zv, [&] {
              LoadCatalogue(m.zv);
              return -1;
            }),
            kFailedExit);
  EXPECT_EQ(m.t.ConsoleRow(1), "zedo#1.exefile-t nem tudtam megnyitni.");

  TestReader cut;
  cut.t.StartGraphics();
  cut.InstallProgram(Catalogue(CatalogueLine("Cikk", 'C', "12")), "");
  // The directory promises more than the file holds: the reads run past its end.
  cut.zv.resources.programFileSize -= 100;
  // Written after InstallProgram, so that it replaces the whole program file. Unlike the missing
  // file above, this one opens, but its ten bytes run out, hence code 100 and not kFailedExit.
  cut.t.WriteFile("zedo#1.exe", std::string(10, 'I'));
  EXPECT_EQ(RunGuarded(cut.zv, [&] {
              LoadCatalogue(cut.zv);
              return 1;
            }),
            100);
}

TEST(Catalogue, ProgressLineEndsAtColumn611) {
  TestReader m;
  m.InstallProgram(Catalogue(CatalogueLine("Cikk", 'C', "12")), std::string(20, ' '));
  m.t.StartGraphics();
  m.t.machine.gfx.setcolor(15);
  m.zv.state.progress = 0;
  LoadCatalogue(m.zv);
  EXPECT_EQ(m.zv.state.progress, 391);
  EXPECT_EQ(m.t.BoxOf(15), (Box{220, 100, 611, 110}));
  // Columns 220 to 611 are 392 and rows 100 to 110 are 11, so the count equals the box's area and
  // the line has no gaps.
  EXPECT_EQ(m.t.CountOf(15), 392 * 11);
}

TEST(LoadingScreen, LeavesItsFramesPanelsAndScales) {
  TestReader m;
  m.t.StartGraphics();
  m.t.InstallFonts();
  const Micros start = m.t.clock.Now();
  ShowLoadingScreen(m.zv);
  const Screen& s = m.t.machine.screen;
  // Two frames at the screen's edges and 4 pixels inside them, the rules at y 60 and 459.
  for (const int x : {0, 1, 4, 5, 634, 635, 638, 639}) EXPECT_EQ(s.pixel(x, 240), 15) << x;
  for (const int x : {2, 3, 6, 7, 320, 632, 633, 636, 637}) EXPECT_EQ(s.pixel(x, 240), 0) << x;
  EXPECT_EQ(s.pixel(8, 60), 15);
  EXPECT_EQ(s.pixel(630, 459), 15);
  // The panels' frames start at y 92 and 172; the scales' ticks stand at x 220 + 40 i.
  EXPECT_EQ(s.pixel(24, 92), 15);
  EXPECT_EQ(s.pixel(24, 172), 15);
  EXPECT_EQ(s.pixel(260, 118), 15);
  EXPECT_EQ(s.pixel(261, 118), 0);
  EXPECT_EQ(s.pixel(580, 199), 15);
  // The left drawing colour and the pauses while the edges grow and the middle line goes: 239 + 240 waits of 4 ms.
  EXPECT_EQ(m.t.machine.gfx.getcolor(), 15);
  // In microseconds, 1.916 seconds in all; a lower bound, so further pauses are allowed.
  EXPECT_GE(m.t.clock.Now() - start, 479 * 4000);
}

}  // namespace
}  // namespace zv::test
