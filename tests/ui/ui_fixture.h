#pragma once
// The main phase on the test machine: graphics mode, the fixture issue's catalogue, the reader
// state's start values, and a pattern in the status line's buttons to see them restored.

#include <functional>
#include <string>

#include "app/startup.h"
#include "content/catalogue.h"
#include "core/screen_layout.h"
#include "test_reader.h"
#include "ui/main_menu.h"

namespace zv::test {

struct MainPhase : TestReader {
  static constexpr ScreenBox kLeft = button::kLeft, kRight = button::kRight;

  explicit MainPhase(bool fixtureProgram = true) {
    InstallFixtureProgram();
    StartMusic();
    t.StartGraphics();
    t.machine.gfx.settextjustify(0, 0);
    if (fixtureProgram) LoadCatalogue(zv);
    FillSectionPictures(zv);
    // The left button is 19 columns wide, the right one 18; both are 18 rows high.
    for (int i = 0; i < 19 * 18; ++i) {
      t.machine.screen.pixel(kLeft.x1 + i % 19, kLeft.y1 + i / 19) = static_cast<std::uint8_t>(100 + i % 7);
      t.machine.screen.pixel(kRight.x1 + i % 18, kRight.y1 + i / 19) = static_cast<std::uint8_t>(120 + i % 5);
    }
  }
  // Runs `body` until it returns or the script's keys run out.
  void Run(const std::function<void()>& body) {
    try {
      body();
    } catch (const NoMoreInput&) {
    }
  }
  // The pixels of both page buttons, to compare before and after.
  std::vector<std::uint8_t> Buttons() const {
    std::vector<std::uint8_t> px;
    for (int y = kLeft.y1; y <= kLeft.y2; ++y)
      for (int x : {kLeft.x1, 5, kLeft.x2, kRight.x1, 630, kRight.x2}) px.push_back(t.machine.screen.pixel(x, y));
    for (int y = kLeft.y1; y <= kLeft.y2; ++y)
      for (int x = 0; x <= 18; ++x)
        px.push_back(t.machine.screen.pixel(kLeft.x1 + x, y)), px.push_back(t.machine.screen.pixel(kRight.x1 + x % 18, y));
    return px;
  }
  // Whether the page counter field shows this text as the menu draws it.
  bool CounterShows(const std::string& text) const {
    TestMachine reference;
    reference.StartGraphics();
    reference.machine.gfx.settextjustify(0, 0);
    const ScreenArea& field = area::kPageCounterField;
    UseArea(reference.machine.gfx, field);
    reference.machine.gfx.setcolor(zv.state.normalColour);
    reference.machine.gfx.outtextxy(10, 11, text);
    for (int y = field.y1; y <= field.y2; ++y)
      for (int x = field.x1; x <= field.x2; ++x)
        if (reference.machine.screen.pixel(x, y) != t.machine.screen.pixel(x, y)) return false;
    return true;
  }
};

}  // namespace zv::test
