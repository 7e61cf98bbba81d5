#include "sound/volume.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/screen_layout.h"
#include "sounding_reader.h"

namespace zv::test {
namespace {

constexpr std::uint8_t kBar = 88;

// The colour of every row 384-448 of a bar at column x, bottom row first.
std::vector<std::uint8_t> Rows(const TestReader& r, int x) {
  std::vector<std::uint8_t> rows;
  for (int y = 448; y >= 384; --y) rows.push_back(r.t.machine.screen.pixel(x, y));
  return rows;
}
// What a bar showing n should hold: the base row and n - 1 rows above it in the bar's colour
// below the maximum, all 65 rows at it; black above.
std::vector<std::uint8_t> Shown(int n, bool atMaximum) {
  const int lit = atMaximum ? 65 : n;
  std::vector<std::uint8_t> rows(65, 0);
  for (int i = 0; i < lit; ++i) rows[static_cast<std::size_t>(i)] = kBar;
  return rows;
}
// The box of the colour-15 pixels in a rectangle.
Box White(const TestReader& r, int x1, int y1, int x2, int y2) {
  Box b{x2 + 1, y2 + 1, x1 - 1, y1 - 1};
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (r.t.machine.screen.pixel(x, y) == 15)
        b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x), std::max(b.bottom, y)};
  return b;
}

TEST(Volume, KeysAtTheirLimitsChangeNothingSendNothingAndRedraw) {
  struct Case {
    const char* name;
    std::uint16_t volume, amplification;
    void (*op)(Zv&);
    int barX;
    std::uint8_t row420;  // the bar's colour at y 420 once redrawn
  } cases[] = {{"+ at 64", 64, 120, VolumeUp, 2, kBar},
               {"- at 0", 0, 120, VolumeDown, 2, 0},
               {"- at 1, below a step", 1, 120, VolumeDown, 2, 0},
               {"* at 640", 64, 640, AmplificationUp, 637, kBar},
               {"/ at 10", 64, 10, AmplificationDown, 637, 0}};
  for (const auto& c : cases) {
    SoundingReader r;
    r.zv.sound.musicVolume = c.volume;
    r.zv.sound.amplificationLevel = c.amplification;
    // Values the operations would never send, to see that nothing is sent.
    ASSERT_EQ(r.zv.m.kit.CurrentPlayer()->SetMusicLevel(7), 0);
    ASSERT_EQ(r.zv.m.kit.ActiveSoundDevice()->SetOutputGain(999), 0);
    for (int y = 384; y <= 448; ++y) r.t.machine.screen.pixel(c.barX, y) = 3;
    c.op(r.zv);
    EXPECT_EQ(r.zv.sound.musicVolume, c.volume) << c.name;
    EXPECT_EQ(r.zv.sound.amplificationLevel, c.amplification) << c.name;
    EXPECT_EQ(r.zv.m.kit.CurrentPlayer()->musicLevel(), 7) << c.name;
    EXPECT_EQ(r.kit().outputGain(), 999) << c.name;
    EXPECT_EQ(r.t.machine.screen.pixel(c.barX, 420), c.row420) << c.name << ": redrawn";
  }
}

TEST(Volume, TheBarShowsItsValueRowByRow) {
  struct Case {
    std::uint16_t from;
    void (*op)(Zv&);
    int shown;
  } cases[] = {{62, VolumeUp, 64}, {64, VolumeDown, 62}, {10, VolumeDown, 8},
               {8, VolumeUp, 10}, {2, VolumeDown, 0},   {3, VolumeDown, 1}};
  for (const auto& c : cases) {
    SoundingReader r;
    r.zv.sound.musicVolume = c.from;
    c.op(r.zv);
    ASSERT_EQ(r.zv.sound.musicVolume, c.shown);
    EXPECT_EQ(r.zv.m.kit.CurrentPlayer()->musicLevel(), c.shown);
    // Columns clear of the digits and signs.
    for (const int x : {2, 3, 4, 14, 15}) EXPECT_EQ(Rows(r, x), Shown(c.shown, c.shown == 64)) << c.shown << " x " << x;
    // The digits one above the other, tops at 415 and 425, at x 6.
    const Box first = White(r, 2, 413, 15, 423), second = White(r, 2, 424, 15, 434);
    EXPECT_EQ(first.top, 415) << c.shown;
    EXPECT_GE(first.left, 6) << c.shown;
    EXPECT_LE(first.right, 13) << c.shown;
    EXPECT_EQ(second.empty(), c.shown < 10) << c.shown;
    if (!second.empty()) {
      EXPECT_EQ(second.top, 425) << c.shown;
    }
  }
}

TEST(Volume, TheFirstDrawingPutsTheDigitsAtX5AndTheKeysAtX6) {
  SoundingReader r;
  DrawSoundBars(r.zv);
  const Box first = White(r, 2, 413, 15, 434);
  EXPECT_EQ(Rows(r, 2), Shown(64, true));
  VolumeUp(r.zv);  // at 64: only redrawn
  const Box after = White(r, 2, 413, 15, 434);
  EXPECT_EQ(after.left, first.left + 1);
  EXPECT_EQ(after.top, first.top);
  // The signs: "+" above, "-" below, both at x 5.
  EXPECT_FALSE(White(r, 2, 388, 15, 395).empty());
  EXPECT_FALSE(White(r, 2, 438, 15, 445).empty());
}

TEST(Amplification, FivePressesShowSeventeenAndSend570) {
  SoundingReader r;
  DrawSoundBars(r.zv);
  EXPECT_EQ(Rows(r, 623), Shown(12, false));
  for (int i = 0; i < 5; ++i) AmplificationUp(r.zv);
  EXPECT_EQ(r.zv.sound.amplificationLevel, 170);
  EXPECT_EQ(r.kit().outputGain(), 570);
  for (const int x : {623, 624, 625, 634, 635, 636, 637}) EXPECT_EQ(Rows(r, x), Shown(17, false)) << x;
  EXPECT_EQ(White(r, 620, 424, 639, 434).top, 425) << "17 has two digits";
}

TEST(Volume, EveryOperationLeavesTheWholeScreenAndTheFadeStepsPause) {
  struct Case {
    void (*op)(Zv&);
    Micros pause;
  } cases[] = {{VolumeUp, 0}, {VolumeDown, 20'000}, {VolumeUpToSaved, 20'000}, {AmplificationUp, 0},
               {AmplificationDown, 0}};
  for (const auto& c : cases) {
    SoundingReader r;
    r.zv.sound.musicVolume = 32;
    r.zv.sound.savedVolume = 64;
    UseArea(r.t.machine.gfx, area::kMainWindow);
    const Micros start = r.t.clock.Now();
    c.op(r.zv);
    EXPECT_EQ(r.t.clock.Now() - start, c.pause);
    const ViewportSettings v = r.t.machine.gfx.getviewsettings();
    EXPECT_EQ(v.left, 0);
    EXPECT_EQ(v.top, 0);
    EXPECT_EQ(v.right, 639);
    EXPECT_EQ(v.bottom, 479);
    EXPECT_FALSE(v.clip);
  }
}

TEST(Volume, AVolumeBeyondTheBarFillsItAndNoMore) {
  SoundingReader r;
  r.zv.sound.musicVolume = 200;  // a hand-edited ZV_SET.INI
  for (int y = 300; y < 384; ++y) r.t.machine.screen.pixel(2, y) = 3;
  DrawSoundBars(r.zv);
  EXPECT_EQ(Rows(r, 2), Shown(64, true));
  for (int y = 300; y < 384; ++y) ASSERT_EQ(r.t.machine.screen.pixel(2, y), 3) << y;
}

}  // namespace
}  // namespace zv::test
