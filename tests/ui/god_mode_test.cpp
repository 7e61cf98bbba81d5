// The restricted articles: the DANGER screen's answers and GOD mode.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/exits.h"
#include "platform/dos/cp437.h"
#include "ui_fixture.h"

namespace zv::test {
namespace {

struct Restricted : MainPhase {
  Restricted() {
    for (int n = 1; n <= Catalogue::kEntries && !item; ++n)
      if (zv.catalogue.kinds[n] == ItemKind::kRestricted) item = n;
    Select(item);
  }
  int item = 0;
  // Enter on the restricted item with these answers, then Esc for the menu; the exit code, or
  // -1 when the menu returned.
  int Open(const std::string& answers) {
    t.host.Type("\r" + answers);
    t.host.Type("\x1b", t.clock.Now() + 60'000'000);
    return RunGuarded(zv, [&] {
      RunMainMenu(zv);
      return -1;
    });
  }
  // Whether a white text stands at (x, y) of the main window as the gate draws it.
  bool Shows(int x, int y, std::string_view cp437) const {
    TestMachine reference;
    reference.StartGraphics();
    reference.machine.gfx.settextjustify(0, 0);
    UseArea(reference.machine.gfx, area::kMainWindow);
    reference.machine.gfx.setcolor(15);
    reference.machine.gfx.outtextxy(x, y, cp437);
    for (int py = 0; py < Screen::kHeight; ++py)
      for (int px = 0; px < Screen::kWidth; ++px)
        if (reference.machine.screen.pixel(px, py) == 15 && t.machine.screen.pixel(px, py) != 15) return false;
    return true;
  }
};

TEST(RestrictedArticles, TheAnswersAtTheGate) {
  struct Case {
    const char* name;
    std::string answers;
    bool god;
  } cases[] = {
      {"igen and the code word", "igen\rpudlik\r", true},
      {"y and the code word", "y\rpudlik\r", true},
      {"a yes answer with a capital and small letters", "Igen\r", false},
      {"English", "yes\r", false},
      {"the code word in another case", "i\rPudlik\r", false},
      {"the code word corrected with Backspace", "i\rpudlix\bk\r", false},
      {"an extended key's bytes are part of the answer", std::string("i\rpudlik\0H\r", 12), false},
      {"a yes answer of 25 characters", "igenigenigenigenigenigeni\r", false},
  };
  for (const auto& c : cases) {
    Restricted r;
    ASSERT_NE(r.item, 0) << "the fixture issue has restricted articles";
    // In GOD mode the article opens at once: Esc closes the viewer.
    EXPECT_EQ(r.Open(c.answers + (c.god ? "\x1b" : "")), -1) << c.name;
    EXPECT_EQ(r.zv.state.godMode, c.god) << c.name;
    EXPECT_EQ(r.zv.state.currentItem, r.item) << c.name;
    EXPECT_EQ(r.zv.sound.musicVolume, 64) << c.name << ": the reader's music back at its volume";
  }
}

// The reader's own tune, then a restricted article, then Esc at the question that brings the
// music back: the first tune plays and the reader is back in the menu.
TEST(RestrictedArticles, EscAtTheMusicQuestionBringsBackTheFirstTune) {
  Restricted r;
  r.t.WriteFile("music#7.s3m", ReadFile(r.t.dir / "zv#1-2.s3m"));
  r.t.host.Type("7s");
  // Code word, Esc out of the article, Esc at the question.
  EXPECT_EQ(r.Open("igen\rpudlik\r\x1b\x1b"), -1) << r.t.ConsoleRow(1);
  EXPECT_TRUE(r.zv.state.godMode);
  EXPECT_EQ(r.zv.sound.currentTrack, 1);
  EXPECT_EQ(r.zv.m.kit.CurrentPlayer()->kind(), ModulePlayer::Kind::kMod);
  EXPECT_EQ(r.zv.sound.musicVolume, 64);
}

TEST(RestrictedArticles, AWrongAnswerShowsItsMessageForTwoSeconds) {
  struct Case {
    std::string answers;
    std::vector<std::pair<int, std::string_view>> lines;  // (x, y) of the messages
    std::vector<int> ys;
  } cases[] = {
      {"nem\r", {{240, "Rossz válasz!"_cp}}, {155}},
      {"igen\rkulcs\r",
       {{200, "GOD mode is not activate!"}, {190, "Maradunk a szelíd üzemmódban."_cp}},
       {145, 155}},
  };
  for (const auto& c : cases) {
    Restricted r;
    r.t.host.Type("\r" + c.answers);
    // Stopped in the middle of the two seconds: the message stands.
    r.t.host.SetTimeLimit(r.t.clock.Now() + 1'000'000);
    EXPECT_THROW(RunMainMenu(r.zv), NoMoreInput);
    for (std::size_t i = 0; i < c.lines.size(); ++i)
      EXPECT_TRUE(r.Shows(c.lines[i].first, c.ys[i], c.lines[i].second)) << c.answers;
  }
  Restricted r;
  const Micros start = r.t.clock.Now();
  EXPECT_EQ(r.Open("nem\r"), -1) << "one Esc still ends the menu";
  EXPECT_GE(r.t.clock.Now() - start, 2'000'000);
}

TEST(RestrictedArticles, InGodModeTheNextOneOpensWithItsTuneAndNoGate) {
  Restricted r;
  r.zv.state.godMode = true;
  // Without the tune's file the run ends there: the GOD-mode branch started it, no gate asked.
  std::filesystem::remove(r.t.dir / "perwarez.s3m");
  EXPECT_EQ(r.Open(""), kFailedExit);
  EXPECT_EQ(r.t.ConsoleRow(1), "MIDAS Error: File does not exist");
}

// Keys b, r and m in both loops; m on a restricted item only in GOD mode.
TEST(RestrictedArticles, KeysBRAndMInBothLoops) {
  struct Case {
    bool inViewer, restricted, god;
    bool exported;
  } cases[] = {{false, false, false, true}, {true, false, false, true}, {false, true, false, false},
               {false, true, true, true}};
  for (const auto& c : cases) {
    Restricted r;
    if (!c.restricted) r.Select(2);  // an article
    r.zv.state.godMode = c.god;
    r.zv.state.frameColour = 33;
    std::string keys = c.inViewer ? "\r" : "";
    keys += "bm";
    r.t.host.Type(keys);
    r.t.host.Type("\x1b", 1'000'000);
    if (c.inViewer) r.t.host.Type("\x1b", 2'000'000);
    RunMainMenu(r.zv);
    const std::string saved = ReadFile(r.t.dir / "ZV_SET.INI");
    EXPECT_NE(saved.find("= 33.\r\n"), std::string::npos) << "b saves the frame colour";
    const std::string file = "cikk-" + std::to_string(r.zv.state.currentItem) + ".zv";
    EXPECT_EQ(std::filesystem::exists(r.t.dir / file), c.exported) << file << " viewer " << c.inViewer;
  }
  for (const bool inViewer : {false, true}) {
    MainPhase p;
    p.Select(2);
    p.t.WriteFile("ZV_SET.INI", std::string("A Zendavor egyedi be\xA0ll\xA1t\xA0sai: \r\n\r\n") +
                                    std::string(32, ' ') + "1.\r\n" + std::string(32, ' ') + "2.\r\n" +
                                    std::string(32, ' ') + "3.\r\n" + std::string(32, ' ') + "40.\r\n");
    p.t.host.Type(inViewer ? "\rr\x1b\x1b" : "r\x1b");
    RunMainMenu(p.zv);
    EXPECT_EQ(p.zv.state.normalColour, 1) << inViewer;
    EXPECT_EQ(p.zv.state.highlightColour, 2);
    EXPECT_EQ(p.zv.state.frameColour, 3);
    EXPECT_EQ(p.zv.sound.musicVolume, 40);
    EXPECT_EQ(p.zv.m.kit.CurrentPlayer()->musicLevel(), 40);
  }
}

}  // namespace
}  // namespace zv::test
