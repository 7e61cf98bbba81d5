#include "sound/music.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdlib>

#include <filesystem>

#include "fixtures.h"
#include "platform/dos/cp437.h"
#include "sounding_reader.h"
#include "ui/music_keys.h"
#include "writers.h"

namespace zv::test {
namespace {

using modwriter::Format;

void Redraw(Zv&) {}

TEST(Music, ASwitchFadesOutAndBackInFromEvenAndOddVolumes) {
  for (const std::uint16_t volume : {64, 63, 10}) {
    SoundingReader r;
    r.zv.sound.musicVolume = volume;
    ASSERT_EQ(r.zv.m.kit.CurrentPlayer()->SetMusicLevel(volume), 0);
    const Micros start = r.t.clock.Now();
    SwitchMusic(r.zv, 2, BuiltInTrack(2));
    EXPECT_EQ(r.t.clock.Now() - start, 64 * 20'000) << "32 steps of 20 ms each way";
    EXPECT_EQ(r.zv.sound.savedVolume, volume);
    EXPECT_EQ(r.zv.sound.musicVolume, volume);
    EXPECT_EQ(r.zv.sound.currentTrack, 2);
    EXPECT_EQ(r.zv.m.kit.CurrentPlayer(), &r.kit().player(ModulePlayer::Kind::kS3m));
    EXPECT_EQ(r.zv.m.kit.CurrentPlayer()->musicLevel(), volume) << "the last step sent reaches the volume";
  }
}

TEST(Music, FadeOutEndsAtZeroOrOneAndDiscardsTheModule) {
  for (const std::uint16_t volume : {64, 63}) {
    SoundingReader r;
    r.zv.sound.musicVolume = volume;
    FadeOutMusic(r.zv);
    EXPECT_EQ(r.zv.sound.musicVolume, volume % 2);
    EXPECT_EQ(r.zv.m.kit.CurrentPlayer()->musicLevel(), volume % 2);
    EXPECT_EQ(r.zv.sound.currentModule, nullptr);
  }
}

TEST(Music, TheTrackThatPlaysIsLoadedAgain) {
  SoundingReader r;
  SwitchMusic(r.zv, 1, BuiltInTrack(1));
  EXPECT_EQ(r.zv.sound.currentTrack, 1);
  // Without the file the restart cannot load it: it is read again, not kept.
  std::filesystem::remove(r.t.dir / "zv#1-1.mod");
  EXPECT_EQ(r.Run([&] { SwitchMusic(r.zv, 1, BuiltInTrack(1)); }), kFailedExit);
  EXPECT_EQ(r.t.ConsoleRow(1), "MIDAS Error: File does not exist");
}

// An MTM whose header claims `channels` (at byte 33), more than the writer makes.
std::vector<std::uint8_t> WithChannelCount(std::vector<std::uint8_t> mtm, std::uint8_t channels) {
  mtm.at(33) = channels;
  return mtm;
}

TEST(Music, ModulesThePlayersTakeAndRefuse) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* line;  // nullptr: it plays
  } cases[] = {
      {"16 channels", modwriter::ModuleWithChannels(Format::kMod, 16), nullptr},
      {"17 channels", modwriter::ModuleWithChannels(Format::kS3m, 17), "Error: Too many channels in module"},
      // Every format is counted from its header, before the module is loaded.
      {"a MOD of 17 channels", modwriter::ModuleWithChannels(Format::kMod, 17), "Error: Too many channels in module"},
      {"an MTM of 17 channels", modwriter::ModuleWithChannels(Format::kMtm, 17), "Error: Too many channels in module"},
      {"an MTM of 255 channels", WithChannelCount(modwriter::ModuleWithChannels(Format::kMtm, 17), 255),
       "Error: Too many channels in module"},
      {"no signature", modwriter::UnknownModule(), "Error: Unknown module format"},
      {"under 1084 bytes", modwriter::ShortModule(), "MIDAS Error: Unexpected end of file"},
  };
  for (const auto& c : cases) {
    SoundingReader r;
    r.t.WriteFile("music#7.mod", std::span<const std::uint8_t>(c.bytes));
    SoundModule* module = nullptr;
    const int code = r.Run([&] { module = PlayMusicFile(r.zv, "music#7.mod"); });
    EXPECT_EQ(code, c.line ? kFailedExit : -1) << c.name;
    if (c.line) {
      EXPECT_EQ(r.t.ConsoleRow(1), c.line) << c.name;
      EXPECT_FALSE(r.kit().running()) << c.name;
    } else {
      ASSERT_NE(module, nullptr);
      EXPECT_EQ(module->channels(), 16);
      EXPECT_EQ(r.zv.m.kit.CurrentPlayer()->musicLevel(), 64);
    }
    // Asked beforehand, the same line, and the music that plays goes on.
    SoundingReader asked;
    asked.t.WriteFile("music#7.mod", std::span<const std::uint8_t>(c.bytes));
    SoundModule* const playing = asked.zv.sound.currentModule;
    ASSERT_NE(playing, nullptr);
    EXPECT_EQ(MusicFileProblem(asked.zv, "music#7.mod"), c.line ? c.line : "") << c.name;
    EXPECT_TRUE(asked.kit().running()) << c.name;
    EXPECT_EQ(asked.zv.sound.currentModule, playing) << c.name;
    EXPECT_EQ(asked.zv.m.kit.CurrentPlayer()->musicLevel(), 64) << c.name;
  }
  SoundingReader missing;
  EXPECT_EQ(MusicFileProblem(missing.zv, "music#8.mod"), "MIDAS Error: File does not exist");
}

// A reader's MOD cut short reads, to the library, as one of the packed formats it converts
// through a temporary file; it is refused before the library loads it, and no file is made
// in the temporary directory (watched for any file made there, since the library removes
// its own at once).
TEST(Music, ADamagedModuleMakesNoTemporaryFile) {
  const std::filesystem::path tmp = std::filesystem::temp_directory_path() / ("zv-xmp-" + std::to_string(::getpid()));
  std::filesystem::create_directories(tmp);
  const char* old = std::getenv("TMPDIR");
  const std::string oldValue = old ? old : "";
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(::inotify_add_watch(watch, tmp.c_str(), IN_CREATE), 0);
  for (const std::size_t size : {std::size_t{1084}, std::size_t{1500}, std::size_t{5000}}) {
    SoundingReader r;
    // The reader's copy of issue #1's own MOD, cut.
    const std::string whole = ReadFile(std::filesystem::path(ZV_ISSUE_MUSIC) / "zv#1-1.mod");
    ASSERT_GT(whole.size(), size);
    r.t.WriteFile("music#6.mod", std::string_view(whole).substr(0, size));
    // Only the library's temporary files go there: the test machine's directory is made.
    ::setenv("TMPDIR", tmp.c_str(), 1);
    EXPECT_EQ(r.Run([&] { PlayMusicFile(r.zv, "music#6.mod"); }), kFailedExit) << size;
    if (old) ::setenv("TMPDIR", oldValue.c_str(), 1); else ::unsetenv("TMPDIR");
    EXPECT_EQ(r.t.ConsoleRow(1), "MIDAS Error: Invalid pattern data in module") << size;
  }
  char events[4096];
  EXPECT_LE(::read(watch, events, sizeof events), 0) << "a file was made in TMPDIR";
  ::close(watch);
  std::filesystem::remove_all(tmp);
}

// The colour each of the question's cells shows (0 for a blank cell), from (x, 160) of the
// main window on.
std::vector<int> CellColours(const TestReader& r, int x, std::size_t cells) {
  std::vector<int> colours;
  for (std::size_t i = 0; i < cells; ++i) {
    int colour = 0;
    for (int y = 104 + 153; y <= 104 + 160; ++y)
      for (int dx = 0; dx < 8; ++dx)
        if (const int p = r.t.machine.screen.pixel(19 + x + 8 * static_cast<int>(i) + dx, y)) colour = p;
    colours.push_back(colour);
  }
  return colours;
}

std::vector<int> Expected(std::string_view text, std::initializer_list<int> lit, int normal) {
  std::vector<int> colours;
  for (const char ch : text) colours.push_back(ch == ' ' ? 0 : normal);
  for (const int i : lit) colours[static_cast<std::size_t>(i)] = 239;
  return colours;
}

TEST(Music, TheFormatQuestionsLightTheirLetters) {
  {
    SoundingReader r;
    std::string pageText = "1";
    EXPECT_THROW(AskMusicFormat(r.zv, pageText), NoMoreInput);  // the question stays shown
    const std::string_view text = "A zene  OD,  3M vagy M M?";
    EXPECT_EQ(CellColours(r, 180, text.size()), Expected(text, {7, 12, 22}, 254));
  }
  {
    SoundingReader r;
    std::string pageText;
    EXPECT_THROW(AskRestoredMusicFormat(r.zv, 7, pageText), NoMoreInput);
    EXPECT_EQ(pageText, "7");
    const std::string text = "A 7. zen" + std::string(1, '\x82') + "nek milyen a form" + '\xA0' +
                             "tuma  OD,  3M vagy M M?";
    EXPECT_EQ(CellColours(r, 120, text.size()), Expected(text, {32, 37, 47}, 254));
  }
}

TEST(Music, TheAnswerNamesTheExtension) {
  struct Case {
    const char* key;
    const char* pageText;
  } cases[] = {{"M", "mod"}, {"s", "s3m"}, {"T", "mtm"}, {"x", "1"}, {"\r", "1"}};
  for (const auto& c : cases) {
    SoundingReader r;
    std::string pageText = "1";
    r.t.host.Type(c.key);
    AskMusicFormat(r.zv, pageText);
    EXPECT_EQ(pageText, c.pageText) << c.key;
    EXPECT_EQ(r.t.CountOf(239), 0) << "the window is cleared after the answer";
  }
}

TEST(Music, KeySixPlaysTheReadersFileOnlyUnderTheExtensionAnswered) {
  struct Case {
    const char* answer;
    int track;  // the track playing afterwards
  } cases[] = {{"M", 1}, {"S", 6}};
  for (const auto& c : cases) {
    SoundingReader r;
    r.CopyModule("music#6.s3m");
    SoundModule* before = r.zv.sound.currentModule;
    std::string pageText = "1";
    r.t.host.Type(c.answer);
    const Micros start = r.t.clock.Now();
    ChooseMusic(r.zv, '6', pageText, Redraw);
    EXPECT_EQ(r.zv.sound.currentTrack, c.track) << c.answer;
    EXPECT_EQ(r.zv.sound.musicVolume, 64) << c.answer;
    if (c.track == 1) {
      EXPECT_EQ(r.zv.sound.currentModule, before) << "the old music goes on";
      EXPECT_LT(r.t.clock.Now() - start, 20'000) << "no fade, only the wait for the answer";
    }
  }
}

TEST(Music, TheReadersFileIsPlayedInAnyPassOfItsKeyUnderThePageText) {
  SoundingReader r;
  r.CopyModule("music#8.3");
  std::string pageText = "3";
  PlayUserMusic(r.zv, '7', pageText);
  EXPECT_EQ(r.zv.sound.currentTrack, 1) << "another key";
  PlayUserMusic(r.zv, '8', pageText);
  EXPECT_EQ(r.zv.sound.currentTrack, 8) << "music#8. and the page number's digits";
}

TEST(Music, GodModeMusicPlaysAtFullLevelAndSettlesBackToTheVolume) {
  // A song of one order comes round to its start without ever reaching order 1; a song of
  // two reaches it. The wait must end for both.
  for (const int orders : {1, 2}) {
    SoundingReader r;
    const auto song = modwriter::FastSong(orders);
    r.t.WriteFile("perwarez.s3m", std::span<const std::uint8_t>(song));
    r.zv.sound.musicVolume = 40;
    StartGodModeMusic(r.zv);
    EXPECT_EQ(r.zv.sound.musicVolume, 0);
    EXPECT_EQ(r.zv.sound.savedVolume, 40);
    EXPECT_EQ(r.zv.m.kit.CurrentPlayer()->musicLevel(), 64) << "whatever the reader's volume";
    SettleGodModeMusic(r.zv);
    EXPECT_EQ(r.zv.sound.musicVolume, 40) << orders;
    EXPECT_EQ(r.zv.m.kit.CurrentPlayer()->musicLevel(), 40) << orders;
  }
}

}  // namespace
}  // namespace zv::test
