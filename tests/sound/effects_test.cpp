/*
 * Checks sound effects against a kit that already holds the click sample: which channel an effect
 * takes, how large a sample file may be, and how the shutdown frees what was loaded. Calls that
 * may end the program go through Run, which gives -1 when they return normally and the exit code
 * otherwise; the error line is then read from console row 1.
 */
#include "sound/effects.h"

#include <gtest/gtest.h>

#include "sounding_reader.h"

namespace zv::test {
namespace {

TEST(Effects, EachEffectTakesTheOtherChannel) {
  SoundingReader r(true);
  // Three clicks run 0, 1, 0, so the third proves that the choice wraps round and leaves
  // effectChannel at 1.
  for (const int channel : {0, 1, 0}) {
    EXPECT_EQ(r.zv.sound.effectChannel, channel);
    PlayClick(r.zv);
    EXPECT_TRUE(r.kit().ChannelPlaying(channel)) << channel;
  }
  EXPECT_EQ(r.zv.sound.effectChannel, 1);
  r.capture().Pull(44100);  // a second: the click has played out
  EXPECT_FALSE(r.kit().ChannelPlaying(0));
}

TEST(Effects, SampleFilesUpTo65519BytesLoad) {
  struct Case {
    std::size_t size;
    const char* line;  // nullptr: it loads
  } cases[] = {{65519, nullptr}, {65520, "MIDAS Error: Invalid instrument in module"}};
  for (const auto& c : cases) {
    SoundingReader r(true);
    r.t.WriteFile("big.voc", std::string(c.size, '\x80'));
    const int before = r.kit().samplesInUse();
    std::uint16_t handle = 0;
    EXPECT_EQ(r.Run([&] { handle = LoadEffect(r.zv, "big.voc"); }), c.line ? kFailedExit : -1) << c.size;
    if (c.line) {
      EXPECT_EQ(r.t.ConsoleRow(1), c.line);
    } else {
      EXPECT_NE(handle, 0);
      EXPECT_EQ(r.kit().samplesInUse(), before + 1);
    }
  }
}

TEST(Effects, TheShutdownRemovesEachLoadedSampleOnce) {
  for (const bool exitLoaded : {false, true}) {
    SoundingReader r(true);
    if (exitLoaded) r.zv.sound.exitSample = LoadEffect(r.zv, "reccs.wav");
    // The click counts for one sample, and the exit sample, when loaded, for the second.
    ASSERT_EQ(r.kit().samplesInUse(), exitLoaded ? 2 : 1);
    EXPECT_EQ(r.Run([&] { ShutDownSound(r.zv); }), -1) << "no sound error";
    EXPECT_EQ(r.t.ConsoleRow(1), "");
    EXPECT_FALSE(r.kit().running());
    EXPECT_EQ(r.zv.sound.clickSample, 0);
    EXPECT_EQ(r.zv.sound.exitSample, 0);
    EXPECT_EQ(r.zv.sound.currentModule, nullptr);
  }
}

// The shutdown does remove each sample: one taken away before it is a handle no longer in use.
TEST(Effects, ASampleRemovedBeforeTheShutdownIsASoundError) {
  for (const bool dropExit : {false, true}) {
    SoundingReader r(true);
    r.zv.sound.exitSample = LoadEffect(r.zv, "reccs.wav");
    // Each pass frees a different one of the two handles, so both removals in the shutdown are put
    // to the test.
    DropEffect(r.zv, dropExit ? r.zv.sound.exitSample : r.zv.sound.clickSample);
    EXPECT_EQ(r.Run([&] { ShutDownSound(r.zv); }), kFailedExit);
    EXPECT_EQ(r.t.ConsoleRow(1), "MIDAS Error: Invalid instrument handle") << dropExit;
  }
}

}  // namespace
}  // namespace zv::test
