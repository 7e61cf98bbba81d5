// The issue's six modules and two effect samples: what the reader needs of each file, and that
// each is exactly what its source builds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <string>

#include "notation.h"
#include "sfx.h"
#include "signatures.h"
#include "test_files.h"

namespace zv::modwriter {
namespace {

using testing::LoadedModule;
using testing::Player;
using testing::RecognisingPlayers;
using zv::test::ReadFile;
using Bytes = std::vector<std::uint8_t>;

// Checks the committed music and effects against what the reader needs and what their sources
// build. Each row of kModules goes through all the IssueModuleTest cases, which read the file
// afresh and judge it by libxmp, the players' signatures, its size, its loops and a rebuild from
// the notation. The effects have their headers checked field by field, then their loudness, and
// last their bytes against newly made ones. A change in what BuildModule or the effect makers put
// out therefore fails here until the committed files are rebuilt.
const std::filesystem::path kIssue = ZV_ISSUE_DIR;

struct IssueModule {
  const char* file;
  const char* source;
  const char* type;  // as libxmp names the format
  int channels;
  // The most bytes the file may have; a file of exactly this size still fits.
  std::size_t slot;
  Player player;
};

void PrintTo(const IssueModule& m, std::ostream* os) { *os << m.file; }

constexpr IssueModule kModules[] = {
    {"zv#1-1.mod", "zv#1-1.zvt", "Protracker M.K.", 4, 64932, Player::kMod},
    {"zv#1-2.s3m", "zv#1-2.zvt", "Scream Tracker 3.20 S3M", 10, 146198, Player::kS3m},
    {"zv#1-3.s3m", "zv#1-3.zvt", "Scream Tracker 3.20 S3M", 10, 125952, Player::kS3m},
    {"zv#1-4.s3m", "zv#1-4.zvt", "Scream Tracker 3.20 S3M", 7, 17554, Player::kS3m},
    {"zv#1-5.s3m", "zv#1-5.zvt", "Scream Tracker 3.20 S3M", 7, 15714, Player::kS3m},
    {"perwarez.s3m", "perwarez.zvt", "Scream Tracker 3.20 S3M", 10, 72804, Player::kS3m},
};

class IssueModuleTest : public ::testing::TestWithParam<IssueModule> {
 protected:
  // Takes the file name from the test parameter, so it works only inside a TEST_P, and returns a
  // new copy on each call.
  std::vector<std::uint8_t> Committed() const { return ReadFile<Bytes>(kIssue / "music" / GetParam().file); }
};

TEST_P(IssueModuleTest, LoadsInLibxmpWithItsFormatAndChannels) {
  LoadedModule m(Committed());
  ASSERT_TRUE(m.loaded());
  EXPECT_EQ(m.type(), GetParam().type);
  EXPECT_EQ(m.module().chn, GetParam().channels);
  EXPECT_LE(m.module().chn, 16) << "the reader keeps two of its 18 channels for the effects";
}

TEST_P(IssueModuleTest, IsRecognisedByExactlyItsOwnPlayer) {
  const std::vector<std::uint8_t> bytes = Committed();
  ASSERT_GE(bytes.size(), 1084u);
  EXPECT_EQ(RecognisingPlayers(std::span(bytes).first(1084)), std::vector<Player>{GetParam().player});
}

TEST_P(IssueModuleTest, FitsItsSlot) { EXPECT_LE(Committed().size(), GetParam().slot); }

TEST_P(IssueModuleTest, IsWhatItsSourceBuilds) {
  const std::filesystem::path source = kIssue / "music" / GetParam().source;
  const std::vector<std::uint8_t> text = ReadFile<Bytes>(source);
  // The view borrows the bytes of text, which must outlive the call. The path is passed as the
  // name that error messages begin with.
  const std::vector<std::uint8_t> built =
      BuildModule(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), source.string());
  // Compared inside EXPECT_TRUE, so a mismatch prints the hint and not two long lists of bytes.
  EXPECT_TRUE(built == Committed()) << "rebuild " << GetParam().file << " with zvtrack build";
}

TEST_P(IssueModuleTest, PlaysOneToThreeMinutesBeforeItLoops) {
  LoadedModule m(Committed());
  ASSERT_TRUE(m.loaded());
  const double seconds = m.SongSeconds();
  EXPECT_GE(seconds, 60.0);
  EXPECT_LE(seconds, 180.0);
}

TEST_P(IssueModuleTest, EverySampleLoopsInsideItsData) {
  LoadedModule m(Committed());
  ASSERT_TRUE(m.loaded());
  int used = 0;
  for (int i = 0; i < m.module().smp; ++i) {
    const xmp_sample& s = m.module().xxs[i];
    // Empty samples have no loop to check and do not count towards the four that a tune needs.
    if (s.len == 0) continue;
    ++used;
    if (s.flg & XMP_SAMPLE_LOOP) {
      EXPECT_LT(s.lps, s.lpe) << "sample " << i;
      // The loop end is one past the last frame played, so it may equal the length.
      EXPECT_LE(s.lpe, s.len) << "sample " << i;
    }
  }
  EXPECT_GE(used, 4) << "melody, bass, harmony and drums need their instruments";
}

// How far, in cents either side of their middle, the voices of a looped sample lie apart: the
// loop holds whole periods of each voice, so their fundamentals are the strongest low bins of
// the loop's spectrum, one bin per period in the loop.
double ChorusCents(const xmp_sample& s) {
  // Loop points count frames, not bytes, so the same index serves both widths once the data
  // pointer is cast. Dividing by 256 puts 16-bit values on the 8-bit scale.
  const int from = s.lps, length = s.lpe - s.lps;
  const bool wide = s.flg & XMP_SAMPLE_16BIT;
  auto at = [&](int i) {
    return wide ? reinterpret_cast<const std::int16_t*>(s.data)[from + i] / 256.0
                : static_cast<double>(reinterpret_cast<const std::int8_t*>(s.data)[from + i]);
  };
  // Bins stop at half the loop length, above which they mirror the lower ones, and at 300 to bound
  // the cost of this direct transform. The loop must have at least 4 frames, or there is no bin 1
  // to read below; the caller asks for 8.
  std::vector<double> magnitude(static_cast<std::size_t>(std::min(length / 2, 300)), 0.0);
  // Bin 0 is the constant offset of the wave. It stays 0 so that an offset cannot pass for the
  // peak.
  for (std::size_t k = 1; k < magnitude.size(); ++k) {
    double re = 0, im = 0;
    for (int i = 0; i < length; ++i) {
      const double phase = 2 * std::numbers::pi * static_cast<double>(k) * i / length;
      re += at(i) * std::cos(phase), im += at(i) * std::sin(phase);
    }
    magnitude[k] = std::hypot(re, im);
  }
  const double peak = *std::max_element(magnitude.begin(), magnitude.end());
  // The search needs no bound, because the peak's own bin passes the test. In a silent loop every
  // magnitude is 0, so it stops at bin 1 and the result is 0 cents.
  std::size_t lowest = 1;
  while (magnitude[lowest] < 0.25 * peak) ++lowest;
  std::size_t highest = lowest;
  // Looks only below one and a half times the lowest voice, which keeps its overtones, from twice
  // its frequency up, out of the spread. With lowest at 100, the last bin tried is 149.
  for (std::size_t k = lowest; k < magnitude.size() && 2 * k < 3 * lowest; ++k)
    if (magnitude[k] >= 0.25 * peak) highest = k;
  // Voices of 100 and 101 periods lie 1200 * log2(1.01) = 17.2 cents apart, so 8.6 either side of
  // the middle, which passes the limit of 15. Voices of 100 and 102 periods give 17.1 and fail.
  return 1200.0 * std::log2(static_cast<double>(highest) / static_cast<double>(lowest)) / 2;
}

TEST_P(IssueModuleTest, ChorusesNoWiderThanAChorusUnit) {
  // Voices further apart than about 15 cents beat audibly in every chord.
  LoadedModule m(Committed());
  ASSERT_TRUE(m.loaded());
  for (int i = 0; i < m.module().smp; ++i) {
    const xmp_sample& s = m.module().xxs[i];
    // One-shots have no loop to measure, and a loop under 8 frames has too few bins to tell voices
    // apart.
    if (s.len == 0 || !(s.flg & XMP_SAMPLE_LOOP) || s.lpe - s.lps < 8) continue;
    EXPECT_LE(ChorusCents(s), 15.0) << "sample " << i << " (" << (i < m.module().ins ? m.module().xxi[i].name : "") << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Issue, IssueModuleTest, ::testing::ValuesIn(kModules));

TEST(GodModeTune, ReachesSongPositionOneWithinTwoSeconds) {
  LoadedModule m(ReadFile<Bytes>(kIssue / "music" / "perwarez.s3m"));
  ASSERT_TRUE(m.loaded());
  // Position 1 exists only if the order list has at least two entries.
  EXPECT_GE(m.module().len, 2);
  const double seconds = m.SecondsUntilPosition(1);
  EXPECT_GT(seconds, 0.0);
  EXPECT_LT(seconds, 2.0);
}

// The effects: their headers, their sizes, and sound designed to be heard at 11025 Hz.

std::uint32_t Le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
  // Reads little-endian by starting at the highest byte: 0A 01 gives 0x010A. At most 4 bytes fit
  // the result, and the caller makes sure that they lie inside b.
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
  return v;
}

struct Loudness {
  double peak = 0, rms = 0;
};

// Measures unsigned 8-bit samples, where 128 is silence, 0 is -1.0 and 255 is 127/128. The range
// must not be empty, since the sum is divided by its length.
Loudness Measure(const std::vector<std::uint8_t>& b, std::size_t from, std::size_t to) {
  Loudness l;
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) {
    const double x = (b[i] - 128.0) / 128.0;
    l.peak = std::max(l.peak, std::abs(x));
    sum += x * x;
  }
  l.rms = std::sqrt(sum / static_cast<double>(to - from));
  return l;
}

constexpr std::size_t kLargestEffect = 65519;

TEST(PageTurnSample, IsAVoiceFileOfOneEightBitBlockAt8000Hz) {
  const std::vector<std::uint8_t> voc = ReadFile<Bytes>(kIssue / "sfx" / "3.voc");
  // 32 bytes of headers, at least one sample and the terminator make 34.
  ASSERT_GT(voc.size(), 33u);
  EXPECT_EQ(std::memcmp(voc.data(), "Creative Voice File\x1A", 20), 0);
  EXPECT_EQ(Le(voc, 20, 2), 26u);
  EXPECT_EQ(Le(voc, 22, 2), 0x010Au);
  // The check word follows from the version before it: the complement of 0x010A is 0xFEF5, and
  // adding 0x1234 and keeping 16 bits gives 0x1129.
  EXPECT_EQ(Le(voc, 24, 2), 0x1129u);
  EXPECT_EQ(voc[26], 1) << "sound data block";
  // The block length counts what comes after it, so the 26 bytes of file header, the 4 of block
  // type and length and the terminator are taken off.
  EXPECT_EQ(Le(voc, 27, 3), voc.size() - 26 - 4 - 1);
  // The rate is stored as a time constant: 1000000 / 8000 = 125, and 256 - 125 = 131.
  EXPECT_EQ(voc[30], 256 - 1000000 / 8000);
  EXPECT_EQ(voc[31], 0) << "8-bit unsigned";
  EXPECT_EQ(voc.back(), 0) << "terminator";
  EXPECT_LE(voc.size(), 2103u);
  EXPECT_LE(voc.size(), kLargestEffect);
}

TEST(SwitchOffSample, IsAWaveOfEightBitMonoAt22050Hz) {
  const std::vector<std::uint8_t> wav = ReadFile<Bytes>(kIssue / "sfx" / "reccs.wav");
  ASSERT_GT(wav.size(), 44u);
  EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
  // The RIFF size leaves out the tag and the size field itself, 8 bytes together.
  EXPECT_EQ(Le(wav, 4, 4), wav.size() - 8);
  EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(Le(wav, 16, 4), 16u);
  EXPECT_EQ(Le(wav, 20, 2), 1u) << "PCM";
  EXPECT_EQ(Le(wav, 22, 2), 1u) << "mono";
  EXPECT_EQ(Le(wav, 24, 4), 22050u);
  // Bytes per second: 22050 frames of one channel and one byte each.
  EXPECT_EQ(Le(wav, 28, 4), 22050u);
  EXPECT_EQ(Le(wav, 32, 2), 1u);
  EXPECT_EQ(Le(wav, 34, 2), 8u);
  EXPECT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
  EXPECT_EQ(Le(wav, 40, 4), wav.size() - 44);
  EXPECT_LE(wav.size(), 26975u);
  EXPECT_LE(wav.size(), kLargestEffect);
}

struct EffectCase {
  const char* file;
  std::size_t header;
  double minSeconds, maxSeconds;  // played whole at 11025 Hz
};

void PrintTo(const EffectCase& e, std::ostream* os) { *os << e.file; }

class EffectSoundTest : public ::testing::TestWithParam<EffectCase> {};

TEST_P(EffectSoundTest, IsAudibleUnclippedAndEndsInSilence) {
  const std::vector<std::uint8_t> b = ReadFile<Bytes>(kIssue / "sfx" / GetParam().file);
  // Counts the whole file, header included, at the playback rate and not the rate in its header,
  // so a 22050 Hz wave lasts about twice as long here.
  const double seconds = static_cast<double>(b.size()) / kEffectPlaybackRate;
  EXPECT_GE(seconds, GetParam().minSeconds);
  EXPECT_LE(seconds, GetParam().maxSeconds);
  // The voice file ends in a 0 terminator, which Measure would take for a sample at -1.0, failing
  // both peak checks.
  const std::size_t end = b.size() - (GetParam().file == std::string("3.voc") ? 1 : 0);
  const Loudness body = Measure(b, GetParam().header, end);
  EXPECT_GT(body.rms, 0.05);
  // Bytes 0, 1 and 255 all exceed this limit: 255 gives 0.992, while 254 gives 0.984 and passes.
  EXPECT_LT(body.peak, 0.99) << "clipped";
  // The last 8 samples must lie within 2 steps of 128, as 3 / 128 is already 0.023.
  const Loudness tail = Measure(b, end - 8, end);
  EXPECT_LT(tail.peak, 0.02);
}

INSTANTIATE_TEST_SUITE_P(Issue, EffectSoundTest,
                         ::testing::Values(EffectCase{"3.voc", 32, 0.1, 0.25},
                                           EffectCase{"reccs.wav", 44, 0.8, 1.5}));

TEST(EffectSamples, AreWhatTheToolMakes) {
  EXPECT_TRUE(ReadFile<Bytes>(kIssue / "sfx" / "3.voc") == MakePageTurnVoc()) << "rebuild with zvtrack sfx";
  EXPECT_TRUE(ReadFile<Bytes>(kIssue / "sfx" / "reccs.wav") == MakeSwitchOffWav()) << "rebuild with zvtrack sfx";
}

}  // namespace
}  // namespace zv::modwriter
