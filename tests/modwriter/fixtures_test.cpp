// The module fixtures other tests use: each must be what its name promises.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "fixtures.h"
#include "signatures.h"
#include "test_files.h"

namespace zv::modwriter {
namespace {

using testing::LoadedModule;
using testing::Player;
using testing::RecognisingPlayers;
using zv::test::ReadFile;
using Bytes = std::vector<std::uint8_t>;

// Builds the modwriter's fixture modules and checks them from two sides: LoadedModule shows what
// libxmp makes of the bytes, and RecognisingPlayers which players claim the first 1084 of them.
// Every ChannelCase runs through both parameterised tests, so another format or count needs only
// another row in the table. The last test takes the fixtures through the disk and back.
struct ChannelCase {
  Format format;
  int channels;
  const char* type;
  Player player;
};

// GoogleTest finds this by the namespace of its argument, so it must stay beside ChannelCase.
// Formats other than kS3m print as "mod", as in "mod17".
void PrintTo(const ChannelCase& c, std::ostream* os) {
  *os << (c.format == Format::kS3m ? "s3m" : "mod") << c.channels;
}

class ChannelFixtureTest : public ::testing::TestWithParam<ChannelCase> {};

TEST_P(ChannelFixtureTest, HasExactlyTheChannelsAsked) {
  const std::vector<std::uint8_t> bytes = ModuleWithChannels(GetParam().format, GetParam().channels);
  LoadedModule m(bytes);
  ASSERT_TRUE(m.loaded());
  EXPECT_EQ(m.module().chn, GetParam().channels);
  EXPECT_EQ(m.type(), GetParam().type);
  // The whole list is compared, so a second player claiming the module fails as surely as none.
  EXPECT_EQ(RecognisingPlayers(std::span(bytes).first(1084)), std::vector<Player>{GetParam().player});
}

TEST_P(ChannelFixtureTest, PlaysANoteOnEveryChannel) {
  LoadedModule m(ModuleWithChannels(GetParam().format, GetParam().channels));
  ASSERT_TRUE(m.loaded());
  const xmp_module& mod = m.module();
  for (int ch = 0; ch < mod.chn; ++ch) {
    // Tracks are found through the first pattern alone; a channel that first sounds in a later
    // pattern counts as silent here.
    const xmp_track& track = *mod.xxt[mod.xxp[0]->index[ch]];
    bool note = false;
    for (int r = 0; r < track.rows; ++r) note = note || track.event[r].note != 0;
    EXPECT_TRUE(note) << "channel " << ch;
  }
}

// 16 and 17 lie on either side of the most channels that the issue's tunes may use.
INSTANTIATE_TEST_SUITE_P(
    Counts, ChannelFixtureTest,
    ::testing::Values(ChannelCase{Format::kS3m, 16, "Scream Tracker 3.20 S3M", Player::kS3m},
                      ChannelCase{Format::kS3m, 17, "Scream Tracker 3.20 S3M", Player::kS3m},
                      ChannelCase{Format::kMod, 4, "Protracker M.K.", Player::kMod},
                      ChannelCase{Format::kMod, 16, "Fast Tracker 16CH", Player::kMod},
                      ChannelCase{Format::kMod, 17, "Take Tracker 17CH", Player::kMod}));

TEST(ShortFixture, IsAnS3mShorterThanTheHeaderThePlayersRead) {
  const std::vector<std::uint8_t> bytes = ShortModule();
  EXPECT_LT(bytes.size(), 1084u);
  // The tag ends at byte 48, so this must hold before memcmp reads it.
  ASSERT_GE(bytes.size(), 48u);
  EXPECT_EQ(std::memcmp(bytes.data() + 44, "SCRM", 4), 0);
}

TEST(UnknownFixture, IsAModuleNoPlayerRecognises) {
  const std::vector<std::uint8_t> bytes = UnknownModule();
  // Must come before first(1084), which is undefined on a shorter span.
  ASSERT_GE(bytes.size(), 1084u);
  EXPECT_TRUE(RecognisingPlayers(std::span(bytes).first(1084)).empty());
}

TEST(MtmFixture, LoadsInLibxmpAsAFourChannelMultiTrackerModule) {
  const std::vector<std::uint8_t> bytes = SmallMtm();
  LoadedModule m(bytes);
  ASSERT_TRUE(m.loaded());
  EXPECT_EQ(m.type(), "MultiTracker 1.00 MTM");
  EXPECT_EQ(m.module().chn, 4);
  ASSERT_GE(bytes.size(), 1084u);
  EXPECT_EQ(RecognisingPlayers(std::span(bytes).first(1084)), std::vector<Player>{Player::kMtm});
}

TEST(FixtureFiles, AreWrittenUnderTheirNames) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "zv-fixtures";
  // Clears what an earlier run left, or old files could stand in for ones that WriteFixtures did
  // not write.
  std::filesystem::remove_all(dir);
  WriteFixtures(dir);
  for (const Fixture& f : AllFixtures()) EXPECT_TRUE(ReadFile<Bytes>(dir / f.fileName) == f.bytes) << f.fileName;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zv::modwriter
