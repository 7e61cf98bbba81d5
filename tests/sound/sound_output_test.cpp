// The kit through the host's real sound output: SDL2 audio with its disk driver, which
// writes what the device would have played into a file, in real time.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/sdl/sdl_audio.h"
#include "sound_fixtures.h"

namespace zv::test {
namespace {

TEST(SdlAudio, DiskDriverHearsThePlayingModuleAtTheLevelsSet) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  const auto tone = SteadyTone(modwriter::Format::kS3m);
  struct Phase {
    int level;
    unsigned gain;
  } phases[] = {{64, 520}, {32, 520}, {64, 260}, {0, 520}};
  std::vector<double> rms;
  for (const auto& p : phases) {
    TestReader r(std::make_unique<SdlAudioOutput>());
    r.t.WriteFile("tone.s3m", tone);
    const auto path = r.t.dir / "heard.raw";
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    SoundKit& kit = r.t.machine.kit;
    ASSERT_TRUE(r.sound->Detect()) << "the disk driver is a sound output";
    StartKit(kit, sound_device::kSoundBlaster, 10, 44100);
    ASSERT_EQ(kit.ActiveSoundDevice()->SetOutputGain(p.gain), 0);
    ModulePlayer& s3m = kit.player(ModulePlayer::Kind::kS3m);
    SoundModule* song = nullptr;
    ASSERT_EQ(s3m.LoadSong("tone.s3m", song), 0);
    ASSERT_EQ(s3m.StartSong(song), 0);
    ASSERT_EQ(s3m.SetMusicLevel(p.level), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    kit.CloseSoundSystem();
    auto heard = ReadFile<std::vector<std::uint8_t>>(path);
    // The first 0.1 s may hold a buffer mixed before the level was set.
    const std::size_t skip = 4410 * 4;
    ASSERT_GT(heard.size(), skip + 4410 * 4) << "at least 0.2 s written";
    heard.erase(heard.begin(), heard.begin() + static_cast<std::ptrdiff_t>(skip));
    rms.push_back(Rms(heard));
  }
  EXPECT_GT(rms[0], 2000) << "the module is heard";
  EXPECT_NEAR(rms[1] / rms[0], 0.5, 0.03) << "music level 32 of 64";
  EXPECT_NEAR(rms[2] / rms[0], 0.5, 0.03) << "gain 260 of 520";
  EXPECT_EQ(rms[3], 0) << "music level 0";
}

}  // namespace
}  // namespace zv::test
