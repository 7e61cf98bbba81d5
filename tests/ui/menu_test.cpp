#include <gtest/gtest.h>

#include "platform/dos/keyboard.h"
#include "ui_fixture.h"

namespace zv::test {
namespace {

TEST(MainMenu, MovesTheBarAndTurnsPages) {
  struct Case {
    const char* what;
    int start;
    std::uint8_t scan;
    int item, first, page, offset;
  } cases[] = {
      {"Down on 119", 119, scan::kDown, 119, 101, 6, 180},
      {"Up on 1", 1, scan::kUp, 1, 1, 1, 0},
      {"Left on 5", 5, scan::kLeft, 5, 1, 1, 40},
      {"Left on 20", 20, scan::kLeft, 20, 1, 1, 190},
      {"Right on 100", 100, scan::kRight, 100, 81, 5, 190},
      {"Right on 99", 99, scan::kRight, 119, 101, 6, 180},
      {"Down on 20", 20, scan::kDown, 21, 21, 2, 0},
      {"Up on 21", 21, scan::kUp, 20, 1, 1, 190},
      {"Right on 7 keeps the row", 7, scan::kRight, 27, 21, 2, 60},
      {"Left on 45", 45, scan::kLeft, 25, 21, 2, 40},
  };
  for (const auto& c : cases) {
    MainPhase p;
    p.Select(c.start);
    const auto buttons = p.Buttons();
    p.t.host.TypeExtended(c.scan);
    p.t.host.Type("\x1b");
    RunMainMenu(p.zv);
    const ReaderState& s = p.zv.state;
    EXPECT_EQ(s.currentItem, c.item) << c.what;
    EXPECT_EQ(s.firstItem, c.first) << c.what;
    EXPECT_EQ(s.pageNumber, c.page) << c.what;
    EXPECT_EQ(s.barOffset, c.offset) << c.what;
    EXPECT_EQ(p.Buttons(), buttons) << c.what << ": the page buttons are restored pixel for pixel";
  }
}

TEST(MainMenu, CounterShowsTheNewPageFromTheNextPass) {
  MainPhase p;
  p.Select(20);
  p.t.host.TypeExtended(scan::kDown);
  p.Run([&] { RunMainMenu(p.zv); });
  EXPECT_TRUE(p.CounterShows("2/6"));
}

TEST(MainMenu, TypedLettersActLikeTheExtendedKeys) {
  MainPhase p;
  p.Select(3);
  p.t.host.Type("P\x1b");
  RunMainMenu(p.zv);
  EXPECT_EQ(p.zv.state.currentItem, 4);
}

TEST(MainMenu, ColourKeysWrapAroundAndTheBarShowsWhiteUntilTheNextKey) {
  MainPhase p;
  p.zv.state.normalColour = 255;
  p.zv.state.highlightColour = 255;
  p.t.host.Type("c");
  p.Run([&] { RunMainMenu(p.zv); });
  EXPECT_EQ(p.zv.state.normalColour, 0);
  EXPECT_EQ(p.zv.state.highlightColour, 0);
  // The bar's left edge at the list's x 1, from y 0 to 10.
  EXPECT_EQ(p.t.machine.screen.pixel(137, 186), 15);

  MainPhase l;
  l.zv.state.frameColour = 255;
  l.t.host.Type("lL");
  l.Run([&] { RunMainMenu(l.zv); });
  EXPECT_EQ(l.zv.state.frameColour, 1);
  EXPECT_EQ(l.t.machine.screen.pixel(137, 186), 1);
}

TEST(MainMenu, PictureItemWaitsForAKeyWhoseScanCodeTheNextPassReads) {
  MainPhase p;
  ASSERT_EQ(p.zv.catalogue.kinds[1], ItemKind::kPicture);
  p.t.host.Type("\r");
  p.t.host.TypeExtended(scan::kDown, 1'000'000);
  p.t.host.Type("\x1b");
  RunMainMenu(p.zv);
  EXPECT_EQ(p.zv.state.currentItem, 2);
  EXPECT_GE(p.t.clock.Now(), 1'000'000);
}

TEST(MainMenu, ShiftTabIsTheQuickExit) {
  MainPhase p;
  p.t.host.TypeExtended(scan::kShiftTab);
  const Micros start = p.t.clock.Now();
  try {
    RunMainMenu(p.zv);
    ADD_FAILURE() << "the menu returned";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code, 0);
  }
  EXPECT_EQ(p.t.machine.screen.mode, DisplayMode::kText);
  EXPECT_GE(p.t.clock.Now() - start, 100'000) << "the 100 ms before the end";
}

TEST(MainMenu, ClosingTheWindowIsTheQuickExitToo) {
  MainPhase p;
  p.t.host.CloseWindow();
  EXPECT_THROW(RunMainMenu(p.zv), ProgramExit);
  EXPECT_EQ(p.t.machine.screen.mode, DisplayMode::kText);
}

}  // namespace
}  // namespace zv::test
