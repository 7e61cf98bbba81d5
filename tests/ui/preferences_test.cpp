// ZV_SET.INI: the settings written, read back, hand-edited and cut short.

#include "ui/preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <string>

#include "core/file_exists.h"
#include "platform/dos/errors.h"
#include "test_reader.h"

namespace zv::test {
namespace {

// Accented letters are single DOS code page bytes written as escapes, so the comparison does not
// depend on the encoding of this source.
const std::string kHeaderLines = "A Zendavor egyedi be\xA0ll\xA1t\xA0sai: \r\n\r\n";
// In the order the file holds them: normal, highlight and frame colour, then volume. Each label is
// padded to 32 characters so that the values line up.
const std::array<std::string, 4> kLabels = {
    "Norm\xA0l sz\x94veg szine   {0-255} = ",
    "Kiemelt sz\x94veg szine  {0-255} = ",
    "Inverz keret & h\xA0tt\x82r {0-255} = ",
    "Hanger\x93               {0-64}  = ",
};

// The file with these value texts, as the program writes it.
std::string File(const std::array<std::string, 4>& values) {
  std::string text = kHeaderLines;
  // The period after a value is part of the format: loading accepts a value only once its period
  // has been read, as the cut-short cases show.
  for (std::size_t i = 0; i < 4; ++i) text += kLabels[i] + values[i] + ".\r\n";
  return text;
}

// The sound running, so that loading has a player to set the level on; the settings at values
// no file below holds, to tell the ones left alone.
struct Reader : TestReader {
  Reader() {
    InstallFixtureProgram();
    StartMusic();
    zv.state.normalColour = 1;
    zv.state.highlightColour = 2;
    zv.state.frameColour = 3;
    zv.sound.musicVolume = 30;
  }
  // Widened to unsigned because the volume is a 16-bit value beside three 8-bit colours; a stored
  // 34463 must not be narrowed here.
  std::array<unsigned, 4> Settings() const {
    return {zv.state.normalColour, zv.state.highlightColour, zv.state.frameColour, zv.sound.musicVolume};
  }
  // The level the player really uses, which can differ from the stored volume: a stored 300 plays
  // at 44.
  int Level() const { return zv.m.kit.CurrentPlayer()->musicLevel(); }
};

// The old file is 500 bytes and the new one under 200, so leftovers of the old text would show in
// the comparison.
TEST(Preferences, TheStartValuesAreWrittenByteForByteOverAnOlderFile) {
  TestReader r;
  r.t.WriteFile("ZV_SET.INI", std::string(500, 'x'));
  SavePreferences(r.zv);
  EXPECT_EQ(r.t.host.diagnostics(),
            std::vector<std::string>{"zedo#1.exe: colours and music volume saved in " + (r.t.dir / "ZV_SET.INI").string()})
      << "one line on the terminal";
  EXPECT_EQ(ReadFile(r.t.dir / "ZV_SET.INI"),
            "A Zendavor egyedi be\xA0ll\xA1t\xA0sai: \r\n"
            "\r\n"
            "Norm\xA0l sz\x94veg szine   {0-255} = 254.\r\n"
            "Kiemelt sz\x94veg szine  {0-255} = 246.\r\n"
            "Inverz keret & h\xA0tt\x82r {0-255} = 109.\r\n"
            "Hanger\x93               {0-64}  = 64.\r\n");
}

TEST(Preferences, AFailedWriteKeepsTheSavedFile) {
  TestReader r;
  const std::string saved = File({"10", "11", "12", "13"});
  r.t.WriteFile("ZV_SET.INI", saved);
  // The new copy cannot be made where it is written before it replaces the old one.
  std::filesystem::create_directory(TemporaryName(r.t.dir / "ZV_SET.INI"));
  // A value that differs from the saved 10, so that a write reaching the old file would be
  // noticed.
  r.zv.state.normalColour = 99;
  EXPECT_THROW(SavePreferences(r.zv), RunTimeError);
  EXPECT_EQ(ReadFile(r.t.dir / "ZV_SET.INI"), saved);
}

TEST(Preferences, SavedSettingsComeBack) {
  const std::array<unsigned, 4> cases[] = {{1, 2, 3, 40}, {0, 255, 128, 0}, {17, 17, 17, 64}};
  for (const auto& values : cases) {
    Reader r;
    r.zv.state.normalColour = static_cast<std::uint8_t>(values[0]);
    r.zv.state.highlightColour = static_cast<std::uint8_t>(values[1]);
    r.zv.state.frameColour = static_cast<std::uint8_t>(values[2]);
    r.zv.sound.musicVolume = static_cast<std::uint16_t>(values[3]);
    SavePreferences(r.zv);
    // Settings and player are moved away from the saved values first. No case uses volume 50, so a
    // load that does nothing cannot pass.
    r.zv.state = {};
    r.zv.sound.musicVolume = 50;
    ASSERT_EQ(r.zv.m.kit.CurrentPlayer()->SetMusicLevel(50), 0);
    LoadPreferences(r.zv);
    EXPECT_EQ(r.Settings(), values);
    EXPECT_EQ(r.Level(), static_cast<int>(values[3]));
  }
}

// At most five characters of a value are read: 123456 becomes 12345, and 12345 mod 256 = 57.
// Signs, a $ for hexadecimal and leading blanks are accepted; blanks inside or after the number,
// or no number at all, leave the setting as it was.
TEST(Preferences, HandEditedValues) {
  struct Case {
    std::size_t slot;  // 0-2 the normal, highlight and frame colours, 3 the music volume
    std::string text;
    // Colours keep the low 8 bits (300 - 256 = 44, -1 gives 255) and the volume the low 16 (99999
    // - 65536 = 34463). The level then takes the low 8 bits of the volume: $120 is 288, which
    // plays at 32, and 34463 leaves 159, which is held to 64.
    unsigned stored;
    int level;  // the level the kit plays at: the volume's low 8 bits, above 64 as 64
  } cases[] = {
      {0, "300", 44, 13},   {0, "-1", 255, 13},       {0, "abc", 1, 13},       {0, "", 1, 13},
      {1, "123456", 57, 13}, {1, "$FF", 255, 13},     {1, "+7", 7, 13},        {2, "  20", 20, 13},
      {2, "   ", 3, 13},    {2, "20 ", 3, 13},        {2, "2 0", 3, 13},       {3, "100", 100, 64},
      {3, "300", 300, 44},  {3, "-1", 65535, 64},     {3, "$120", 288, 32},    {3, "x", 30, 30},
      {3, "99999", 34463, 64},
  };
  for (const auto& c : cases) {
    Reader r;
    std::array<std::string, 4> values = {"10", "11", "12", "13"};
    // The other three lines must still load, so a bad value does not stop the reading or shift the
    // lines after it.
    std::array<unsigned, 4> expected = {10, 11, 12, 13};
    values[c.slot] = c.text;
    expected[c.slot] = c.stored;
    r.t.WriteFile("ZV_SET.INI", File(values));
    LoadPreferences(r.zv);
    EXPECT_EQ(r.Settings(), expected) << c.slot << " \"" << c.text << "\"";
    EXPECT_EQ(r.Level(), c.level) << c.slot << " \"" << c.text << "\"";
  }
}

// Each value is stored as soon as it is complete. Ending at "= 11" loads the 10 but not the 11,
// whose period is missing, while ending at "12." is enough without the line end. The level changes
// only in the last case, where the volume is complete.
TEST(Preferences, AFileCutShortKeepsTheValuesReadBeforeItsEnd) {
  const std::string whole = File({"10", "11", "12", "13"});
  // Cuts just after the first occurrence, so "= 1" ends in the middle of the first value, 10. The
  // text looked for must occur in the file, since the result of find is used unchecked.
  const auto upTo = [&](const std::string& end) { return whole.substr(0, whole.find(end) + end.size()); };
  struct Case {
    std::string text;
    std::array<unsigned, 4> settings;
    int level;
  } cases[] = {
      {"", {1, 2, 3, 30}, 30},
      {"A Zendavor", {1, 2, 3, 30}, 30},
      {kHeaderLines + "Norm", {1, 2, 3, 30}, 30},
      {upTo("= 1"), {1, 2, 3, 30}, 30},
      {upTo("= 11"), {10, 2, 3, 30}, 30},
      {upTo("12."), {10, 11, 12, 30}, 30},
      {upTo("12.\r"), {10, 11, 12, 30}, 30},
      {upTo("= 13"), {10, 11, 12, 30}, 30},
      {upTo("13."), {10, 11, 12, 13}, 13},
  };
  for (const auto& c : cases) {
    Reader r;
    r.t.WriteFile("ZV_SET.INI", c.text);
    LoadPreferences(r.zv);
    EXPECT_EQ(r.Settings(), c.settings) << c.text.size() << " bytes";
    EXPECT_EQ(r.Level(), c.level) << c.text.size() << " bytes";
  }
}

// Code 2 is DOS's file not found. The settings must be untouched when the error is thrown.
TEST(Preferences, AMissingFileIsTheRunTimeErrorReport) {
  Reader r;
  try {
    LoadPreferences(r.zv);
    ADD_FAILURE() << "loaded without a file";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.code, 2);
  }
  EXPECT_EQ(r.Settings(), (std::array<unsigned, 4>{1, 2, 3, 30}));
}

// The owner's write permission decides: 0600 counts as existing and 0400 does not, although both
// can be read.
TEST(Preferences, AReadOnlyFileCountsAsMissing) {
  const struct {
    mode_t mode;
    bool exists;
  } cases[] = {{0644, true}, {0600, true}, {0444, false}, {0400, false}};
  for (const auto& c : cases) {
    TestReader r;
    r.t.WriteFile("ZV_SET.INI", File({"10", "11", "12", "13"}));
    ASSERT_EQ(::chmod((r.t.dir / "ZV_SET.INI").c_str(), c.mode), 0);
    EXPECT_EQ(FileExists(r.zv, "ZV_SET.INI"), c.exists) << std::oct << c.mode;
  }
}

}  // namespace
}  // namespace zv::test
