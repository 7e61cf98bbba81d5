/*
 * Runs the real main menu loop on a simulated machine and checks the state, screen, clock and
 * sound it leaves. A test selects an item, queues key presses on the host and calls RunMainMenu,
 * which takes the keys in order until Esc returns from it. With no Esc queued the loop is cut off
 * when the keys run out, so the last screen can still be examined. The quick exits leave by a
 * ProgramExit exception, and the GOD mode case calls RestoreMusic directly.
 */
#include <gtest/gtest.h>

#include "core/exits.h"
#include "platform/dos/keyboard.h"
#include "ui/music_keys.h"
#include "ui_fixture.h"

namespace zv::test {
namespace {

// The catalogue ends at item 119 and a page holds 20 items, 10 pixels apart. Item 119 is thus on
// page (119 - 1) / 20 + 1 = 6, whose first item is 101, at offset (119 - 101) * 10 = 180. Left and
// Right move by 20 items and do nothing when the target does not exist: 100 + 20 = 120 stays on
// 100, while 99 + 20 = 119 turns the page.
TEST(MainMenu, MovesTheBarAndTurnsPages) {
  struct Case {
    const char* what;
    int start;
    std::uint8_t scan;
    int item, first, page, offset;
    bool turned;  // a page turn, with its click
  } cases[] = {
      {"Down on 119", 119, scan::kDown, 119, 101, 6, 180, false},
      {"Up on 1", 1, scan::kUp, 1, 1, 1, 0, false},
      {"Left on 5", 5, scan::kLeft, 5, 1, 1, 40, false},
      {"Left on 20", 20, scan::kLeft, 20, 1, 1, 190, false},
      {"Right on 100", 100, scan::kRight, 100, 81, 5, 190, false},
      {"Right on 99", 99, scan::kRight, 119, 101, 6, 180, true},
      {"Down on 20", 20, scan::kDown, 21, 21, 2, 0, true},
      {"Down on 19", 19, scan::kDown, 20, 1, 1, 190, false},
      {"Up on 21", 21, scan::kUp, 20, 1, 1, 190, true},
      {"Right on 7 keeps the row", 7, scan::kRight, 27, 21, 2, 60, true},
      {"Left on 45", 45, scan::kLeft, 25, 21, 2, 40, true},
  };
  for (const auto& c : cases) {
    MainPhase p;
    p.Select(c.start);
    // Taken after Select and before the keys, so that the comparison below also covers cases that
    // turn no page.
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
    // The channel number starts at 0 and moves on to 1 once a click has been played, so it tells
    // whether one sounded.
    EXPECT_EQ(p.zv.sound.effectChannel, c.turned ? 1 : 0) << c.what << ": the click took channel 0";
  }
}

// Item 21 opens the second of six pages. No Esc follows, which leaves the menu on the screen for
// reading the counter.
TEST(MainMenu, CounterShowsTheNewPageFromTheNextPass) {
  MainPhase p;
  p.Select(20);
  p.t.host.TypeExtended(scan::kDown);
  p.Run([&] { RunMainMenu(p.zv); });
  EXPECT_TRUE(p.CounterShows("2/6"));
}

// An extended key arrives as a zero byte and a scan code. Down's scan code is 0x50, the letter P,
// so a typed P moves from 3 to 4.
TEST(MainMenu, TypedLettersActLikeTheExtendedKeys) {
  MainPhase p;
  p.Select(3);
  p.t.host.Type("P\x1b");
  RunMainMenu(p.zv);
  EXPECT_EQ(p.zv.state.currentItem, 4);
}

// A single c steps both text colours, 255 wrapping to 0, and the bar is then seen in colour 15.
// With l and L the frame colour goes from 255 through 0 to 1, and the bar is seen in that colour
// itself.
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

// Down is due only after one second, so the final time shows that the picture waited for it. The
// same press closes the picture and moves the bar to item 2.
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

// The exit is an exception with code 0; the catch then checks that screen, player and sound state
// were all shut down on the way out.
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
  EXPECT_EQ(p.t.ConsoleRow(1), "") << "the sound shut down without an error";
  EXPECT_FALSE(p.t.machine.kit.running());
  EXPECT_EQ(p.zv.sound.currentModule, nullptr);
  EXPECT_EQ(p.zv.sound.clickSample, 0);
}

// After GOD mode the reader's track comes back: a built-in one at once, one of the reader's
// own after the question. An answer that names no file of the reader's brings back track 1
// and the run goes on.
TEST(MainMenu, TheMusicAfterGodModeIsTheReadersTrack) {
  struct Case {
    int track;
    const char* answer;
    int trackAfter;
    const char* pageText;  // afterwards
  } cases[] = {{5, "", 5, "1"},      {7, "s", 7, "s3m"}, {7, "x", 1, "7"},
               {7, "\x1b", 1, "7"}, {7, "m", 1, "mod"}};  // no music#7.mod there
  for (const auto& c : cases) {
    MainPhase p;
    // Gives the reader a valid S3M as track 7. Answer s finds it, whereas m looks for a MOD that
    // does not exist and falls back to track 1.
    p.t.WriteFile("music#7.s3m", ReadFile(p.t.dir / "zv#1-2.s3m"));
    p.zv.sound.currentTrack = static_cast<std::uint8_t>(c.track);
    p.t.host.Type(c.answer);
    std::string pageText = "1";
    // The -1 can only come from a normal return of the function, which tells it from the exit code
    // of a stopped program.
    const int code = RunGuarded(p.zv, [&] {
      RestoreMusic(p.zv, pageText);
      return -1;
    });
    EXPECT_EQ(p.t.ConsoleRow(1), "") << c.track << c.answer;
    EXPECT_EQ(code, -1) << c.track << c.answer;
    EXPECT_EQ(p.zv.sound.musicVolume, 64) << "faded in again";
    EXPECT_NE(p.zv.sound.currentModule, nullptr);
    EXPECT_EQ(p.zv.sound.currentTrack, c.trackAfter) << c.track << c.answer;
    EXPECT_EQ(p.zv.m.kit.CurrentPlayer()->kind(), c.trackAfter == 1 ? ModulePlayer::Kind::kMod : ModulePlayer::Kind::kS3m)
        << c.track << c.answer << ": the module playing";
    EXPECT_EQ(pageText, c.pageText) << c.track << c.answer;
  }
}

// The volume, amplification and music keys work the same in the menu and in the viewer.
TEST(MainMenu, SoundKeysActInTheMenuAndInTheViewer) {
  // The volume starts at its ceiling of 64, so + changes nothing and - gives 62. Amplification
  // starts at 120 and moves by 10; the kit's gain is that value plus 400, for example 130 + 400 =
  // 530.
  struct Case {
    const char* key;
    std::uint16_t volume, amplification;
    int track;
  } cases[] = {{"+", 64, 120, 1}, {"-", 62, 120, 1}, {"*", 64, 130, 1}, {"/", 64, 110, 1}, {"3", 64, 120, 3}};
  for (const bool inViewer : {false, true}) {
    for (const auto& c : cases) {
      MainPhase p;
      p.Select(2);  // an article
      if (inViewer) p.t.host.Type("\r");
      p.t.host.Type(c.key);
      // In the viewer the first Esc goes back to the menu and the second leaves it.
      p.t.host.Type(inViewer ? "\x1b\x1b" : "\x1b");
      RunMainMenu(p.zv);
      EXPECT_EQ(p.zv.sound.musicVolume, c.volume) << c.key << (inViewer ? " in the viewer" : "");
      EXPECT_EQ(p.zv.sound.amplificationLevel, c.amplification) << c.key;
      EXPECT_EQ(p.zv.sound.currentTrack, c.track) << c.key;
      EXPECT_EQ(p.t.machine.kit.outputGain(), c.amplification + 400) << c.key;
    }
  }
}

// No key is queued here: the closed window alone must end the loop.
TEST(MainMenu, ClosingTheWindowIsTheQuickExitToo) {
  MainPhase p;
  p.t.host.CloseWindow();
  EXPECT_THROW(RunMainMenu(p.zv), ProgramExit);
  EXPECT_EQ(p.t.machine.screen.mode, DisplayMode::kText);
}

}  // namespace
}  // namespace zv::test
