/*
 * Runs ExportArticle on a reader set up by Exporter and compares the written cikk-N.zv byte for
 * byte with Header() plus the expected text. Exporter makes the program file, starts graphics,
 * puts one article among pictures, selects it and paints a pattern over the export icon. A test
 * then changes what it needs, calls ExportArticle and looks at the file, the icon, the viewport or
 * the console. Calls that should fail go through RunGuarded, which turns the run-time error into a
 * code.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "content/export.h"
#include "core/exits.h"
#include "content_fixture.h"
#include "core/screen_layout.h"
#include "gif/show_picture.h"

namespace zv::test {
namespace {

constexpr ScreenBox kIcon = icon::kExport;
// The marker line that closes a text in the store; its 12 bytes count towards the article's
// catalogue number.
const std::string kEnd = "$Cikkeleje\r\n";

std::string Field(const std::string& title) {
  std::string f = title;
  f.resize(Catalogue::kTitleLength, ' ');
  return f;
}

// The file's ten header lines for an item, written out byte by byte.
std::string Header(const std::string& field, int item) {
  // 0xCD is the double horizontal line of code page 437. Some literals below are split after a hex
  // escape because the next letter (b, f or d) is itself a hex digit and would be read as part of
  // the escape.
  const std::string rule(71, '\xCD');
  return rule + "\r\n" +
         "Zendavor #1 (C) 1997 Blorvik. Minden jog fenntartva!\r\n"
         "Cikkn\x82v  : " + field + "\r\n" +
         "Cikksz\xA0m : " + std::to_string(item) + "\r\n" +
         "\r\n"
         "Ezen file tov\xA0" "bbi felhaszn\xA0s\xA0hoz a szerkeszt\x93k enged\x82lye sz\x81ks\x82ges!\r\n"
         "Ha a cikk tartalm\xA0hoz valami hozz\xA0" "f\x96znival\xA2" "d van, csak k\x81l\x94n file-ban\r\n"
         "tedd meg!\r\n" +
         rule + "\r\n" +
         "\r\n";
}

// The reader on its main screen with one article in the store: `item`, with this title and
// text; every other item is a picture. The fixture issue's files lie beside the program, the
// export icon's picture among them, and a pattern covers the icon's place.
struct Exporter : TestReader {
  int item;
  std::string title;

  // The order matters: the fixture program comes first, Store then replaces its program file, and
  // the pattern needs the graphics screen and comes last, so that the setup draws nothing over it.
  Exporter(int n, const std::string& text, const std::string& name = "Cikk") : item(n), title(Field(name)) {
    InstallFixtureProgram();
    Store(text);
    t.StartGraphics();
    // Pictures add nothing to a text's offset, so the article starts at the store's first byte
    // whichever item it is.
    for (int i = 1; i <= Catalogue::kEntries; ++i)
      zv.catalogue.titles[i] = Field("Kep"), zv.catalogue.kinds[i] = ItemKind::kPicture, zv.catalogue.numbers[i] = 1;
    zv.catalogue.titles[item] = title;
    zv.catalogue.kinds[item] = ItemKind::kArticle;
    zv.catalogue.numbers[item] = static_cast<std::int16_t>(text.size() + kEnd.size());
    Select(item);
    // Pixels side by side differ by 3 modulo 50 and pixels one above the other by 1, so an icon
    // restored one pixel off would be noticed.
    for (int y = kIcon.y1; y <= kIcon.y2; ++y)
      for (int x = kIcon.x1; x <= kIcon.x2; ++x) t.machine.screen.pixel(x, y) = static_cast<std::uint8_t>(100 + (3 * x + y) % 50);
    pattern = Icon();
  }
  // The program file made anew with this text as the store.
  void Store(const std::string& text) { InstallProgram("", text + kEnd); }

  std::filesystem::path File() const { return t.dir / ("cikk-" + std::to_string(item) + ".zv"); }
  std::string Written() const { return ReadFile(File()); }
  // The export files in the directory: every name that starts with cikk-.
  std::vector<std::string> Exports() const {
    std::vector<std::string> names;
    // The iterator's order is unspecified, so the tests compare lists of one name at most.
    for (const auto& e : std::filesystem::directory_iterator(t.dir))
      if (e.path().filename().string().starts_with("cikk-")) names.push_back(e.path().filename().string());
    return names;
  }
  std::vector<std::uint8_t> Icon() const {
    std::vector<std::uint8_t> px;
    for (int y = kIcon.y1; y <= kIcon.y2; ++y)
      for (int x = kIcon.x1; x <= kIcon.x2; ++x) px.push_back(t.machine.screen.pixel(x, y));
    return px;
  }

  std::vector<std::uint8_t> pattern;
};

// A directory that cannot be written stops the save with run-time error 5, and standard error
// says which file and why.
TEST(ExportArticle, AReadOnlyDirectoryIsTheRunTimeErrorWithItsReason) {
  // Built while the directory can still be written, as the fixture puts its files there.
  Exporter e(7, "sor\r\n", "Cikk");
  ::chmod(e.t.dir.c_str(), 0555);
  // The code is only stored here, so the write permission is back before the ASSERT below can
  // leave the test early.
  const int code = RunGuarded(e.zv, [&] {
    ExportArticle(e.zv);
    return 0;
  });
  ::chmod(e.t.dir.c_str(), 0755);
  EXPECT_EQ(code, 5);
  ASSERT_EQ(e.t.host.diagnostics().size(), 1u);
  EXPECT_EQ(e.t.host.diagnostics()[0], "zedo#1.exe: cannot write cikk-7.zv in the directory " + e.t.dir.string() +
                                           ": it is read-only (it has no write permission bit)");
}

TEST(ExportArticle, WritesTheHeaderAndTheTextUnderTheCatalogueNumber) {
  struct Case {
    int item;
    std::string title;
    const char* file;
  } cases[] = {
      {7, "\xF4" "Bevezet\x93", "cikk-7.zv"},
      {119, std::string(44, 'Z'), "cikk-119.zv"},
  };
  for (const auto& c : cases) {
    Exporter e(c.item, "Els\x93 sor\r\n\r\n  harmadik  \r\n", c.title);
    // A stale buffer: ExportArticle has to load the article itself, or these lines would end up in
    // the file.
    e.zv.lines.lines[1] = "left over";
    e.zv.lines.count = 5;
    ExportArticle(e.zv);
    EXPECT_EQ(e.Exports(), std::vector<std::string>{c.file});
    EXPECT_EQ(e.t.host.diagnostics(), std::vector<std::string>{"zedo#1.exe: article " + std::to_string(c.item) +
                                                              " saved as " + (e.t.dir / c.file).string()})
        << "one line on the terminal";
    EXPECT_EQ(ReadFile(e.t.dir / c.file), Header(Field(c.title), c.item) + "Els\x93 sor\r\n\r\n  harmadik  \r\n")
        << c.item;
  }
}

// A picture runs from 0xAF to the next point, or to the line's end without one. The byte right
// after 0xAF belongs to the name even if it is a point: in "a\xAF..b" the first point is the name
// and the second ends it, leaving "ab". The highlight bytes 0xF4 and 0xF5 drop out singly, while
// 0xAE and its number stay.
TEST(ExportArticle, LeavesOutHighlightsAndPicturesButKeepsColours) {
  struct Case {
    const char* what;
    std::string line, written;
  } cases[] = {
      {"a picture at the end", "L\xA0sd: \xAFpont.", "L\xA0sd: "},
      {"a picture between words", "elotte\xAFkep.utana", "elotteutana"},
      {"a picture without its point", "szoveg \xAFkep", "szoveg "},
      {"the byte after the marker is its own", "a\xAF..b", "ab"},
      {"a long name up to its point", "x\xAFhosszunevu.y", "xy"},
      {"two pictures", "\xAF" "a.1\xAF" "b.2", "12"},
      {"a highlighted word", "\xF4szo\xF5", "szo"},
      {"highlights in a sentence", "Ez \xF4kiemelt\xF5, ez nem.", "Ez kiemelt, ez nem."},
      {"a base switch alone", "\xF5sima", "sima"},
      {"a colour marker", "\xAE" "14.Sz\xA1nes", "\xAE" "14.Sz\xA1nes"},
      {"a colour marker with a highlight", "\xAE" "3.\xF4x\xF5", "\xAE" "3.x"},
      {"a colour marker with a picture", "\xAE" "3.a\xAFkep.b", "\xAE" "3.ab"},
  };
  for (const auto& c : cases) {
    Exporter e(7, c.line + "\r\n");
    ExportArticle(e.zv);
    EXPECT_EQ(e.Written(), Header(e.title, 7) + c.written + "\r\n") << c.what;
  }
}

TEST(ExportArticle, AnEmptyArticleGivesTheHeaderOnly) {
  Exporter e(12, "");
  ExportArticle(e.zv);
  EXPECT_EQ(e.Written(), Header(e.title, 12));
}

TEST(ExportArticle, ExportingAgainReplacesTheFile) {
  Exporter e(7, "elso valtozat, hosszabb\r\nket sorban\r\n");
  ExportArticle(e.zv);
  // 9 bytes after the 37 of the first version, so a file that was overwritten without being cut
  // would keep an old tail.
  const std::string second = "masodik\r\n";
  e.Store(second);
  e.zv.catalogue.numbers[7] = static_cast<std::int16_t>(second.size() + kEnd.size());
  ExportArticle(e.zv);
  EXPECT_EQ(e.Written(), Header(e.title, 7) + second);
  EXPECT_EQ(e.Exports(), std::vector<std::string>{"cikk-7.zv"}) << "no temporary file is left";
}

TEST(ExportArticle, APictureItemWritesNothing) {
  Exporter e(7, "szoveg\r\n");
  // Only the kind changes; the store and the number still describe a text, so the kind alone must
  // stop the export.
  e.zv.catalogue.kinds[7] = ItemKind::kPicture;
  ExportArticle(e.zv);
  EXPECT_TRUE(e.Exports().empty());
  EXPECT_EQ(e.Icon(), e.pattern);
}

TEST(ExportArticle, RestoresTheIconAndLeavesTheMainWindowCurrent) {
  Exporter e(7, "szoveg\r\n");
  // Another viewport is set beforehand, so the main window found afterwards must come from
  // ExportArticle.
  UseArea(e.t.machine.gfx, area::kArticleWindow);
  ExportArticle(e.zv);
  EXPECT_EQ(e.Icon(), e.pattern);
  const ViewportSettings v = e.t.machine.gfx.getviewsettings();
  EXPECT_EQ((Box{v.left, v.top, v.right, v.bottom}), (Box{19, 104, 620, 461}));
  EXPECT_TRUE(v.clip);
}

TEST(ExportArticle, AFileThatCannotBeWrittenEndsTheRunWithTheIconShowing) {
  Exporter e(7, "szoveg\r\n");
  e.t.WriteFile("cikk-7.zv", "regi");
  std::filesystem::permissions(e.File(), std::filesystem::perms::owner_read);
  const int code = RunGuarded(e.zv, [&] {
    ExportArticle(e.zv);
    return 0;
  });
  EXPECT_EQ(code, 5);
  // Compares the start of the row only; what follows the colon is left open.
  EXPECT_EQ(e.t.ConsoleRow(1).rfind("Runtime error 5 at export.cpp:", 0), 0u) << e.t.ConsoleRow(1);
  EXPECT_EQ(e.Written(), "regi");
  EXPECT_EQ(e.Exports(), std::vector<std::string>{"cikk-7.zv"});

  // The icon's place shows the export picture just as drawing it there over the pattern does.
  const std::vector<std::uint8_t> shown = e.Icon();
  EXPECT_NE(shown, e.pattern);
  // The pattern goes back first, so that the picture is drawn over the same ground as during the
  // export. Icon() reads row by row, 46 pixels to a row: pixel 47 is column 47 % 46 = 1 of row 47
  // / 46 = 1.
  for (int i = 0; i < static_cast<int>(e.pattern.size()); ++i)
    e.t.machine.screen.pixel(kIcon.x1 + i % 46, kIcon.y1 + i / 46) = e.pattern[static_cast<std::size_t>(i)];
  // kIcon holds screen coordinates, so the viewport has to be the whole screen.
  UseArea(e.t.machine.gfx, area::kWholeScreen);
  ShowPicture(e.zv, "ment.gif", false, kIcon.x1, kIcon.y1, false);
  EXPECT_EQ(shown, e.Icon());
  std::filesystem::permissions(e.File(), std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace zv::test
