// The page wipe, the clock, the drive lights, the help page and the colour screen.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <filesystem>

#include "content/page_wipe.h"
#include "core/exits.h"
#include "core/screen_layout.h"
#include "core/waits.h"
#include "platform/dos/keyboard.h"
#include "platform/video/bitmap_font.h"
#include "ui/clock_and_lights.h"
#include "ui/colour_settings.h"
#include "ui/help.h"
#include "ui/preferences.h"
#include "ui_fixture.h"

namespace zv::test {
namespace {

// Both corners belong to the area, so loops over one run up to and including x2 and y2.
bool Inside(const ScreenArea& a, int x, int y) { return x >= a.x1 && x <= a.x2 && y >= a.y1 && y <= a.y2; }

// The wipe works on whichever viewport is current, so it is tried on both windows. The whole
// screen is compared, which also catches a stray pixel outside the window.
TEST(PageWipe, BlanksTheWindowAndNothingElse) {
  for (const ScreenArea& window : {area::kMainWindow, area::kArticleWindow}) {
    MainPhase p;
    Screen& s = p.t.machine.screen;
    // The fill runs from 1 to 250 and is never 0, so a blanked pixel cannot be mistaken for one
    // left alone.
    for (std::size_t i = 0; i < s.pixels.size(); ++i) s.pixels[i] = static_cast<std::uint8_t>(1 + i % 250);
    const auto before = s.pixels;
    UseArea(p.t.machine.gfx, window);
    PageWipe(p.t.machine.gfx);
    for (int y = 0; y < Screen::kHeight; ++y)
      for (int x = 0; x < Screen::kWidth; ++x)
        ASSERT_EQ(s.pixel(x, y), Inside(window, x, y) ? 0 : before[static_cast<std::size_t>(y) * Screen::kWidth + x])
            << x << "," << y;
  }
}

// With a drawing speed set, drawing takes time on the simulated clock. The wipe must then last at
// least 200 ms and reach the host in ten or more frames, not as one finished picture.
TEST(PageWipe, IsSeenMovingAtThePeriodsDrawingPace) {
  MainPhase p;
  p.t.machine.SetDrawSpeed(1'000'000);
  UseArea(p.t.machine.gfx, area::kMainWindow);
  const auto presents = p.t.host.presents();
  const Micros start = p.t.clock.Now();
  PageWipe(p.t.machine.gfx);
  EXPECT_GE(p.t.host.presents() - presents, 10) << "shown frame by frame as it goes";
  EXPECT_GE(p.t.clock.Now() - start, 200'000);
}

// The two ways end in the same blank window, so they are told apart by time: only the wipe takes
// more than 100 ms.
TEST(PageWipe, TheSwitchChoosesTheWipeOrAPlainClear) {
  for (const bool wipe : {true, false}) {
    MainPhase p;
    p.t.machine.SetDrawSpeed(1'000'000);
    p.zv.state.pageWipe = wipe;
    UseArea(p.t.machine.gfx, area::kMainWindow);
    const Micros start = p.t.clock.Now();
    BlankViewport(p.zv);
    EXPECT_EQ(p.t.clock.Now() - start > 100'000, wipe);
  }
}

TEST(Clock, ShowsTheTimeWithoutLeadingZeros) {
  MainPhase p;
  // 13:07:45 must come out as 13:7.45, the minute without its zero and a period before the
  // seconds.
  p.t.clock.SetWallStart({13, 7, 45, 0});
  // The clock runs until a key comes. A limit 50 ms ahead ends it by NoMoreInput instead, before
  // the second changes and with the time still drawn.
  p.t.host.SetTimeLimit(p.t.clock.Now() + 50'000);  // stopped while the time is shown
  EXPECT_THROW(ShowClock(p.zv), NoMoreInput);
  // The expected picture is drawn on a second machine in the same field and colour, then compared
  // pixel by pixel. Justification 0, 0 puts the text's left bottom corner at the given point.
  TestMachine reference;
  reference.StartGraphics();
  reference.machine.gfx.settextjustify(0, 0);
  UseArea(reference.machine.gfx, area::kClockField);
  reference.machine.gfx.setcolor(p.zv.state.normalColour);
  reference.machine.gfx.outtextxy(20, 11, "13:7.45");
  const ScreenArea& f = area::kClockField;
  for (int y = f.y1; y <= f.y2; ++y)
    for (int x = f.x1; x <= f.x2; ++x)
      ASSERT_EQ(p.t.machine.screen.pixel(x, y), reference.machine.screen.pixel(x, y)) << x << "," << y;
}

// The o starts the clock and Down, due after two seconds, ends it. The bar on item 2 shows that
// the clock left the key in the queue for the menu.
TEST(Clock, AKeyStopsItUnreadAndTheMenuActsOnIt) {
  MainPhase p;
  p.t.host.Type("o");
  p.t.host.TypeExtended(scan::kDown, 2'000'000);
  p.t.host.Type("\x1b", 3'000'000);
  RunMainMenu(p.zv);
  EXPECT_EQ(p.zv.state.currentItem, 2);
  EXPECT_GE(p.t.clock.Now(), 2'000'000);
}

TEST(DriveLights, BlinkTheirPatternUntilAKeyWaits) {
  for (const bool diskActivity : {false, true}) {
    MainPhase p;
    p.zv.state.diskActivity = diskActivity;
    // Two seconds at one write every 70 ms make about 28 writes, so the bound of 25 below leaves
    // some slack.
    p.t.host.Type("x", 2'000'000);
    BlinkDriveLights(p.zv);
    EXPECT_EQ(p.t.machine.keys.getch(), 'x') << "the key is left unread";
    const auto& writes = p.t.machine.ports.writes();
    ASSERT_GE(writes.size(), 25u) << "one every 70 ms";
    // The machine's generator has not been seeded: the same one beside it gives the divisors.
    Random divisors;
    // Follows the pattern step by step beside the program. The first write is made before any
    // step, so it is 0xF0.
    std::uint8_t pattern = 0;
    int litDrives = 0;  // the drives seen lit, one bit each
    for (const auto& [port, value] : writes) {
      EXPECT_EQ(port, 0x3F2);
      // The upper four bits are set in every write, so only the lower four of the pattern reach
      // the port: a pattern of 18, 0x12, is written as 0xF2.
      EXPECT_EQ(value, pattern | 0xF0);
      litDrives |= PortState{value}.driveLights();
      // The next pattern is one higher, reduced by a random divisor; the + 1 keeps the divisor
      // from being zero. This must come after the check, as each write uses the pattern from
      // before its step.
      pattern = static_cast<std::uint8_t>((pattern + 1) % (divisors.Next(100) + 1));
    }
    // Clearing the lowest set bit leaves something only if two or more drives were lit: 5 & 4 is
    // 4, but 4 & 3 is 0.
    EXPECT_GT(litDrives & (litDrives - 1), 0) << "the light runs from drive to drive";
    EXPECT_EQ(writes.front().second, 0xF0);
    // The stored pattern is one step ahead of the last value written.
    EXPECT_EQ(p.zv.state.driveLightPattern, pattern) << "kept for the next time";
    EXPECT_FALSE(std::filesystem::exists(p.t.dir / "ZV.$$$")) << "never left behind";
  }
}

// The step comes before the look at the keyboard, so even a waiting key lets one write through.
TEST(DriveLights, AKeyAlreadyWaitingStillGivesOneStep) {
  MainPhase p;
  p.t.host.Type("x");
  p.t.machine.keys.kbhit();  // the key has come
  BlinkDriveLights(p.zv);
  EXPECT_EQ(p.t.machine.ports.writes().size(), 1u);
}

// Down both ends the blinking and moves the bar. The Esc at one second does not yet leave the
// menu; the one at two seconds does, which the final time shows.
TEST(DriveLights, TheMenuActsOnTheKeyThatEndedTheBlinkingAndLeavesOnlyAfterAnother) {
  MainPhase p;
  p.zv.state.driveLights = true;
  p.t.host.TypeExtended(scan::kDown);
  p.t.host.Type("\x1b", 1'000'000);
  p.t.host.Type("\x1b", 2'000'000);
  RunMainMenu(p.zv);
  EXPECT_EQ(p.zv.state.currentItem, 2);
  EXPECT_GE(p.t.clock.Now(), 2'000'000) << "the first Esc only ended the blinking";
}

// A file already under that name is removed as well, not only one the pulse made itself.
TEST(DiskActivity, ThePulseLeavesNoFileBehind) {
  MainPhase p;
  p.t.WriteFile("ZV.$$$", "old");
  DiskActivityPulse(p.zv);
  EXPECT_FALSE(std::filesystem::exists(p.t.dir / "ZV.$$$"));
}

// ZV.$$$ is written as every other file: a symbolic link under its name is replaced, never
// followed; a write that fails leaves neither it nor its temporary file.
TEST(DiskActivity, ALinkUnderItsNameIsReplacedAndAFailedWriteLeavesNothing) {
  {
    MainPhase p;
    // Placed beside the test directory, not in it, so it has to be removed by hand at the end.
    const auto outside = p.t.dir.string() + "-outside";
    WriteFile(outside, "not to be touched");
    std::filesystem::create_symlink(outside, p.t.dir / "ZV.$$$");
    DiskActivityPulse(p.zv);
    // symlink_status looks at the link itself; a plain exists would follow it and judge the
    // target.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(p.t.dir / "ZV.$$$")));
    EXPECT_EQ(ReadFile(outside), "not to be touched");
    std::filesystem::remove(outside);
  }
  {
    MainPhase p;
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Writing past the file size limit raises SIGXFSZ, which ends the process by default. Ignored,
    // it lets the write fail with an error the program can report.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = old;
    // Only the soft limit is lowered, so it can be raised again without privileges.
    none.rlim_cur = 1;  // the two bytes do not fit: a full disk
    ::setrlimit(RLIMIT_FSIZE, &none);
    const int code = RunGuarded(p.zv, [&] {
      DiskActivityPulse(p.zv);
      return 0;
    });
    ::setrlimit(RLIMIT_FSIZE, &old);
    // Limit and signal handling belong to the whole process. They are put back before the checks,
    // because a failed ASSERT leaves the function and later tests must be able to write files.
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(code, 101);
    EXPECT_TRUE(std::filesystem::is_empty(p.t.dir) || !std::filesystem::exists(p.t.dir / "ZV.$$$"));
    // Searches for the name as a part of each file name, which also finds a temporary file derived
    // from it.
    for (const auto& e : std::filesystem::directory_iterator(p.t.dir))
      EXPECT_EQ(e.path().filename().string().find("ZV.$$$"), std::string::npos) << e.path();
    ASSERT_FALSE(p.t.host.diagnostics().empty());
    EXPECT_NE(p.t.host.diagnostics().back().find("cannot write ZV.$$$: "), std::string::npos) << p.t.host.diagnostics().back();
  }
}

// b and w in a directory that cannot be written: run-time error 5, and standard error names
// the file and the reason.
TEST(Stops, AReadOnlyDirectoryNamesTheFileOnStandardError) {
  // The functions are called directly; the key only labels a failure with the key the reader would
  // press.
  struct Case {
    const char* key;
    void (*write)(Zv&);
    const char* says;
  } cases[] = {
      {"b", SavePreferences, "zedo#1.exe: cannot write ZV_SET.INI in the directory "},
      {"w", DiskActivityPulse, "zedo#1.exe: cannot write ZV.$$$ in the directory "},
  };
  for (const Case& c : cases) {
    MainPhase p;
    ::chmod(p.t.dir.c_str(), 0555);
    // The guard turns the run-time error into its code, so a return of 0 would mean that the write
    // had succeeded.
    const int code = RunGuarded(p.zv, [&] {
      c.write(p.zv);
      return 0;
    });
    ::chmod(p.t.dir.c_str(), 0755);
    // Write permission is restored before the checks, so that a failed ASSERT cannot leave a
    // read-only directory behind.
    EXPECT_EQ(code, 5) << c.key;
    ASSERT_EQ(p.t.host.diagnostics().size(), 1u) << c.key;
    EXPECT_EQ(p.t.host.diagnostics()[0],
              c.says + p.t.dir.string() + ": it is read-only (it has no write permission bit)");
  }
}

// A wait of 80 means 80 * 100 - 1 = 7999 polls. Without a key it returns false after that time,
// give or take a millisecond.
TEST(WaitForKey, PollsAHundredTimesNLessOne) {
  MainPhase p;
  const Micros start = p.t.clock.Now();
  EXPECT_FALSE(WaitForKey(p.zv, 80));
  // Polls are counted in machine time and waited for a millisecond at a time.
  EXPECT_NEAR(p.t.clock.Now() - start, (80 * 100 - 1) * Keyboard::kPollMicros, 1000);
  // The key comes one millisecond into the wait. True means it was noticed but not taken, so getch
  // can still read it.
  p.t.host.Type("k", p.t.clock.Now() + 1000);
  EXPECT_TRUE(WaitForKey(p.zv, 80));
  EXPECT_EQ(p.t.machine.keys.getch(), 'k');
}

// The colours of the main window while the help page is up, the normal text colour as 1.
std::vector<std::uint8_t> HelpPage(MainPhase& p) {
  std::vector<std::uint8_t> px;
  const ScreenArea& w = area::kMainWindow;
  for (int y = w.y1; y <= w.y2; ++y)
    for (int x = w.x1; x <= w.x2; ++x) {
      // Mapping the normal colour to 1 makes pages drawn in different text colours comparable.
      // Pixels are stored row by row, and the release line test relies on this to get y back from
      // an index.
      const std::uint8_t c = p.t.machine.screen.pixel(x, y);
      px.push_back(c == p.zv.state.normalColour ? 1 : c);
    }
  return px;
}

// No key follows F1, so the page is still up when it is read. The viewer uses colour 77 for its
// normal text, to show that only that colour may differ.
TEST(Help, ThePageIsTheSameInTheMenuAndTheViewer) {
  MainPhase menu;
  menu.t.host.TypeExtended(scan::kF1);
  menu.Run([&] { RunMainMenu(menu.zv); });
  MainPhase viewer;
  viewer.zv.state.normalColour = 77;
  viewer.Select(2);  // an article
  viewer.t.host.Type("\r");
  viewer.t.host.TypeExtended(scan::kF1);
  viewer.Run([&] { RunMainMenu(viewer.zv); });
  const auto page = HelpPage(menu);
  EXPECT_EQ(HelpPage(viewer), page);
  // The minimum counts keep two equally empty windows from passing as the same page.
  EXPECT_GT(std::count(page.begin(), page.end(), 1), 1000) << "the normal lines";
  EXPECT_GT(std::count(page.begin(), page.end(), 15), 500) << "the headings";
  // The arrow of the line at y 30 is byte 0x18 of the 8x8 font, the third character at x 1.
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col)
      EXPECT_EQ(menu.t.machine.screen.pixel(19 + 1 + 16 + col, 104 + 23 + row) != 0,
                (kFont8x8[0x18][static_cast<std::size_t>(row)] & (0x80 >> col)) != 0)
          << row << "," << col;
}

TEST(Help, TheReleaseLineIsTheIssuesAndOnlyItChanges) {
  MainPhase issue;
  issue.t.host.TypeExtended(scan::kF1);
  issue.Run([&] { RunMainMenu(issue.zv); });
  MainPhase other;
  other.zv.resources.credits.release = "Zendavor #2. 1998. tavasz";
  other.t.host.TypeExtended(scan::kF1);
  other.Run([&] { RunMainMenu(other.zv); });
  const auto a = HelpPage(issue), b = HelpPage(other);
  // Both edges belong to the window, hence the + 1. Index / width is then the row within the
  // window.
  const int width = area::kMainWindow.x2 - area::kMainWindow.x1 + 1;
  int differing = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    ++differing;
    const int y = static_cast<int>(i) / width;
    // Its text stands on y 330, 8 rows high.
    EXPECT_TRUE(y > 322 && y <= 330) << "a pixel off the release line differs, at y " << y;
  }
  // Some pixels must differ, or a release text that ignored the resource would pass the loop
  // above.
  EXPECT_GT(differing, 100);
}

// One press does both: Down closes the help page and then moves the bar from item 1 to 2.
TEST(Help, AnArrowClosesItAndThenActs) {
  MainPhase p;
  p.t.host.TypeExtended(scan::kF1);
  p.t.host.TypeExtended(scan::kDown);
  p.t.host.Type("\x1b");
  RunMainMenu(p.zv);
  EXPECT_EQ(p.zv.state.currentItem, 2);
}

// The base's Run takes a function to call; the one declared here takes keys and hides it.
struct ColourScreen : MainPhase {
  // Runs the screen on these keys, closed with S.
  void Run(const std::string& keys) {
    t.host.Type(keys + "S");
    RunColourSettings(zv);
  }
  // Whether the marker cell at strip value c (article-window x 150 + c, y 195) shows colour
  // `colour` anywhere.
  bool MarkerShows(int c, std::uint8_t colour) const {
    // Covers the 8 by 8 cell of one character, from window coordinates offset by the window's
    // corner 39, 164. For strip value 255 the cell starts at x 150 + 255 = 405. Columns beyond the
    // screen's right edge are skipped.
    for (int y = 164 + 188; y <= 164 + 195; ++y)
      for (int x = 39 + 150 + c; x < 39 + 158 + c; ++x)
        if (x < Screen::kWidth && t.machine.screen.pixel(x, y) == colour) return true;
    return false;
  }
};

// The keys 1, 2 and 3 step frame, normal and highlight up; q, w and e in either case step them
// down. Q2w3E takes the frame from 109 to 108 and returns the other two to their start, while 222
// takes 254 through 255 and 0 to 1. Other keys change nothing.
TEST(ColourScreen, KeysStepTheirColoursAndWrap) {
  struct Case {
    const char* keys;
    std::uint8_t frame, normal, highlight;  // before
    std::uint8_t frameAfter, normalAfter, highlightAfter;
  } cases[] = {
      {"1", 255, 254, 246, 0, 254, 246},      {"q", 0, 254, 246, 255, 254, 246},
      {"Q2w3E", 109, 254, 246, 108, 254, 246}, {"x4a\r", 109, 254, 246, 109, 254, 246},
      {"222", 109, 254, 246, 109, 1, 246},
  };
  for (const auto& c : cases) {
    ColourScreen p;
    ReaderState& s = p.zv.state;
    s.frameColour = c.frame, s.normalColour = c.normal, s.highlightColour = c.highlight;
    p.Run(c.keys);
    EXPECT_EQ(s.frameColour, c.frameAfter) << c.keys;
    EXPECT_EQ(s.normalColour, c.normalAfter) << c.keys;
    EXPECT_EQ(s.highlightColour, c.highlightAfter) << c.keys;
  }
}

// Value 255 has its marker at x 405, the far end of the strip. Going up from 255 to 0 must clear
// that cell, and going down from 0 to 255 must draw in it.
TEST(ColourScreen, TheWrapMarkRemovesTheMarkerAt405) {
  ColourScreen up;
  up.zv.state.frameColour = 255;
  up.Run("1");
  EXPECT_FALSE(up.MarkerShows(255, 255)) << "the old L is gone";
  ColourScreen down;
  down.zv.state.frameColour = 0;
  down.Run("q");
  EXPECT_TRUE(down.MarkerShows(255, 255)) << "the L moved to x 405";
}

// The screen reads the zero byte and the scan code as two separate keys. Page Down therefore acts
// as Q and lowers 109 to 108; the codes of Up and F1 match no colour key.
TEST(ColourScreen, AnExtendedKeyGivesTwoBytes) {
  struct Case {
    std::uint8_t scan;
    std::uint8_t frame;  // afterwards, from 109
  } cases[] = {{scan::kPageDown, 108}, {scan::kUp, 109}, {scan::kF1, 109}};  // 0x51 is 'Q'
  for (const auto& c : cases) {
    ColourScreen p;
    p.t.host.TypeExtended(c.scan);
    p.Run("");
    EXPECT_EQ(p.zv.state.frameColour, c.frame) << int{c.scan};
  }
}

TEST(ColourScreen, LeavesTheIconAndTheWindowAsItFoundThem) {
  ColourScreen p;
  const ScreenBox& icon = icon::kColours;
  for (int y = icon.y1; y <= icon.y2; ++y)
    for (int x = icon.x1; x <= icon.x2; ++x) p.t.machine.screen.pixel(x, y) = static_cast<std::uint8_t>(x + y);
  // Typed without the closing S, so the screen is stopped by the lack of input while it is still
  // open.
  p.t.host.Type("1");
  // While the screen is up, szin.gif covers the icon.
  EXPECT_THROW(RunColourSettings(p.zv), NoMoreInput);
  bool covered = false;
  for (int y = icon.y1; y <= icon.y2; ++y)
    for (int x = icon.x1; x <= icon.x2; ++x) covered |= p.t.machine.screen.pixel(x, y) != static_cast<std::uint8_t>(x + y);
  EXPECT_TRUE(covered);

  // A second machine with the same known pixels on the icon, this time closed with S: the icon
  // must return exactly and the rest of the window must be blank.
  ColourScreen q;
  for (int y = icon.y1; y <= icon.y2; ++y)
    for (int x = icon.x1; x <= icon.x2; ++x) q.t.machine.screen.pixel(x, y) = static_cast<std::uint8_t>(x + y);
  q.Run("1");
  for (int y = icon.y1; y <= icon.y2; ++y)
    for (int x = icon.x1; x <= icon.x2; ++x) ASSERT_EQ(q.t.machine.screen.pixel(x, y), static_cast<std::uint8_t>(x + y));
  const ScreenArea& rest = area::kColourScreenRest;
  for (int y = rest.y1; y <= rest.y2; ++y)
    for (int x = rest.x1; x <= rest.x2; ++x) ASSERT_EQ(q.t.machine.screen.pixel(x, y), 0) << x << "," << y;
}

TEST(ColourScreen, OpensWithSInBothLoopsAndThePageComesBack) {
  for (const bool inViewer : {false, true}) {
    MainPhase p;
    p.Select(2);
    if (inViewer) p.t.host.Type("\r");
    // The s opens the screen, 1 raises the frame colour from 109 to 110 and S closes it. The Esc
    // keys after it must reach the viewer and the menu again for the loop to return.
    p.t.host.Type("s1S");
    p.t.host.Type(inViewer ? "\x1b\x1b" : "\x1b");
    RunMainMenu(p.zv);
    EXPECT_EQ(p.zv.state.frameColour, 110) << inViewer;
  }
}

}  // namespace
}  // namespace zv::test
