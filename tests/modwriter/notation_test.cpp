// The notation: what its constructs put into a song, that the three formats agree on the
// notes, and the messages for faulty sources.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "notation.h"
#include "signatures.h"
#include "synth.h"
#include "writers.h"

namespace zv::modwriter {
namespace {

using testing::LoadedModule;

// Compiles short notation sources and checks the cells, pitches and error messages that come of
// them, and the samples behind the instruments. At finds a cell by its channel number as the
// notation writes it, from 1, while patterns and rows count from 0. The format test goes on
// through BuildModule and libxmp, so that it compares what a player would read. The synth tests
// leave the notation out and hand Synthesize a definition of their own.
const Cell& At(const Song& s, int pattern, int row, int channel) {
  return s.patterns[static_cast<std::size_t>(pattern)].at(row, channel - 1);
}

// Makes lead instrument 1 and drum instrument 2. The error cases rely on its four lines, so adding
// one here shifts every line number they expect.
constexpr const char* kHead =
    "format s3m\nchannels 4\ninst lead square\ninst drum kick note=C5\n";

TEST(Notation, PhrasesRepeatsAndStepsPlaceCellsOnTheirRows) {
  const Song s = CompileNotation(std::string(kHead) +
                                     "phrase up /2 C4 E4\n"
                                     "bar 8\npattern p 32\n"
                                     "1: @lead $up $up+2*2 ( G4 . )*2 C5v20:4 | ^\n"
                                     "2: @drum /8 x*4\n"
                                     "order p p\n",
                                 "t.zvt")
                     .song;
  ASSERT_EQ(s.patterns.size(), 1u);
  EXPECT_EQ(s.orders, (std::vector<int>{0, 0}));
  // The phrase's /2 puts C4 (48) and E4 (52) on rows 0 and 2, and $up+2*2 plays it twice more, two
  // semitones higher, from row 4. The step of 2 outlasts the phrase, so the group puts G4 on rows
  // 12 and 16 with rests after them. C5v20:4 then holds rows 20 to 23, which brings the bar line
  // to row 24, a multiple of 8.
  const int expected[][2] = {{0, 48}, {2, 52}, {4, 50}, {6, 54}, {8, 50}, {10, 54}, {12, 55}, {16, 55}, {20, 60}};
  for (const auto& [row, note] : expected) {
    EXPECT_EQ(At(s, 0, row, 1).note, note) << "row " << row;
    EXPECT_EQ(At(s, 0, row, 1).instrument, 1) << "row " << row;
  }
  EXPECT_EQ(At(s, 0, 14, 1).note, kNoNote);
  EXPECT_EQ(At(s, 0, 20, 1).volume, 20);
  EXPECT_EQ(At(s, 0, 24, 1).note, kSilence);
  for (int row : {0, 8, 16, 24}) EXPECT_EQ(At(s, 0, row, 2).note, 60) << "x plays note=C5";
}

TEST(Notation, EffectsAreReadAsHex) {
  // Parameters take digits in either case, and a rest can carry an effect without a note. Read as
  // hex, 8C is a tempo of 140.
  const Song s = CompileNotation(std::string(kHead) + "pattern p\n1: @lead C4!a37 .!s0a .!t8C\norder p\n", "t.zvt").song;
  EXPECT_EQ(At(s, 0, 0, 1).effect, Effect::kArpeggio);
  EXPECT_EQ(At(s, 0, 0, 1).param, 0x37);
  EXPECT_EQ(At(s, 0, 1, 1).effect, Effect::kVolumeSlide);
  EXPECT_EQ(At(s, 0, 1, 1).param, 0x0A);
  EXPECT_EQ(At(s, 0, 2, 1).effect, Effect::kTempo);
  EXPECT_EQ(At(s, 0, 2, 1).param, 0x8C);
}

TEST(Notation, EchoRepeatsAChannelLaterAndQuieterAndDropsWhatFallsOff) {
  // Channel 2 repeats channel 1 three rows later at 16/64 of its volume: D4v32 on row 2 returns on
  // row 5 at 8, and C4, with no volume of its own, returns at 16. F4 on row 6 would land on row 9,
  // past the 8 rows, and is dropped.
  const Song s = CompileNotation(std::string(kHead) +
                                     "pattern p 8\n1: @lead /2 C4 D4v32 E4 F4\necho 2 1 3 16\norder p\n",
                                 "t.zvt")
                     .song;
  EXPECT_EQ(At(s, 0, 3, 2).note, 48);
  EXPECT_EQ(At(s, 0, 3, 2).volume, 16);
  EXPECT_EQ(At(s, 0, 5, 2).note, 50);
  EXPECT_EQ(At(s, 0, 5, 2).volume, 8);
  EXPECT_EQ(At(s, 0, 7, 2).note, 52);
  EXPECT_EQ(At(s, 0, 0, 2).note, kNoNote);
}

// The same notes written as MOD, S3M and MTM sound the same in libxmp. libxmp keeps an
// event's note, its instrument's transposition and finetune, and a C-4 rate per format: the
// Amiga one (8287 Hz) for MOD and MTM, 8363 Hz for S3M.
TEST(Writers, GiveTheSamePitchesInEveryFormat) {
  const std::string body =
      "channels 4\ninst lead square cycle=32\ninst bass saw cycle=64\ninst kick kick\n"
      "pattern p\n1: @lead C3 F#3 A4 B5\n2: @bass C2 G2 C3 B4\n3: @kick x\norder p\n";
  std::vector<std::vector<double>> pitches;
  for (const char* format : {"mod", "s3m", "mtm"}) {
    LoadedModule m(BuildModule("format " + std::string(format) + "\n" + body, "t.zvt"));
    ASSERT_TRUE(m.loaded()) << format;
    // Puts the formats on one scale: 12 * log2(8287 / 8363) is about -0.16 semitones, which would
    // use up most of the tolerance below if left out.
    const double base = std::string(format) == "s3m" ? 0.0 : 12.0 * std::log2(8287.0 / 8363.0);
    std::vector<double> seen;
    const xmp_module& mod = m.module();
    for (int ch = 0; ch < 3; ++ch)
      for (int r = 0; r < 4; ++r) {
        const xmp_event& e = mod.xxt[mod.xxp[0]->index[ch]]->event[r];
        // Note 0 means that the row starts no note. Skipping it also keeps e.ins - 1 from becoming
        // -1 on an empty row.
        if (e.note == 0) continue;
        const xmp_subinstrument& sub = mod.xxi[e.ins - 1].sub[0];
        // Pitch in semitones: the event's note, the instrument's transposition, and its finetune
        // in 128ths of a semitone.
        seen.push_back(e.note + sub.xpo + sub.fin / 128.0 + base);
      }
    pitches.push_back(seen);
  }
  // Four lead notes, four bass notes and one kick. Without this count, formats that all lost the
  // same notes would still agree.
  ASSERT_EQ(pitches[0].size(), 9u);
  for (std::size_t format = 1; format < pitches.size(); ++format) {
    ASSERT_EQ(pitches[format].size(), pitches[0].size());
    // A quarter of a semitone leaves room for the coarse finetune steps of MOD and MTM, yet a note
    // that is a semitone off still fails.
    for (std::size_t i = 0; i < pitches[0].size(); ++i)
      EXPECT_NEAR(pitches[format][i], pitches[0][i], 0.25) << "format " << format << " note " << i;
  }
}

// The tag has four characters at any of these counts: one digit leaves room for CHN, two digits
// only for CH.
TEST(Writers, TagMods) {
  EXPECT_EQ(ModTag(4), "M.K.");
  EXPECT_EQ(ModTag(6), "6CHN");
  EXPECT_EQ(ModTag(8), "8CHN");
  EXPECT_EQ(ModTag(10), "10CH");
  EXPECT_EQ(ModTag(17), "17CH");
}

struct KindCase {
  const char* kind;
  const char* params;
  bool looped;
};

void PrintTo(const KindCase& k, std::ostream* os) { *os << k.kind << " " << k.params; }

class SynthTest : public ::testing::TestWithParam<KindCase> {};

// Splits the parameters at single spaces and each part at its first '=': "length=400" sets
// params["length"] to "400". An empty string adds none. Every part needs its '=', or the whole
// part would become both key and value.
InstrumentDefinition Definition(const KindCase& k) {
  InstrumentDefinition def{"i", k.kind, {}};
  std::string p = k.params;
  std::size_t start = 0;
  while (start < p.size()) {
    std::size_t end = p.find(' ', start);
    if (end == std::string::npos) end = p.size();
    const std::string kv = p.substr(start, end - start);
    def.params[kv.substr(0, kv.find('='))] = kv.substr(kv.find('=') + 1);
    start = end + 1;
  }
  return def;
}

// Two separate renders must agree to the byte, noise included, because the issue's modules are
// compared with fresh builds.
TEST_P(SynthTest, RendersTheSameSoundEveryTimeAndLoopsOnlySustainedKinds) {
  const Sample a = Synthesize(Definition(GetParam()));
  const Sample b = Synthesize(Definition(GetParam()));
  EXPECT_EQ(a.data, b.data);
  ASSERT_FALSE(a.data.empty());
  EXPECT_EQ(a.looped(), GetParam().looped);
  if (a.looped()) {
    EXPECT_EQ(a.loopEnd, a.data.size());
    // MOD files store loop points in words of two bytes, so an odd start or length could not be
    // written exactly.
    EXPECT_EQ(a.loopStart % 2, 0u);
    EXPECT_EQ((a.loopEnd - a.loopStart) % 2, 0u);
  } else {
    EXPECT_LE(std::abs(a.data.back()), 2) << "a one-shot ends in silence";
  }
  int peak = 0;
  for (std::int8_t v : a.data) peak = std::max(peak, std::abs(static_cast<int>(v)));
  // The loudest sample must pass half of the 8-bit range, so a sound that is nearly silent fails.
  EXPECT_GT(peak, 64);
}

// The sine decays to a sustain of 0, so nothing is left to loop and it is expected as a one-shot,
// unlike the other tones with a sustain.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SynthTest,
    ::testing::Values(KindCase{"pulse", "duty=0.25 decay=100 sustain=0.5", true},
                      KindCase{"saw", "beat=12 attack=30", true},
                      KindCase{"triangle", "cycle=64", true},
                      KindCase{"sine", "decay=200 sustain=0", false},
                      KindCase{"pad", "attack=300", true},
                      KindCase{"pluck", "length=400", false},
                      KindCase{"kick", "length=200", false},
                      KindCase{"snare", "", false},
                      KindCase{"hat", "length=30", false},
                      KindCase{"noise", "length=500 attack=100", false}));

struct BadSource {
  const char* name;
  const char* body;  // follows kHead, which is 4 lines long
  const char* message;
};

void PrintTo(const BadSource& b, std::ostream* os) { *os << b.name; }

class NotationErrorTest : public ::testing::TestWithParam<BadSource> {};

TEST_P(NotationErrorTest, NamesFileLineAndFault) {
  // Goes through BuildModule rather than CompileNotation because the limit case depends on the
  // size of the finished module. An exception of another type is not caught here, and GoogleTest
  // reports it as a failure.
  try {
    BuildModule(std::string(kHead) + GetParam().body, "song.zvt");
    FAIL() << "accepted";
  } catch (const NotationError& e) {
    // Compares the whole message, so any change to its wording must be made here too.
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, NotationErrorTest,
    ::testing::Values(
        BadSource{"unknown_statement", "tune 3\n", "song.zvt:5: unknown statement 'tune'"},
        BadSource{"unknown_instrument", "pattern p\n1: @piano C4\n", "song.zvt:6: unknown instrument 'piano'"},
        BadSource{"note_without_instrument", "pattern p\n1: C4\n", "song.zvt:6: note 'C4' before any @instrument on this channel"},
        BadSource{"past_the_rows", "pattern p 4\n1: @lead C4 D4 E4 F4 G4\n", "song.zvt:6: channel 1 runs past the 4 rows of pattern p"},
        BadSource{"bar_line_off_bar", "pattern p\n1: @lead C4 D4 |\n", "song.zvt:6: bar line at row 2 of channel 1 is not on a bar of 16 rows"},
        BadSource{"unknown_effect", "pattern p\n1: @lead C4!z01\n", "song.zvt:6: unknown effect '!z'"},
        BadSource{"no_note", "pattern p\n1: @lead H4\n", "song.zvt:6: 'H4' is no note, rest or command"},
        BadSource{"open_group", "pattern p\n1: @lead ( C4 D4\n", "song.zvt:6: '(' is not closed"},
        BadSource{"parameter_range", "inst organ pulse duty=2\n", "song.zvt:5: instrument organ: duty must be 0.02 to 0.98"},
        BadSource{"unknown_kind", "inst organ flute\n",
                  "song.zvt:5: instrument organ: unknown kind 'flute' (pulse, square, saw, triangle, sine, pad, pluck, kick, snare, hat, noise)"},
        BadSource{"unknown_pattern", "pattern p\n1: @lead C4\norder p q\n", "song.zvt:7: order names unknown pattern 'q'"},
        BadSource{"no_order", "pattern p\n1: @lead C4\n", "song.zvt: no order list (order PATTERN ...)"},
        BadSource{"mod_volume_and_effect", "format mod\npattern p\n1: @lead C4v20!a37\norder p\n",
                  "song.zvt:7: a MOD or MTM cell holds one effect: a volume and an effect cannot share it"},
        BadSource{"mod_note_range", "format mod\npattern p\n1: @lead C7\norder p\n",
                  "song.zvt:7: note C-7 is out of range for instrument lead (C-3 to B-5)"},
        BadSource{"expansion", "phrase q /2\nphrase a $q*64\nphrase b $a*64\nphrase c $b*64\npattern p\n1: $c\n",
                  "song.zvt:5: this line expands to more than 100000 tokens"},
        BadSource{"limit", "limit 100\npattern p\n1: @lead C4\norder p\n", "song.zvt: the module is 5388 bytes, more than its limit of 100"}));

}  // namespace
}  // namespace zv::modwriter
