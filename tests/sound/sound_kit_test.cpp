/*
 * Tests the sound kit from its module players down to samples, files, memory and device detection,
 * mostly by the numeric codes the calls return, where 0 is success. The usual path is to start the
 * system, open 18 channels, then load, start, stop and free a song through the player for its
 * format. Tests that need to hear the result pull frames from a CaptureOutput; the others run on
 * the no-sound device or never start the system.
 */
#include "platform/kit/sound_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "fixtures.h"
#include "platform/dos/errors.h"
#include "sound/sound_config.h"
#include "sound_fixtures.h"

namespace zv::test {
namespace {

using modwriter::Format;

// Overwrites bytes 1080 to 1083, the last four of the 1084-byte header, where a MOD keeps its tag.
// The module comes in by value, so the caller's copy stays as it was; it must hold at least 1084
// bytes, and the tag four characters.
std::vector<std::uint8_t> WithTag(std::vector<std::uint8_t> mod, const char* tag) {
  std::copy(tag, tag + 4, mod.begin() + 1080);
  return mod;
}

TEST(ModulePlayers, RecogniseTheirOwnHeadersInTheOrderS3mModMtm) {
  const auto mod4 = modwriter::ModuleWithChannels(Format::kMod, 4);
  struct Case {
    // Only the header is shown to the players, so a four-channel body under a 32CH tag will do.
    // The refused tags mark the edges: 33 channels is one too many, 0 is too few, and lower-case
    // m.k. does not count as M.K.
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* player;  // the first that says yes; "" none
  } cases[] = {
      {"M.K.", mod4, "MOD"},
      {"M!K!", WithTag(mod4, "M!K!"), "MOD"},
      {"FLT4", WithTag(mod4, "FLT4"), "MOD"},
      {"FLT8", WithTag(mod4, "FLT8"), "MOD"},
      {"6CHN", modwriter::ModuleWithChannels(Format::kMod, 6), "MOD"},
      {"8CHN", modwriter::ModuleWithChannels(Format::kMod, 8), "MOD"},
      {"4CHN", WithTag(mod4, "4CHN"), "MOD"},
      {"16CH", modwriter::ModuleWithChannels(Format::kMod, 16), "MOD"},
      {"32CH", WithTag(mod4, "32CH"), "MOD"},
      {"33CH", WithTag(mod4, "33CH"), ""},
      {"0CHN", WithTag(mod4, "0CHN"), ""},
      {"m.k.", WithTag(mod4, "m.k."), ""},
      {"S3M", modwriter::ModuleWithChannels(Format::kS3m, 16), "S3M"},
      {"MTM", modwriter::SmallMtm(), "MTM"},
      {"Soundtracker, no tag", modwriter::UnknownModule(), ""},
  };
  TestMachine t;
  for (const auto& c : cases) {
    // The span below takes the header's full length on trust, so a shorter module has to stop the
    // test here.
    ASSERT_GE(c.bytes.size(), ModulePlayer::kHeaderBytes) << c.name;
    const std::span header(c.bytes.data(), ModulePlayer::kHeaderBytes);
    std::string first;
    // The order of players() matters, since the first to say yes wins and ends the search. If none
    // does, the name stays empty, which is what the refused cases expect.
    for (const ModulePlayer& p : t.machine.kit.players()) {
      if (!p.RecognizesHeader(header)) continue;
      first = p.kind() == ModulePlayer::Kind::kS3m ? "S3M" : p.kind() == ModulePlayer::Kind::kMod ? "MOD" : "MTM";
      break;
    }
    EXPECT_EQ(first, c.player) << c.name;
  }
}

TEST(ModulePlayers, FileUnder1084BytesEndsItsHeaderReadEarly) {
  TestMachine t;
  const auto bytes = modwriter::ShortModule();
  ASSERT_LT(bytes.size(), ModulePlayer::kHeaderBytes);
  t.WriteFile("short.s3m", bytes);
  SoundKit& kit = t.machine.kit;
  SoundBlock block;
  SoundFile file;
  ASSERT_EQ(kit.SoundAlloc(ModulePlayer::kHeaderBytes, block), 0);
  ASSERT_EQ(kit.SoundFileOpen("short.s3m", file), 0);
  // The block asks for 1084 bytes and the file has fewer, so the read reports 29 instead of
  // passing off a partial header as success. The file and the block are still open after that and
  // have to be given back.
  EXPECT_EQ(kit.SoundFileRead(file, block.bytes()), 29);
  EXPECT_EQ(kit.SoundFileClose(file), 0);
  EXPECT_EQ(kit.SoundFree(block), 0);
}

TEST(ModulePlayers, LoadSongReportsTheChannelCount) {
  TestMachine t;
  SoundKit& kit = t.machine.kit;
  struct Case {
    Format format;
    ModulePlayer::Kind player;
    int channels;
  } cases[] = {{Format::kS3m, ModulePlayer::Kind::kS3m, 16},
               {Format::kS3m, ModulePlayer::Kind::kS3m, 17},
               {Format::kMod, ModulePlayer::Kind::kMod, 16},
               {Format::kMod, ModulePlayer::Kind::kMod, 17}};
  // A song of 17 channels loads without complaint here: the player only reports the count, and
  // refusing it is left to the code that plays music.
  for (const auto& c : cases) {
    const std::string name = "m" + std::to_string(c.channels) + (c.format == Format::kMod ? ".mod" : ".s3m");
    t.WriteFile(name, modwriter::ModuleWithChannels(c.format, c.channels));
    SoundModule* module = nullptr;
    ModulePlayer& player = kit.player(c.player);
    ASSERT_EQ(player.LoadSong(name, module), 0) << name;
    EXPECT_EQ(module->channels(), c.channels) << name;
    EXPECT_EQ(player.FreeSong(module), 0);
  }
}

TEST(ModulePlayers, BrokenModulesGiveTheKitsCodes) {
  TestMachine t;
  SoundKit& kit = t.machine.kit;
  auto s3m = modwriter::ModuleWithChannels(Format::kS3m, 16);
  auto mod = modwriter::ModuleWithChannels(Format::kMod, 4);
  // A MOD playing pattern 128 of its one: the library counts no pattern for orders from 128.
  auto farOrder = mod;
  // Byte 950 is the number of orders and the order table starts at 952, so the song plays pattern
  // 0 and then pattern 128.
  farOrder[950] = 2, farOrder[952] = 0, farOrder[953] = 0x80;
  std::vector<std::uint8_t> garbage(4000, 0x5A);
  // The signature of an S3M stands at byte 44; with everything else noise, the file passes for an
  // S3M by its tag alone.
  std::copy_n("SCRM", 4, garbage.begin() + 44);
  // Code 17 is for a module of the right format whose contents are cut short or do not fit
  // together; 15 is for data the chosen player cannot take as its format, an empty file included.
  // A missing file is neither and gives 23 below.
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    ModulePlayer::Kind player;
    int code;
  } cases[] = {
      {"an S3M cut in its header", {s3m.begin(), s3m.begin() + 300}, ModulePlayer::Kind::kS3m, 17},
      {"a MOD cut in its patterns", {mod.begin(), mod.begin() + 1500}, ModulePlayer::Kind::kMod, 17},
      {"a MOD whose order names a pattern it has not", farOrder, ModulePlayer::Kind::kMod, 17},
      {"SCRM on noise", garbage, ModulePlayer::Kind::kS3m, 15},
      {"an S3M asked of the MOD player", s3m, ModulePlayer::Kind::kMod, 15},
      {"an empty file", {}, ModulePlayer::Kind::kMtm, 15},
  };
  for (const auto& c : cases) {
    t.WriteFile("broken", c.bytes);
    SoundModule* module = nullptr;
    const int code = kit.player(c.player).LoadSong("broken", module);
    EXPECT_EQ(code, c.code) << c.name;
    // A failed load must leave the pointer null, so there is no half-loaded song for the caller to
    // free.
    EXPECT_EQ(module, nullptr);
  }
  SoundModule* module = nullptr;
  EXPECT_EQ(kit.player(ModulePlayer::Kind::kMod).LoadSong("missing.mod", module), 23);
}

TEST(ModulePlayers, MusicTakesTheLastChannelsAndLeavesTheFirstToTheSamples) {
  TestReader r(std::make_unique<CaptureOutput>());
  SoundKit& kit = r.t.machine.kit;
  StartKit(kit, sound_device::kSoundBlaster);
  SoundDevice& d = *kit.ActiveSoundDevice();
  const std::vector<std::uint8_t> data(64, 0x80);
  std::uint16_t handle = 0;
  ASSERT_EQ(d.AddSample(data, 1, 64, 0, 0, 64, false, true, handle), 0);
  // The first music channel is 18 less the song's channels: 18 - 16 = 2, 18 - 17 = 1 and 18 - 4 =
  // 14. Even the 17-channel song leaves channel 0 for a sample.
  struct Case {
    Format format;
    int channels;
    int firstMusicChannel;
  } cases[] = {{Format::kS3m, 16, 2}, {Format::kMod, 17, 1}, {Format::kMod, 4, 14}};
  for (const auto& k : cases) {
    r.t.WriteFile("song", modwriter::ModuleWithChannels(k.format, k.channels));
    ModulePlayer& p = kit.player(k.format == Format::kMod ? ModulePlayer::Kind::kMod : ModulePlayer::Kind::kS3m);
    SoundModule* song = nullptr;
    ASSERT_EQ(p.LoadSong("song", song), 0);
    ASSERT_EQ(p.StartSong(song), 0);
    EXPECT_EQ(kit.CurrentPlayer(), &p);
    // The channel just below the music still takes a sample, while the music's first and last
    // channels refuse with 18. Together the three calls fix both ends of the range.
    EXPECT_EQ(d.AssignSample(k.firstMusicChannel - 1, handle), 0) << k.channels << " channels";
    EXPECT_EQ(d.AssignSample(k.firstMusicChannel, handle), 18) << k.channels << " channels";
    EXPECT_EQ(d.AssignSample(17, handle), 18);
    EXPECT_EQ(p.StopSong(song), 0);
    EXPECT_EQ(d.AssignSample(17, handle), 0) << "free again once the song has stopped";
    EXPECT_EQ(p.FreeSong(song), 0);
  }
  // Channels count from 0, so 17 is the last of the 18. The code is the same as for a channel the
  // music holds.
  EXPECT_EQ(d.AssignSample(18, handle), 18) << "beyond the 18 open channels";
}

TEST(Samples, HandlesRunFrom1To256AndUnusedOnesAre19) {
  TestMachine t;
  SoundKit& kit = t.machine.kit;
  StartKit(kit, sound_device::kNoSound);
  SoundDevice& d = *kit.ActiveSoundDevice();
  const std::vector<std::uint8_t> data(10, 0x90);
  std::uint16_t handle = 0;
  // Fills every handle, so the next sample has nowhere to go and gets 12.
  for (int expected = 1; expected <= 256; ++expected) {
    ASSERT_EQ(d.AddSample(data, 1, 10, 0, 0, 64, false, true, handle), 0);
    ASSERT_EQ(handle, expected);
  }
  EXPECT_EQ(d.AddSample(data, 1, 10, 0, 0, 64, false, true, handle), 12) << "none free";
  EXPECT_EQ(d.RemoveSample(7), 0);
  EXPECT_EQ(d.RemoveSample(7), 19) << "removed once only";
  // Handle 7 has to be still free at this point; the next AddSample hands it out again.
  EXPECT_EQ(d.AssignSample(0, 7), 19);
  ASSERT_EQ(d.AddSample(data, 1, 10, 0, 0, 64, false, true, handle), 0);
  EXPECT_EQ(handle, 7) << "the freed handle is given again";
  EXPECT_EQ(d.RemoveSample(0), 19);
  EXPECT_EQ(d.RemoveSample(257), 19);
  // All 256 handles are taken again by now, yet the answer is 22 and not 12: the arguments are
  // checked before a free handle is looked for.
  EXPECT_EQ(d.AddSample(data, 2, 10, 0, 0, 64, false, true, handle), 22) << "only type 1, 8-bit";
  EXPECT_EQ(d.AddSample(data, 1, 11, 0, 0, 64, false, true, handle), 22) << "longer than the data";
}

TEST(Samples, ChannelCallsBeforeTheChannelsAreOpenAre20) {
  TestMachine t;
  SoundKit& kit = t.machine.kit;
  kit.settings().device = sound_device::kNoSound;
  // StartKit would open the channels as well, so the system is started by hand to catch the state
  // in between.
  ASSERT_EQ(kit.StartSoundSystem(), 0);
  SoundDevice& d = *kit.ActiveSoundDevice();
  EXPECT_EQ(d.SetChannelLevel(0, 64), 20);
  ASSERT_EQ(kit.OpenSoundChannels(18), 0);
  EXPECT_EQ(d.SetChannelLevel(0, 64), 0);
  // Level 64 is the highest allowed and was accepted just above; 65 is out of range.
  EXPECT_EQ(d.SetChannelLevel(0, 65), 22);
  EXPECT_EQ(d.SetChannelPan(1, -65), 22);
  EXPECT_EQ(d.StartChannel(1, 11025), 19) << "no sample assigned";
}

TEST(SoundKit, FilesAndMemoryCarryTheKitsCodes) {
  TestMachine t;
  SoundKit& kit = t.machine.kit;
  t.WriteFile("three.bin", "abc");
  int exists = -1;
  EXPECT_EQ(kit.SoundFileExists("THREE.BIN", exists), 0);
  EXPECT_EQ(exists, 1);
  EXPECT_EQ(kit.SoundFileExists("none.bin", exists), 0);
  EXPECT_EQ(exists, 0);

  SoundFile file;
  EXPECT_EQ(kit.SoundFileOpen("none.bin", file), 23);
  // The explicit length of 14 keeps the 0 byte and the junk after it in the string; without it the
  // string would already end at the 0 and the test would show nothing.
  ASSERT_EQ(kit.SoundFileOpen(std::string("three.bin\0junk", 14), file), 0) << "the name ends at its 0 byte";
  std::uint32_t size = 0;
  EXPECT_EQ(kit.SoundFileSize(file, size), 0);
  EXPECT_EQ(size, 3u);
  std::uint8_t two[2];
  EXPECT_EQ(kit.SoundFileRead(file, two), 0);
  // The first read took two of the three bytes, so this one finds a single byte for a buffer of
  // two.
  EXPECT_EQ(kit.SoundFileRead(file, two), 29) << "one byte left";
  EXPECT_EQ(kit.SoundFileClose(file), 0);
  EXPECT_EQ(kit.SoundFileClose(file), 24);

  SoundBlock a, b;
  EXPECT_EQ(kit.SoundAlloc(65519, a), 0);
  EXPECT_EQ(a.bytes().size(), 65519u);
  // The first block is still held, so the whole of the memory cannot be had; once it is freed, the
  // same request succeeds.
  EXPECT_EQ(kit.SoundAlloc(SoundKit::kConventionalMemory, b), 2) << "more than is free";
  EXPECT_EQ(kit.SoundFree(a), 0);
  EXPECT_EQ(kit.SoundFree(a), 4);
  EXPECT_EQ(kit.SoundAlloc(SoundKit::kConventionalMemory, b), 0) << "all of it once the first is back";
}

TEST(SoundKit, CloseIsHarmlessInAnyStateAndFailureEndsWithItsLine) {
  TestReader r;
  SoundKit& kit = r.t.machine.kit;
  // Closes before any start, after one, and then a second time.
  kit.CloseSoundSystem();
  StartKit(kit, sound_device::kNoSound);
  kit.CloseSoundSystem();
  kit.CloseSoundSystem();
  EXPECT_FALSE(kit.running());
  EXPECT_EQ(kit.ActiveSoundDevice(), nullptr);

  // Graphics mode is set so that the return to text mode can be seen after the failure.
  r.t.StartGraphics();
  StartKit(kit, sound_device::kNoSound);
  try {
    SoundFailure(r.zv, 16);
    // SoundFailure has to leave by throwing ProgramExit; FAIL catches the case where it comes
    // back.
    FAIL() << "SoundFailure returned";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code, 1);
  }
  EXPECT_FALSE(kit.running());
  EXPECT_EQ(r.t.machine.screen.mode, DisplayMode::kText);
  EXPECT_EQ(r.t.ConsoleRow(1), "MIDAS Error: Invalid instrument in module");
  EXPECT_EQ(r.t.ConsoleRow(2), "");
}

TEST(SoundKit, DetectionFindsASoundBlaster16WhenTheHostHasSound) {
  for (const bool host : {true, false}) {
    TestReader r(std::make_unique<CaptureOutput>(host));
    SoundKit& kit = r.t.machine.kit;
    // No device is chosen after the reset, so StartSoundSystem has to find one itself. StartKit
    // would name a device and bypass the detection.
    kit.ResetSoundSettings();
    ASSERT_EQ(kit.StartSoundSystem(), 0);
    const DetectedCard& card = kit.activeCard();
    if (host) {
      EXPECT_EQ(kit.ActiveSoundDevice()->number(), sound_device::kSoundBlaster);
      EXPECT_EQ(card.cardType, 5);
      EXPECT_EQ(card.port, 0x220);
      EXPECT_EQ(card.irq, 5);
      EXPECT_EQ(card.dma, 1);
      EXPECT_TRUE(r.capture().isOpen());
    } else {
      EXPECT_EQ(kit.ActiveSoundDevice()->number(), sound_device::kNoSound);
      EXPECT_FALSE(r.capture().isOpen());
    }
  }
}

TEST(ModulePlayers, ThePositionIsThatOfTheSoundLastPulled) {
  // Whatever the size of the pulls, order 1 is reported from the pull that holds its first
  // sound on, and by no pull that ends a tick (433 frames at 44100 Hz) or more before it.
  constexpr unsigned kTick = 433;
  // The sizes run from a single frame, through pulls of less and a little more than a tick, to
  // 1500 frames, which cover over three ticks at once.
  for (const unsigned pull : {1u, 64u, 512u, 1500u}) {
    TestReader r(std::make_unique<CaptureOutput>());
    SoundKit& kit = r.t.machine.kit;
    StartKit(kit, sound_device::kSoundBlaster);
    r.t.WriteFile("late.s3m", SilenceThenTone());
    ModulePlayer& s3m = kit.player(ModulePlayer::Kind::kS3m);
    SoundModule* song = nullptr;
    ASSERT_EQ(s3m.LoadSong("late.s3m", song), 0);
    ASSERT_EQ(s3m.StartSong(song), 0);
    std::vector<std::pair<unsigned, int>> reports;  // frames pulled, the position then
    unsigned firstSound = 0;
    // firstSound of 0 means nothing heard yet, which works because the song opens with silence.
    // The limit of 44100 frames, one second, ends the loop if no sound comes.
    for (unsigned pulled = 0; firstSound == 0 && pulled < 44100;) {
      const auto bytes = r.capture().Pull(pull);
      const auto heard = std::find_if(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b != 0; });
      // A frame is four bytes, two 16-bit values. With 128 frames already pulled and the first
      // nonzero byte at offset 10, the sound starts in frame 128 + 10 / 4 = 130. This must come
      // before pulled is advanced, as it counts from the start of this pull.
      if (heard != bytes.end()) firstSound = pulled + static_cast<unsigned>(heard - bytes.begin()) / 4;
      pulled += pull;
      int position = -1;
      ASSERT_EQ(s3m.ReadSongPosition(position), 0);
      reports.emplace_back(pulled, position);
    }
    // A tick at tempo 255 is 44100 x 2.5 / 255, about 432.4 frames, rounded up to 433. Sixteen
    // silent ticks come to about 6918 frames, above the 6495 asked for here.
    ASSERT_GT(firstSound, 15 * kTick) << pull << "-frame pulls: order 0 is 16 silent ticks";
    // The loop stops at the pull with the first sound, so the last report belongs to it.
    EXPECT_EQ(reports.back().second, 1) << pull << "-frame pulls";
    for (const auto& [pulled, position] : reports) {
      // Were the first sound at frame 6918, the 512-frame pull ending at 6144 must still report 0,
      // as 6144 + 433 is below it. The one ending at 6656 lies within a tick of the sound and may
      // report either order.
      if (pulled + kTick <= firstSound) {
        EXPECT_EQ(position, 0) << pull << "-frame pulls, at frame " << pulled;
      }
    }
  }
}

TEST(SoundKit, NoSoundStillMovesTheSongOn) {
  TestMachine t;
  SoundKit& kit = t.machine.kit;
  StartKit(kit, sound_device::kNoSound);
  t.WriteFile("two.s3m", TwoOrderSong());
  ModulePlayer& s3m = kit.player(ModulePlayer::Kind::kS3m);
  SoundModule* song = nullptr;
  ASSERT_EQ(s3m.LoadSong("two.s3m", song), 0);
  ASSERT_EQ(s3m.StartSong(song), 0);
  int position = -1;
  ASSERT_EQ(s3m.ReadSongPosition(position), 0);
  // This read follows the start at once, while order 0 still has most of its 0.16 s to run.
  EXPECT_EQ(position, 0);
  // The timer thread plays in real time: 16 rows at speed 1 and tempo 255 take about 0.16 s.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Polling every 5 ms cannot step over an order of that length. The deadline makes a song that
  // stands still fail below instead of hanging the test.
  while (position != 1 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(s3m.ReadSongPosition(position), 0);
  }
  EXPECT_EQ(position, 1);
}

}  // namespace
}  // namespace zv::test
