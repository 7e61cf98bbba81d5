// The intro, the exit animation and the closing screen.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/startup.h"
#include "core/exits.h"
#include "platform/dos/keyboard.h"
#include "sequences/exit_animation.h"
#include "sequences/intro.h"
#include "ui/closing_screen.h"
#include "ui_fixture.h"

namespace zv::test {
namespace {

// The intro on the test machine: the fixture issue's files, with or without zv.cfg.
struct Intro : TestReader {
  explicit Intro(bool firstRun) {
    InstallFixtureProgram();
    t.InstallDriver();
    if (!firstRun) t.WriteFile("ZV.CFG", std::string(14, '\0'));
  }
  // Runs the intro; the time it took.
  Micros Run() {
    const Micros start = t.clock.Now();
    RunIntro(zv);
    return t.clock.Now() - start;
  }
};

TEST(Intro, WithoutAKeyTheGarbageIsEightHundredCharactersAndNo255) {
  Intro full(true);
  full.Run();
  // The same run with a key in the extender's 3000-poll wait: everything but the garbage.
  Intro cut(true);
  cut.t.host.Type("k", 4'000'000);
  cut.Run();
  EXPECT_EQ(full.t.machine.console.written() - cut.t.machine.console.written(), 800);
  EXPECT_EQ(cut.t.machine.keys.getch(), 'k') << "the key stays unread";
  EXPECT_GT(full.t.host.beeps(), 0) << "the garbage's bells are heard";
  EXPECT_FALSE(std::filesystem::exists(full.t.dir / "ZV.$$$"));
  // Without the driver the intro stops before graphics mode, the garbage still on the console.
  Intro stopped(true);
  std::filesystem::remove(stopped.t.dir / "svga256.bgi");
  EXPECT_EQ(RunGuarded(stopped.zv, [&] { return stopped.Run() >= 0 ? -1 : -2; }), kFailedExit);
  for (const Cell& c : stopped.t.machine.screen.cells) ASSERT_NE(c.ch, 255);
}

TEST(Intro, AKeyEndsTheExtenderAndCutsBothMessagesAfterTheirFirstStep) {
  Intro r(true);
  r.t.host.Type("k", 1'000'000);  // during the first wait of 3000 ms
  r.t.host.SetTimeLimit(60'000'000);
  const Micros took = r.Run();
  // Entry 1 as the second message's first step left it: red 200 acts as 8.
  EXPECT_EQ(r.t.machine.screen.palette[1], (Rgb6{8, 1, 1}));
  // Extender wait, two single steps, then the title picture in full (52 steps of 40 ms and
  // 2000 ms, besides the retraces).
  EXPECT_GE(took, 3'000'000 + 52 * 40'000 + 2'000'000);
  EXPECT_LT(took, 3'000'000 + 52 * 40'000 + 2'000'000 + 2'500'000);
  EXPECT_EQ(r.t.machine.keys.getch(), 'k');
  EXPECT_EQ(r.t.machine.screen.mode, DisplayMode::kText);
}

TEST(Intro, TheLogoAndTheTitleIgnoreTheKeyboard) {
  Intro r(false);
  r.t.host.Type("k");
  const Micros took = r.Run();
  // Logo: 21 x 100, 2000, 60, 2000, 2 x (60 + 40), 21 x 50; title: 52 x 40 and 2000.
  EXPECT_GE(took, 2'100'000 + 2'000'000 + 60'000 + 2'000'000 + 200'000 + 1'050'000 + 2'080'000 + 2'000'000);
  EXPECT_EQ(r.t.machine.console.written(), 0) << "no extender on a later run";
  EXPECT_EQ(r.t.machine.keys.getch(), 'k');
  EXPECT_EQ(r.t.machine.screen.palette[15], (Rgb6{4, 4, 4})) << "the title's last step";
}

TEST(Intro, MinusNSkipsItEvenOnAFirstRun) {
  Intro r(true);
  r.zv.args = {"-n"};
  // The sound setup asks for a card; the run stops there for want of keys.
  EXPECT_THROW(RunProgram(r.zv), NoMoreInput);
  EXPECT_EQ(r.t.ConsoleRow(1), std::string(20, ' ') + "MIDAS Sound System v0.40a configuration");
  EXPECT_EQ(r.t.host.beeps(), 0);
  EXPECT_EQ(r.t.machine.screen.palette[1], Rgb6{}) << "no graphics mode came before";
}

struct ExitScreen : MainPhase {
  ExitScreen() { t.StartGraphics(); }
};

TEST(ExitAnimation, FadesTheMusicAndEndsWithItsPalette) {
  for (const std::uint16_t volume : {64, 63}) {
    ExitScreen p;
    p.zv.sound.musicVolume = volume;
    RunExitAnimation(p.zv);
    EXPECT_EQ(p.zv.sound.musicVolume, volume % 2) << "silent after 32 steps from 64, 1 from an odd volume";
    EXPECT_EQ(p.zv.m.kit.CurrentPlayer()->musicLevel(), volume % 2);
    EXPECT_EQ(p.t.machine.screen.palette[15], (Rgb6{63, 63, 63}));
    EXPECT_EQ(p.t.machine.screen.palette[0], (Rgb6{0, 0, 0}));
    EXPECT_NE(p.zv.sound.exitSample, 0) << "loaded and left loaded";
  }
}

TEST(ExitAnimation, TheDotsFirstStepIsBlack) {
  ExitScreen p;
  // The frame, the collapse and the line take 4 ms steps: 319 + 239 + 319 of them, the title
  // about a second. Stopped just after the dot's first fade step.
  p.t.host.SetTimeLimit(p.t.clock.Now() + 860'000 + 877 * 4'000 + 100'000 + 200'000);
  EXPECT_THROW(RunExitAnimation(p.zv), NoMoreInput);
  const Rgb6 dot = p.t.machine.screen.palette[15];
  EXPECT_EQ(dot.r, dot.g);
  EXPECT_LT(dot.r, 63);
}

TEST(ClosingScreen, TheBoxStandsOnRows12To24) {
  MainPhase p;
  p.t.host.TypeExtended(scan::kShiftTab);
  EXPECT_THROW(RunMainMenu(p.zv), ProgramExit);
  EXPECT_EQ(p.t.ConsoleRow(11), "");
  for (int row = 12; row <= 24; ++row) {
    const Cell& c = p.t.machine.screen.cell(3, row - 1);
    EXPECT_EQ(c.attr, 0x0A) << "light green, row " << row;
    EXPECT_NE(c.ch, ' ') << "the box's left edge, row " << row;
    EXPECT_NE(p.t.machine.screen.cell(75, row - 1).ch, ' ') << "the right edge, row " << row;
    EXPECT_EQ(p.t.machine.screen.cell(76, row - 1).ch, ' ') << row;
  }
  EXPECT_EQ(p.t.ConsoleRow(25), "");
}

TEST(ClosingScreen, ItsCreditRowsAreTheIssuesInsideTheProgramsFrame) {
  MainPhase p;
  const std::string outer(Credits::kBoxWidth, 'M'), staff(Credits::kStaffWidth, 'R');
  // A short credit is filled with blanks, so the frame stays whole.
  p.zv.resources.credits = {outer, "(C) 2031 Mintacsapat", "Szerk", staff, staff, outer, "ZV #2"};
  p.t.machine.console.textmode();
  ShowClosingScreen(p.zv);
  struct Row {
    int row;
    std::string text;
  } rows[] = {
      {14, "   ║" + outer + "║"},
      {15, "   ║(C) 2031 Mintacsapat" + std::string(Credits::kBoxWidth - 20, ' ') + "║"},
      {16, "   ║   ┌───────────────────────────────────────────────────────────────┐   ║"},
      {18, "   ║   │Szerk" + std::string(Credits::kStaffWidth - 5, ' ') + "│   ║"},
      {19, "   ║   │" + staff + "│   ║"},
      {20, "   ║   │" + staff + "│   ║"},
      {21, "   ║   │                                                               │   ║"},
      {23, "   ║" + outer + "║"},
  };
  for (const auto& r : rows) EXPECT_EQ(p.t.ConsoleRow(r.row), r.text) << "row " << r.row;
}

TEST(ClosingScreen, AKeyOnlyShortensTheWait) {
  MainPhase p;
  p.t.machine.console.textmode();
  p.t.host.Type("k", 100'000);
  const Micros start = p.t.clock.Now();
  ShowClosingScreen(p.zv);
  EXPECT_LT(p.t.clock.Now() - start, 200'000);
  EXPECT_EQ(p.t.machine.keys.getch(), 'k');
  MainPhase q;
  q.t.machine.console.textmode();
  const Micros from = q.t.clock.Now();
  ShowClosingScreen(q.zv);
  EXPECT_NEAR(q.t.clock.Now() - from, 41'199 * Keyboard::kPollMicros, 1000) << "412 x 100 - 1 polls";
}

}  // namespace
}  // namespace zv::test
