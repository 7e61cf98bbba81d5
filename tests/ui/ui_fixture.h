#pragma once
// The main phase on the test machine: graphics mode, the fixture issue's catalogue, the reader
// state's start values, and a pattern in the status line's buttons to see them restored.

#include <functional>
#include <string>

#include "content/catalogue.h"
#include "app/startup.h"
#include "test_machine.h"
#include "ui/main_menu.h"

namespace zv::test {

struct MainPhase {
  TestMachine t;
  Zv zv{t.machine};

  explicit MainPhase(bool fixtureProgram = true) {
    if (fixtureProgram) t.InstallFixtureProgram(zv);
    t.StartGraphics();
    t.machine.gfx.settextjustify(0, 0);
    if (fixtureProgram) LoadCatalogue(zv, "zedo#1.exe");
    FillSectionPictures(zv);
    for (int i = 0; i < 19 * 18; ++i) {
      t.machine.screen.pixel(i % 19, 462 + i / 19) = static_cast<std::uint8_t>(100 + i % 7);
      t.machine.screen.pixel(621 + i % 18, 462 + i / 19) = static_cast<std::uint8_t>(120 + i % 5);
    }
  }
  // Runs `body` until it returns or the script's keys run out.
  void Run(const std::function<void()>& body) {
    try {
      body();
    } catch (const NoMoreInput&) {
    }
  }
  void Select(int item) {
    ReaderState& s = zv.state;
    s.currentItem = static_cast<std::uint16_t>(item);
    s.firstItem = static_cast<std::uint16_t>((item - 1) / 20 * 20 + 1);
    s.pageNumber = static_cast<std::uint8_t>((item - 1) / 20 + 1);
    s.barOffset = static_cast<std::int16_t>(10 * (item - s.firstItem));
  }
  std::vector<std::uint8_t> Buttons() const {
    std::vector<std::uint8_t> px;
    for (int y = 462; y <= 479; ++y)
      for (int x : {0, 5, 18, 621, 630, 638}) px.push_back(t.machine.screen.pixel(x, y));
    for (int y = 462; y <= 479; ++y)
      for (int x = 0; x <= 18; ++x) px.push_back(t.machine.screen.pixel(x, y)), px.push_back(t.machine.screen.pixel(621 + x % 18, y));
    return px;
  }
  // Whether the page counter field shows this text as the menu draws it.
  bool CounterShows(const std::string& text) const {
    TestMachine reference;
    reference.StartGraphics();
    reference.machine.gfx.settextjustify(0, 0);
    reference.machine.gfx.setviewport(125, 464, 194, 477, false);
    reference.machine.gfx.setcolor(zv.state.normalColour);
    reference.machine.gfx.outtextxy(10, 11, text);
    for (int y = 464; y <= 477; ++y)
      for (int x = 125; x <= 194; ++x)
        if (reference.machine.screen.pixel(x, y) != t.machine.screen.pixel(x, y)) return false;
    return true;
  }
};

}  // namespace zv::test
