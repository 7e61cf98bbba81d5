#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/startup.h"
#include "core/exits.h"
#include "platform/dos/cp437.h"
#include "platform/dos/keyboard.h"
#include "test_reader.h"

namespace zv::test {
namespace {

// ZV.CFG of a confirmed "No Sound" setup, so that the start goes past the setup dialog.
struct Reader : TestReader {
  Reader() { t.WriteFile("ZV.CFG", std::string("\x04\x00\x01\x00\xff\xff\xff\xff\xff\xff\x44\xac\x00\x00", 14)); }
  void StartSound() {
    zv.m.kit.settings().device = sound_device::kNoSound;
    ASSERT_EQ(zv.m.kit.StartSoundSystem(), 0);
  }
};

TEST(Lifecycle, OnlyAnExactFirstArgumentSkipsTheIntro) {
  struct Case {
    std::vector<std::string> args;
    bool skipped;
  } cases[] = {{{"-n"}, true},        {{"-N"}, false}, {{"-nn"}, false}, {{"-n "}, false},
               {{"x", "-n"}, false},  {{}, false},     {{"-n", "x"}, true}};
  for (const auto& c : cases) {
    Reader r;
    r.zv.args = c.args;
    EXPECT_EQ(IntroSkipped(r.zv), c.skipped) << ::testing::PrintToString(c.args);
  }
}

TEST(Lifecycle, RunsToTheMenuAndLeavesThroughTheExitOrder) {
  Reader r;
  r.InstallFixtureProgram();
  r.zv.state.currentItem = 77;
  r.zv.state.normalColour = 1;
  // The Esc comes long after the menu is up; the exit animation's waits take some ten
  // seconds, and a key in the middle of the closing screen's wait ends it, so the time from
  // that key to the end is the pause after the sound's shutdown.
  constexpr Micros kEscAt = 60'000'000, kKeyAt = kEscAt + 10'500'000;
  r.t.host.Type("x");
  r.t.host.Type("\x1b", kEscAt);
  r.t.host.Type("k", kKeyAt);
  EXPECT_EQ(RunProgram(r.zv), 0);

  const ReaderState& s = r.zv.state;
  EXPECT_EQ(s.currentItem, 1);
  EXPECT_EQ(s.firstItem, 1);
  EXPECT_EQ(s.pageNumber, 1);
  EXPECT_EQ(s.barOffset, 0);
  EXPECT_EQ(s.barInset, 1);
  EXPECT_EQ(s.normalColour, 254);
  EXPECT_EQ(s.highlightColour, 246);
  EXPECT_EQ(s.frameColour, 109);
  EXPECT_TRUE(s.pageWipe);
  EXPECT_FALSE(s.driveLights || s.diskActivity || s.godMode);
  EXPECT_EQ(r.zv.sound.currentTrack, 1);
  EXPECT_EQ(r.zv.sound.musicVolume, 0) << "faded out by the exit animation";
  EXPECT_EQ(r.zv.sound.amplificationLevel, 120);
  EXPECT_EQ(r.zv.sectionPictures[1], "a_mult");
  EXPECT_EQ(r.zv.sectionPictures[7], "tp-hiba");
  EXPECT_EQ(r.zv.sectionPictures[15], "porsica");
  EXPECT_FALSE(r.t.machine.keys.breakChecking());

  // After the normal exit the text screen is empty, and the exit waited its 100 ms.
  EXPECT_EQ(r.t.machine.screen.mode, DisplayMode::kText);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(r.t.ConsoleRow(row), "") << "the closing box cleared, row " << row;
  EXPECT_FALSE(r.t.machine.kit.running());
  EXPECT_GE(r.t.clock.sleeps().back(), 1) << "the last wait";
  const Micros end = r.t.clock.Now();
  EXPECT_GE(end, 100'000);
  // The closing screen sees the key within a millisecond of its coming; the rest is the pause.
  EXPECT_GE(end - kKeyAt, 100'000);
  EXPECT_LT(end - kKeyAt, 100'000 + Machine::kFrame);
}

// Started by its path from a directory of the reader's own, under another name: the files are
// copied out of the program file, and the catalogue and the articles are read out of that
// same file, not out of a "zedo#1.exe" in the current directory.
TEST(Lifecycle, StartedByPathFromAnotherDirectoryUnderAnotherName) {
  Reader r;
  r.InstallFixtureProgram(false);
  const std::filesystem::path bin = r.t.dir.string() + "-bin", program = bin / "zendavor-1";
  std::filesystem::create_directories(bin);
  std::filesystem::rename(r.t.dir / "zedo#1.exe", program);
  r.zv.resources.programFilePath = program.string();
  r.zv.args = {"-n"};
  r.t.host.TypeExtended(0x50, 29'000'000);  // Down to item 2, an article
  r.t.host.Type("\r", 30'000'000);          // opened: its text is read out of the program file
  r.t.host.Type("\x1b", 35'000'000);
  r.t.host.Type("\x1b", 60'000'000);
  r.t.host.Type("k", 70'500'000);
  const int code = RunProgram(r.zv);
  std::filesystem::remove_all(bin);
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(std::filesystem::exists(r.t.dir / "zedo#1.exe"));
  EXPECT_TRUE(std::filesystem::exists(r.t.dir / "zv_alap6.gif"));
  EXPECT_NE(r.zv.catalogue.titles[1], "");
  EXPECT_EQ(r.zv.sound.musicVolume, 0) << "faded out by the exit animation: the run reached its normal end";
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(r.t.ConsoleRow(row).find("nem tudtam"), std::string::npos) << row;
}

TEST(Lifecycle, StartItemIsTakenOutOfTheArguments) {
  struct Case {
    std::vector<std::string> args;
    int item;
    std::vector<std::string> left;
    bool refused;
  } cases[] = {
      {{"-n"}, 0, {"-n"}, false},
      {{"--item", "12", "-n"}, 12, {"-n"}, false},
      {{"-n", "--item", "119"}, 119, {"-n"}, false},
      {{"--item", "1"}, 1, {}, false},
      {{"--item", "0", "-n"}, 0, {"-n"}, true},
      {{"--item", "120"}, 0, {}, true},
      {{"--item", "12x"}, 0, {}, true},
      {{"--item", "-3"}, 0, {}, true},
      {{"--item"}, 0, {}, true},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    std::string error;
    EXPECT_EQ(TakeStartItem(args, error), c.item) << ::testing::PrintToString(c.args);
    EXPECT_EQ(args, c.left) << ::testing::PrintToString(c.args);
    EXPECT_EQ(!error.empty(), c.refused) << ::testing::PrintToString(c.args) << error;
  }
}

TEST(Lifecycle, AStartItemOpensTheMenuOnItsPageWithTheBarOnIt) {
  Reader r;
  r.InstallFixtureProgram();
  r.zv.startItem = 47;
  r.t.host.TypeExtended(scan::kShiftTab, 60'000'000);
  EXPECT_EQ(RunProgram(r.zv), 0);
  const ReaderState& s = r.zv.state;
  EXPECT_EQ(s.currentItem, 47);
  EXPECT_EQ(s.firstItem, 41);
  EXPECT_EQ(s.pageNumber, 3);
  EXPECT_EQ(s.barOffset, 60);
  ASSERT_FALSE(r.t.host.screenTexts().empty());
  EXPECT_EQ(r.t.host.screenTexts()[0].heading, "Tartalomjegyzék, 3/6. oldal");
  EXPECT_EQ(r.t.host.screenTexts()[0].selected, 6);
}

TEST(Lifecycle, SavedPreferencesWinOverTheStartValues) {
  for (const bool readOnly : {false, true}) {
    Reader r;
    r.InstallFixtureProgram();
    const std::string label(32, ' ');
    r.t.WriteFile("ZV_SET.INI", "heading\r\n\r\n" + label + "10.\r\n" + label + "20.\r\n" + label + "30.\r\n" +
                                    label + "40.\r\n");
    // A read-only file counts as missing.
    if (readOnly) std::filesystem::permissions(r.t.dir / "ZV_SET.INI", std::filesystem::perms::owner_read);
    // The quick exit, so that no exit animation fades the volume.
    r.t.host.TypeExtended(scan::kShiftTab, 60'000'000);
    EXPECT_EQ(RunProgram(r.zv), 0);
    EXPECT_EQ(r.zv.state.normalColour, readOnly ? 254 : 10);
    EXPECT_EQ(r.zv.state.highlightColour, readOnly ? 246 : 20);
    EXPECT_EQ(r.zv.state.frameColour, readOnly ? 109 : 30);
    EXPECT_EQ(r.zv.sound.musicVolume, readOnly ? 64 : 40);
  }
}

TEST(Lifecycle, MissingDriverStopsWithGrafikusHiba) {
  Reader r;
  // The first track and the click are there, the graphics driver is not; with no resource
  // directory nothing is copied out again.
  r.InstallFixtureProgram();
  r.zv.resources.entries = {};
  r.zv.args = {"-n"};  // the intro would stop at its own graphics start, before the sound
  std::filesystem::remove(r.t.dir / "svga256.bgi");
  EXPECT_EQ(RunProgram(r.zv), kFailedExit);
  EXPECT_EQ(r.t.ConsoleRow(1), "Grafikus hiba.");
  EXPECT_NE(r.zv.sound.clickSample, 0) << "the kit was started and the click loaded";
  EXPECT_FALSE(r.t.machine.kit.running());
}

TEST(Lifecycle, FatalStopsWriteTheirLineAndEndAsAFailure) {
  struct Case {
    bool error;  // FatalError rather than FatalMessage
    bool soundStarted;
    const char* line;
  } cases[] = {{true, true, "Error: Unknown module format"},
               {false, true, "Súlyos hiba!"},
               {false, false, "Súlyos hiba!"}};
  for (const auto& c : cases) {
    Reader r;
    if (c.soundStarted) r.StartSound();
    const int code = RunGuarded(r.zv, [&]() -> int {
      if (c.error) FatalError(r.zv, "Unknown module format"_cp);
      FatalMessage(r.zv, "Súlyos hiba!"_cp);
      return 0;
    });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(r.t.ConsoleRow(1), c.line);
    EXPECT_FALSE(r.t.machine.kit.running());
  }
}

TEST(Lifecycle, UnexpectedFileFailureIsTheRunTimeErrorReport) {
  Reader r;
  r.StartSound();
  const int code = RunGuarded(r.zv, [&] {
    r.t.machine.files.Open("zv_set.ini", DosFile::Mode::kRead);
    return 0;
  });
  EXPECT_EQ(code, 2);
  EXPECT_EQ(r.t.ConsoleRow(1).rfind("Runtime error 2 at lifecycle_test.cpp:", 0), 0u) << r.t.ConsoleRow(1);
  EXPECT_FALSE(r.t.machine.kit.running());
}

TEST(Lifecycle, ClosingTheWindowEndsTheRunWithCodeZeroAtOnce) {
  // In the intro, in the loading screen's delays, and in the menu, where it is the quick exit.
  struct Case {
    Micros at;
    bool quickExit;  // the closing screen is left on the console
  } cases[] = {{2'000'000, false}, {9'000'000, false}, {60'000'000, true}};
  for (const auto& [at, quickExit] : cases) {
    Reader r;
    r.InstallFixtureProgram();
    r.t.host.CloseWindow(at);
    EXPECT_EQ(RunProgram(r.zv), 0) << at;
    EXPECT_FALSE(r.t.machine.kit.running()) << at;
    EXPECT_EQ(r.t.ConsoleRow(14).find("Zendavor #1") != std::string::npos, quickExit) << at << ": " << r.t.ConsoleRow(14);
    EXPECT_GE(r.t.clock.Now(), at);
    EXPECT_LT(r.t.clock.Now(), at + 200'000) << "closed at " << at;
  }
}

// Ctrl+Break (and Ctrl+C) in every phase before the menu: in those that read keys and in those
// that only wait. The run ends with exit code 255, and what it leaves in the
// directory is whole: the program, resource files each of its full size, the sound settings
// it was given.
TEST(Lifecycle, CtrlBreakEndsEveryPhaseBeforeTheMenu) {
  struct Case {
    const char* phase;
    bool firstRun;
    // Whether the phase is on: the machine, and the time the screen first went into graphics
    // mode (-1 before), and how many times it has.
    std::function<bool(const Machine&, Micros, int)> on;
  };
  const auto consoleShows = [](const Machine& m, std::string_view text) {
    for (int row = 0; row < Screen::kRows; ++row) {
      std::string line;
      for (int col = 0; col < Screen::kColumns; ++col) line += static_cast<char>(m.screen.cell(col, row).ch);
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  };
  const Case cases[] = {
      {"copying", true, [&](const Machine& m, Micros, int) { return consoleShows(m, "kimásolása"_cp); }},
      {"text", true, [&](const Machine& m, Micros, int) { return consoleShows(m, "DOS/4GW"); }},
      {"the first run's pictures", true,
       [](const Machine& m, Micros since, int n) { return n == 1 && m.clock.Now() - since > 1'000'000; }},
      {"setup", true, [&](const Machine& m, Micros, int) { return consoleShows(m, "Select Sound Card"); }},
      {"logo", false,
       [](const Machine& m, Micros since, int n) { return n == 1 && m.clock.Now() - since > 1'000'000; }},
      {"title", false,
       [](const Machine& m, Micros since, int n) { return n == 1 && m.clock.Now() - since > 9'000'000; }},
      {"loading screen", false,
       [](const Machine& m, Micros, int) { return m.kit.running() && m.screen.mode == DisplayMode::kGraphics; }},
  };
  for (const Case& c : cases) {
    TestReader r;
    const std::string cfg("\x04\x00\x01\x00\xff\xff\xff\xff\xff\xff\x44\xac\x00\x00", 14);
    if (!c.firstRun) r.t.WriteFile("ZV.CFG", cfg);
    r.InstallFixtureProgram(false);
    r.t.clock.SetStep(1);  // so that the copying, which never waits, lets the keys be looked at
    Micros since = -1;
    int entered = 0;
    DisplayMode mode = DisplayMode::kText;
    bool acted = false;
    Machine& m = r.t.machine;
    r.t.host.PressBreakWhen([&] {
      if (m.screen.mode != mode && (mode = m.screen.mode) == DisplayMode::kGraphics) since = m.clock.Now(), ++entered;
      return acted = c.on(m, since, entered);
    });
    int code = -1;
    try {
      code = RunProgram(r.zv);
    } catch (const NoMoreInput&) {
      ADD_FAILURE() << c.phase << ": the break was passed over and the run went on to its menu";
    }
    EXPECT_EQ(code, 255) << c.phase;
    EXPECT_TRUE(acted) << c.phase << ": the phase was never seen";
    EXPECT_FALSE(m.kit.running()) << c.phase;
    for (const auto& entry : std::filesystem::directory_iterator(r.t.dir)) {
      const std::string name = entry.path().filename().string();
      if (name == "zedo#1.exe") continue;
      if (name == "ZV.CFG") {
        EXPECT_FALSE(c.firstRun) << c.phase << ": the setup wrote the sound settings";
        EXPECT_EQ(ReadFile(entry.path()), cfg) << c.phase;
        continue;
      }
      const auto e = std::find_if(r.zv.resources.entries.begin(), r.zv.resources.entries.end(),
                                  [&](const ResourceEntry& e) { return e.name == name; });
      ASSERT_NE(e, r.zv.resources.entries.end()) << c.phase << ": left behind " << name;
      EXPECT_EQ(std::filesystem::file_size(entry.path()), static_cast<std::uintmax_t>(e->size)) << c.phase << " " << name;
    }
  }
}

}  // namespace
}  // namespace zv::test
