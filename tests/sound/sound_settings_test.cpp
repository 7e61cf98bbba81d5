/*
 * Checks how the kit's sound settings travel to and from ZV.CFG. One test saves known values,
 * compares the raw bytes and loads them back; others put a dangling link or a file size limit in
 * the way of the save, or feed hand-made files to the loader. Each test or table row builds its
 * own TestMachine, whose directory holds the file, so no case sees what another left. Outcomes are
 * numeric codes, and for a refused file the text of problem() is compared too.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "platform/kit/sound_kit.h"
#include "sound_fixtures.h"

namespace zv::test {
namespace {

// Packs the low 16 bits of each value, low byte first: 44100 is 0xAC44 and gives 44 AC, -1 gives
// FF FF.
std::string Words(std::initializer_list<int> words) {
  std::string bytes;
  for (const int w : words) bytes += static_cast<char>(w & 0xFF), bytes += static_cast<char>((w >> 8) & 0xFF);
  return bytes;
}

TEST(SoundSettings, ZvCfgIsSevenLittleEndianWordsAndNothingElse) {
  TestMachine t;
  SoundKit& kit = t.machine.kit;
  kit.settings() = {3, 5, 0x220, 5, 1, 44100, 9};
  ASSERT_EQ(kit.SaveSoundSettings("ZV.CFG"), 0);
  EXPECT_EQ(ReadFile(t.dir / "ZV.CFG"), std::string("\x03\x00\x05\x00\x20\x02\x05\x00\x01\x00\x44\xAC\x09\x00", 14));

  // Wipes the values just saved, so that the match after the load has to come from the file.
  kit.ResetSoundSettings();
  EXPECT_EQ(kit.settings(), (SoundSettings{-1, -1, -1, -1, -1, 44100, 0}));
  ASSERT_EQ(kit.LoadSoundSettings("zv.cfg"), 0) << "DOS names: any case";
  EXPECT_EQ(kit.settings(), (SoundSettings{3, 5, 0x220, 5, 1, 44100, 9}));
}

// A ZV.CFG that is a link to nowhere is replaced by the file; nothing is made where it pointed.
TEST(SoundSettings, SavingNeverWritesThroughALink) {
  TestMachine t;
  // A sibling of the machine's directory rather than a path inside it, so a write through the link
  // would show up there.
  const std::filesystem::path outside = t.dir.string() + "-outside.cfg";
  std::filesystem::create_symlink(outside, t.dir / "ZV.CFG");
  ASSERT_EQ(t.machine.kit.SaveSoundSettings("ZV.CFG"), 0);
  EXPECT_FALSE(std::filesystem::exists(outside));
  EXPECT_FALSE(std::filesystem::is_symlink(t.dir / "ZV.CFG"));
  EXPECT_EQ(ReadFile(t.dir / "ZV.CFG").size(), 14u);
}

// A disk that fills up during the save (here a limit on the size of files this process
// writes) leaves no ZV.CFG at all, not a short one that every later start would refuse.
TEST(SoundSettings, ADiskFullDuringTheSaveLeavesNoShortFile) {
  TestMachine t;
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  // By default SIGXFSZ ends the process; when it is ignored, the write past the limit fails with
  // an error instead.
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Ten bytes cut the 14-byte file part way. Lowering the soft limit alone lets the process raise
  // it again afterwards.
  small.rlim_cur = 10;
  ::setrlimit(RLIMIT_FSIZE, &small);
  const int code = t.machine.kit.SaveSoundSettings("ZV.CFG");
  ::setrlimit(RLIMIT_FSIZE, &old);
  // Limit and signal are back in place before the checks, so the test's own reporting is not cut
  // short.
  std::signal(SIGXFSZ, oldSignal);
  EXPECT_EQ(code, 28) << "Disk full";
  // Counts whatever is in the directory, so a leftover under another name would fail as well.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(t.dir), {}), 0);
}

TEST(SoundSettings, ShortFilesEndEarlyAndBytesAfterTheFourteenthAreIgnored) {
  struct Case {
    std::string bytes;
    int code;
  } cases[] = {
      {"", 29},
      {Words({4, 1, -1, -1, -1, 44100, 0}).substr(0, 13), 29},
      {Words({4, 1, -1, -1, -1, 44100, 0}), 0},
      {Words({4, 1, -1, -1, -1, 44100, 0}) + "trailing bytes", 0},
  };
  for (const auto& c : cases) {
    TestMachine t;
    t.WriteFile("ZV.CFG", c.bytes);
    SoundKit& kit = t.machine.kit;
    EXPECT_EQ(kit.LoadSoundSettings("ZV.CFG"), c.code) << c.bytes.size() << " bytes";
    if (c.code == 0) {
      EXPECT_EQ(kit.settings(), (SoundSettings{4, 1, -1, -1, -1, 44100, 0}));
    }
  }
  TestMachine t;
  EXPECT_EQ(t.machine.kit.LoadSoundSettings("ZV.CFG"), 23) << "missing";
}

TEST(SoundSettings, ImpossibleValuesAreRefusedWithTheirReason) {
  struct Case {
    // The word 0xFFFF reads as -1 in the device field but as 65535 in the mixing rate, hence the
    // last row's message.
    std::initializer_list<int> words;
    const char* reason;  // empty: accepted
  } cases[] = {
      {{-1, -1, -1, -1, -1, 44100, 0}, ""},
      {{0, 1, 0x240, -1, -1, 44100, 10}, ""},
      {{3, 2, 0xFFF, 15, 7, 4000, 5}, ""},
      {{5, 1, -1, -1, -1, 44100, 0}, "device 5"},
      {{-2, -1, -1, -1, -1, 44100, 0}, "device -2"},
      {{3, 6, -1, -1, -1, 44100, 0}, "no card type 6"},
      {{0, 2, -1, -1, -1, 44100, 0}, "no card type 2"},
      {{-1, 1, -1, -1, -1, 44100, 0}, "card type 1 is given without a device"},
      {{0, 1, -1, -1, -1, 44100, 5}, "Gravis UltraSound has no output mode 5"},
      {{3, 5, -1, -1, -1, 44100, 3}, "no output mode 3"},
      {{4, 1, -1, -1, -1, 44100, 9}, "No Sound has no output mode 9"},
      {{3, 5, -1, 16, -1, 44100, 9}, "IRQ 16"},
      {{3, 5, -1, 5, 8, 44100, 9}, "DMA channel 8"},
      {{3, 5, -1, -1, -1, 0, 9}, "mixing rate 0 Hz"},
      {{3, 5, -1, -1, -1, 65535, 9}, "mixing rate 65535 Hz"},
  };
  for (const auto& c : cases) {
    TestMachine t;
    t.WriteFile("ZV.CFG", Words(c.words));
    SoundKit& kit = t.machine.kit;
    const int code = kit.LoadSoundSettings("ZV.CFG");
    if (*c.reason == 0) {
      EXPECT_EQ(code, 0) << kit.problem();
      continue;
    }
    EXPECT_EQ(code, 22) << c.reason;
    EXPECT_NE(kit.problem().find(c.reason), std::string::npos) << kit.problem();
    EXPECT_EQ(kit.problem().rfind("ZV.CFG: ", 0), 0u) << kit.problem();
    EXPECT_EQ(kit.settings(), SoundSettings{}) << "nothing of a refused file is taken";
  }
}

}  // namespace
}  // namespace zv::test
