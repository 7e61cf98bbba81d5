/*
 * Turns a song in memory into the bytes of a MOD, S3M or MTM module. Each writer first runs the
 * shared checks, which later indexing relies on, and a song the format cannot hold ends in a
 * ModuleError instead of a partial result. MOD and MTM share a middle step that lays patterns out
 * as 64-row grids with transposed notes, one effect per cell and added breaks, speed and tempo.
 * S3M reads the cells directly, because it stores a volume beside the effect, the sample rate
 * itself, and speed and tempo in its header. Its file offsets are written as zeros and patched
 * once the blocks they point to have a position.
 */
#include "writers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "bytes.h"

namespace zv::modwriter {
namespace {

// Amiga periods of the three Protracker octaves at finetune 0. Our C-3 is Protracker's C-1.
constexpr std::array<int, 36> kAmigaPeriods = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};
// A transposed note minus this is its index in the period table: C-4 is 48, so index 12, period
// 428. The last entry is note 71, B-5.
constexpr int kLowestModNote = 36;  // C-3
constexpr double kAmigaC4Rate = 8287.0;  // period 428 on a PAL Amiga

const char* const kNoteNames[12] = {"C-", "C#", "D-", "D#", "E-", "F-",
                                    "F#", "G-", "G#", "A-", "A#", "B-"};

// Takes notes from 0 up only, as the markers for no note and silence are negative and would index
// before the table. 61 gives "C#5": 61 % 12 is 1 and 61 / 12 is 5.
std::string NoteName(int note) {
  return std::string(kNoteNames[note % 12]) + std::to_string(note / 12);
}

// How a sample is tuned in the Amiga-period formats: notes are moved by whole semitones and
// the rest goes into the finetune nibble (eighths of a semitone).
struct AmigaTuning {
  // Semitones added to the song's note before it is written. It is positive for a sample whose C-4
  // rate lies above the Amiga's, since that sample has to be played faster to sound the same note.
  int transpose = 0;
  int finetune = 0;  // -8..7
};

// Measures the distance from the Amiga's C-4 rate in semitones, so the rate must be above 0. 16574
// Hz is twice 8287 Hz, which gives transpose 12 and finetune 0: a C-4 in the song is then written
// as C-5.
AmigaTuning TuneForAmiga(double c4Rate) {
  double semitones = 12.0 * std::log2(c4Rate / kAmigaC4Rate);
  AmigaTuning t;
  t.transpose = static_cast<int>(std::lround(semitones));
  // Rounding to the nearest semitone leaves at most half a semitone, so this lands in -4..4,
  // inside the nibble's range. 8363 Hz is 0.158 semitones above 8287 Hz; times 8 that is 1.26, so
  // the finetune is 1.
  t.finetune = std::clamp(static_cast<int>(std::lround((semitones - t.transpose) * 8.0)), -8, 7);
  return t;
}

void CheckCommon(const Song& song, int maxChannels, std::size_t maxSamples,
                 const char* formatName) {
  if (song.channels < 1 || song.channels > maxChannels)
    throw ModuleError(0, std::string(formatName) + " holds 1 to " + std::to_string(maxChannels) +
                             " channels, not " + std::to_string(song.channels));
  // The sample at index maxSamples is the first one too many, so the error points at its line.
  if (song.samples.size() > maxSamples)
    throw ModuleError(song.samples[maxSamples].line,
                      std::string(formatName) + " holds at most " + std::to_string(maxSamples) +
                          " instruments");
  if (song.orders.empty()) throw ModuleError(0, "the order list is empty");
  // S3M is left out here because its writer sets its own limit of 254.
  if (song.orders.size() > 128 && song.format != Format::kS3m)
    throw ModuleError(0, std::string(formatName) + " holds at most 128 orders");
  // Together with the empty test above, this proves that at least one pattern exists, which the
  // counts stored minus one in MTM and the lookup of the first order's pattern depend on.
  for (int o : song.orders)
    if (o < 0 || o >= static_cast<int>(song.patterns.size()))
      throw ModuleError(0, "order list names pattern " + std::to_string(o) + " that does not exist");
  for (const Pattern& p : song.patterns) {
    if (p.rows < 1 || p.rows > 64)
      throw ModuleError(0, "pattern " + p.name + " has " + std::to_string(p.rows) +
                               " rows; 1 to 64 are possible");
    // The writers step through cells by the song's channel count, so a pattern of another width
    // would be read at the wrong places.
    if (p.channels != song.channels)
      throw ModuleError(0, "pattern " + p.name + " has the wrong number of channels");
    for (const Cell& c : p.cells) {
      if (c.instrument < 0 || c.instrument > static_cast<int>(song.samples.size()))
        throw ModuleError(c.line, "instrument " + std::to_string(c.instrument) + " does not exist");
      if (c.volume != kNoVolume && (c.volume < 0 || c.volume > 64))
        throw ModuleError(c.line, "volume " + std::to_string(c.volume) + " is outside 0..64");
      // With the parameter known to be 0..255, the effect code further on mostly tests only the
      // tighter upper limits.
      if (c.param < 0 || c.param > 255)
        throw ModuleError(c.line, "effect parameter is outside 00..FF");
      // Tuning is looked up by instrument - 1, so a note with instrument 0 would read before the
      // first entry. An instrument without a note is allowed.
      if (c.note >= 0 && c.instrument == 0)
        throw ModuleError(c.line, "note " + NoteName(c.note) + " has no instrument");
    }
  }
  for (const Sample& s : song.samples) {
    if (s.volume < 0 || s.volume > 64)
      throw ModuleError(s.line, "instrument " + s.name + ": volume is outside 0..64");
    // loopEnd is exclusive, so a loop that ends exactly at the data size is accepted.
    if (s.looped() && s.loopEnd > s.data.size())
      throw ModuleError(s.line, "instrument " + s.name + ": loop ends after the sample");
  }
}

// Decimal digits in hex nibbles, as pattern breaks store their row: 17 becomes 0x17, which is 23.
// Callers keep the value at 63 or below.
int Bcd(int v) { return (v / 10) * 16 + v % 10; }

// Effect as the Protracker family writes it (MOD and MTM share the numbering).
struct RawEffect {
  int type = 0;
  int param = 0;
};

// Translates one effect to its type nibble and parameter byte, or throws with the cell's line. The
// mtm flag matters only for panning.
RawEffect AmigaEffect(const Cell& c, bool mtm) {
  const int p = c.param;
  const int lo = p & 0x0F;
  auto range = [&](int max, const char* what) {
    if (p > max)
      throw ModuleError(c.line, std::string(what) + " takes at most " + std::to_string(max));
  };
  switch (c.effect) {
    case Effect::kNone: return {0, 0};
    case Effect::kArpeggio: return {0x0, p};
    case Effect::kPortaUp: return {0x1, p};
    case Effect::kPortaDown: return {0x2, p};
    case Effect::kTonePorta: return {0x3, p};
    case Effect::kVibrato: return {0x4, p};
    // The upper digit slides up and the lower slides down, so a parameter with both set, such as
    // 0x21, has no single direction and is refused.
    case Effect::kVolumeSlide:
      if ((p >> 4) != 0 && lo != 0)
        throw ModuleError(c.line, "a volume slide goes either up or down (one digit 0)");
      return {0xA, p};
    case Effect::kSampleOffset: return {0x9, p};
    case Effect::kJump: range(127, "a jump"); return {0xB, p};
    case Effect::kBreak: range(63, "a pattern break"); return {0xD, Bcd(p)};
    // Speed and tempo share effect F, and a player tells them apart by value: below 32 is speed,
    // from 32 up is tempo. The two range checks keep one from being read as the other.
    case Effect::kSpeed:
      if (p < 1 || p > 31) throw ModuleError(c.line, "speed must be 1..31");
      return {0xF, p};
    case Effect::kTempo:
      if (p < 32) throw ModuleError(c.line, "tempo must be 32..255");
      return {0xF, p};
    case Effect::kNoteCut: range(15, "a note cut"); return {0xE, 0xC0 | p};
    case Effect::kNoteDelay: range(15, "a note delay"); return {0xE, 0xD0 | p};
    case Effect::kRetrigger: range(15, "a retrigger"); return {0xE, 0x90 | p};
    // MTM gets the 16-step pan of E8x, so only the upper digit survives: 0xFF becomes 0x8F and
    // 0x47 becomes 0x84. MOD keeps all eight bits in effect 8.
    case Effect::kPan:
      if (mtm) return {0xE, 0x80 | (p >> 4)};
      return {0x8, p};
  }
  return {0, 0};
}

// The cells of one pattern as 64 rows, with what the format needs added: a break after the
// last row of a short pattern, the song's speed and tempo in the first row of the first
// order's pattern.
struct FinalCell {
  int note = kNoNote;
  int instrument = 0;
  int volume = kNoVolume;
  RawEffect effect;
  // Needed beside the effect itself because an arpeggio of 00 is also type 0 with parameter 0, the
  // same bytes as no effect, yet it occupies the cell.
  bool hasEffect = false;
  int line = 0;
};

using Grid = std::vector<FinalCell>;  // 64 x channels

// Takes the leftmost cell of the row without an effect. The channel does not matter, since breaks,
// speed and tempo act on the whole song. Each call uses up one cell, so a first row that needs
// both speed and tempo must have two free.
void PlaceExtraEffect(Grid& grid, int channels, int row, RawEffect effect, const std::string& why,
                      const std::string& patternName) {
  for (int ch = 0; ch < channels; ++ch) {
    FinalCell& f = grid[static_cast<std::size_t>(row * channels + ch)];
    if (!f.hasEffect) {
      f.effect = effect;
      f.hasEffect = true;
      return;
    }
  }
  throw ModuleError(0, "pattern " + patternName + ": no free effect in row " +
                           std::to_string(row) + " for " + why);
}

// Amiga formats: notes are transposed per sample, volume goes into effect C.
std::vector<Grid> AmigaGrids(const Song& song, bool mtm) {
  // One tuning per sample in sample order, so instrument n finds its own at index n - 1.
  std::vector<AmigaTuning> tunings;
  for (const Sample& s : song.samples) tunings.push_back(TuneForAmiga(s.c4Rate));
  std::vector<Grid> grids;
  for (const Pattern& p : song.patterns) {
    // Always 64 rows, the fixed pattern size of both formats; rows past the pattern's own end stay
    // empty.
    Grid grid(static_cast<std::size_t>(64 * song.channels));
    for (int r = 0; r < p.rows; ++r) {
      for (int ch = 0; ch < song.channels; ++ch) {
        const Cell& c = p.at(r, ch);
        FinalCell& f = grid[static_cast<std::size_t>(r * song.channels + ch)];
        f.line = c.line;
        f.instrument = c.instrument;
        if (c.note >= 0) {
          const AmigaTuning& t = tunings[static_cast<std::size_t>(c.instrument - 1)];
          int n = c.note + t.transpose;
          // MTM stores a note as six bits counted from 24, with 0 for no note, so 25..87 becomes
          // 1..63. MOD is bound by the 36 entries of the period table, 36..71.
          const int low = mtm ? 25 : kLowestModNote;
          const int high = mtm ? 24 + 63 : kLowestModNote + 35;
          // The limits apply after transposing, and the message takes the transpose off again so
          // that it names the range as the song writes it. With transpose 12, a MOD instrument
          // reaches from C-2 to B-4.
          if (n < low || n > high)
            throw ModuleError(c.line, "note " + NoteName(c.note) + " is out of range for instrument " +
                                          song.samples[static_cast<std::size_t>(c.instrument - 1)].name +
                                          " (" + NoteName(low - t.transpose) + " to " +
                                          NoteName(high - t.transpose) + ")");
          f.note = n;
        }
        if (c.effect != Effect::kNone) {
          f.effect = AmigaEffect(c, mtm);
          f.hasEffect = true;
        }
        int volume = c.volume;
        // These formats get silence as volume 0, so a silencing cell uses up the effect just as a
        // written volume does, and any volume given in the cell is replaced.
        if (c.note == kSilence) volume = 0;
        if (volume != kNoVolume) {
          if (f.hasEffect)
            throw ModuleError(c.line, "a MOD or MTM cell holds one effect: a volume and an effect "
                                      "cannot share it");
          f.effect = {0xC, volume};
          f.hasEffect = true;
        }
      }
    }
    // The file still holds 64 rows, so without a break the player would run on through the empty
    // ones. A pattern of 48 rows gets D00 in row 47.
    if (p.rows < 64)
      PlaceExtraEffect(grid, song.channels, p.rows - 1, {0xD, 0}, "the break that ends it", p.name);
    grids.push_back(std::move(grid));
  }
  // Speed and tempo are not in the header of these formats.
  const int first = song.orders.front();
  // 6 and 125 are what players start with, so only other values cost a free cell in row 0. They go
  // into the first order's pattern, not pattern 0, and take effect again whenever that row is
  // played. This runs after the breaks are placed, so a one-row pattern may need three free cells.
  if (song.speed != 6)
    PlaceExtraEffect(grids[static_cast<std::size_t>(first)], song.channels, 0, {0xF, song.speed},
                     "the song's speed", song.patterns[static_cast<std::size_t>(first)].name);
  if (song.tempo != 125)
    PlaceExtraEffect(grids[static_cast<std::size_t>(first)], song.channels, 0, {0xF, song.tempo},
                     "the song's tempo", song.patterns[static_cast<std::size_t>(first)].name);
  return grids;
}

void CheckSpeedTempo(const Song& song) {
  if (song.speed < 1 || song.speed > 31) throw ModuleError(0, "speed must be 1..31");
  if (song.tempo < 32 || song.tempo > 255) throw ModuleError(0, "tempo must be 32..255");
}

// MOD counts sample lengths in words of two bytes, so an odd sample gets one silent byte. The
// header and the data both go through here and therefore agree on the length.
std::vector<std::int8_t> EvenLength(const std::vector<std::int8_t>& data) {
  std::vector<std::int8_t> out = data;
  if (out.size() % 2 != 0) out.push_back(0);
  return out;
}

}  // namespace

// The tag is four characters for every channel count from 1 to 32, which keeps the pattern data at
// a fixed offset: 8 gives "8CHN" and 12 gives "12CH".
std::string ModTag(int channels) {
  if (channels == 4) return "M.K.";
  if (channels == 6 || channels == 8) return std::to_string(channels) + "CHN";
  std::string tag = std::to_string(channels / 10) + std::to_string(channels % 10) + "CH";
  return tag;
}

// Builds all grids before the first byte is written, so notes and effects are checked in each
// pattern, even one the order list does not use.
std::vector<std::uint8_t> WriteMod(const Song& song) {
  CheckCommon(song, 32, 31, "MOD");
  CheckSpeedTempo(song);
  if (song.title.size() > 20) throw ModuleError(0, "a MOD title has at most 20 characters");
  std::vector<Grid> grids = AmigaGrids(song, false);

  Bytes out;
  PutText(out, song.title, 20);
  // The header has 31 sample slots whatever the song uses; the unused ones are filled with blank
  // entries so that the order list keeps its place.
  for (std::size_t i = 0; i < 31; ++i) {
    if (i < song.samples.size()) {
      const Sample& s = song.samples[i];
      const std::vector<std::int8_t> data = EvenLength(s.data);
      // The length field is 16 bits of words: 65535 words are 131070 bytes.
      if (data.size() > 131070)
        throw ModuleError(s.line, "instrument " + s.name + " is longer than a MOD sample can be");
      if (s.name.size() > 22)
        throw ModuleError(s.line, "instrument name " + s.name + " is longer than 22 characters");
      if (s.looped() && (s.loopStart % 2 != 0 || s.loopEnd % 2 != 0))
        throw ModuleError(s.line, "instrument " + s.name + ": a MOD loop starts and ends at even offsets");
      PutText(out, s.name, 22);
      Put16be(out, static_cast<unsigned>(data.size() / 2));
      // The mask turns a negative finetune into its four-bit two's complement form: -1 is stored
      // as 15. The whole semitones are already in the notes.
      Put8(out, TuneForAmiga(s.c4Rate).finetune & 0x0F);
      Put8(out, s.volume);
      if (s.looped()) {
        Put16be(out, static_cast<unsigned>(s.loopStart / 2));
        Put16be(out, static_cast<unsigned>((s.loopEnd - s.loopStart) / 2));
      } else {
        // An unlooped sample is marked by a loop of one word at offset 0, not by a loop length of
        // 0.
        Put16be(out, 0);
        Put16be(out, 1);
      }
    } else {
      PutText(out, "", 22);
      Put16be(out, 0);
      Put8(out, 0);
      Put8(out, 0);
      Put16be(out, 0);
      Put16be(out, 1);
    }
  }
  Put8(out, static_cast<int>(song.orders.size()));
  Put8(out, 0x7F);
  for (std::size_t i = 0; i < 128; ++i) Put8(out, i < song.orders.size() ? song.orders[i] : 0);
  for (char ch : ModTag(song.channels)) Put8(out, ch);

  // Every stored pattern up to the highest the order list names.
  const int stored = *std::max_element(song.orders.begin(), song.orders.end()) + 1;
  // A reader works out the number of patterns from the highest entry in the order table, so
  // exactly that many must follow. Orders 0, 2, 1 store patterns 0 to 2, even if the song holds
  // five.
  for (int p = 0; p < stored; ++p) {
    for (const FinalCell& f : grids[static_cast<std::size_t>(p)]) {
      int period = 0;
      if (f.note >= 0) period = kAmigaPeriods[static_cast<std::size_t>(f.note - kLowestModNote)];
      // The instrument number is split around the 12-bit period. Instrument 17 (0x11) playing
      // period 428 (0x1AC) at volume 64 becomes the bytes 11 AC 1C 40.
      Put8(out, (f.instrument & 0xF0) | (period >> 8));
      Put8(out, period & 0xFF);
      Put8(out, ((f.instrument & 0x0F) << 4) | f.effect.type);
      Put8(out, f.effect.param);
    }
  }
  for (const Sample& s : song.samples)
    for (std::int8_t v : EvenLength(s.data)) Put8(out, static_cast<std::uint8_t>(v));
  return out;
}

// Writes header, orders, pointer tables, pans, instruments, patterns and sample data in that
// order. Notes need no transposing here, because each instrument carries its own C-4 rate.
std::vector<std::uint8_t> WriteS3m(const Song& song) {
  CheckCommon(song, 32, 99, "S3M");
  CheckSpeedTempo(song);
  if (song.title.size() > 27) throw ModuleError(0, "an S3M title has at most 27 characters");
  if (song.orders.size() > 254) throw ModuleError(0, "S3M holds at most 254 orders");
  if (song.globalVolume < 0 || song.globalVolume > 64)
    throw ModuleError(0, "global volume must be 0..64");
  if (song.masterVolume < 16 || song.masterVolume > 127)
    throw ModuleError(0, "master volume must be 16..127");

  // Five orders become six entries, the sixth being 0xFF, the format's end mark.
  const std::size_t orderCount = song.orders.size() + (song.orders.size() % 2);  // kept even
  Bytes out;
  PutText(out, song.title, 28);
  Put8(out, 0x1A);
  Put8(out, 0x10);
  Put16le(out, 0);
  Put16le(out, static_cast<unsigned>(orderCount));
  Put16le(out, static_cast<unsigned>(song.samples.size()));
  Put16le(out, static_cast<unsigned>(song.patterns.size()));
  Put16le(out, 0);       // flags
  Put16le(out, 0x1320);  // Scream Tracker 3.20
  Put16le(out, 2);       // unsigned samples
  for (char ch : std::string("SCRM")) Put8(out, ch);
  Put8(out, song.globalVolume);
  Put8(out, song.speed);
  Put8(out, song.tempo);
  Put8(out, 0x80 | song.masterVolume);  // stereo
  Put8(out, 16);                         // click removal
  Put8(out, 0xFC);                       // a pan table follows
  for (int i = 0; i < 8; ++i) Put8(out, 0);
  Put16le(out, 0);
  // All 32 entries are present, with 0xFF for a channel that is off. The first 16 alternate
  // between the left group 0..7 and the right group 8..15: channel 4 gets 2 and channel 5 gets 10.
  // Channels from 16 up use 0..15 over again.
  for (int ch = 0; ch < 32; ++ch) {
    if (ch >= song.channels) Put8(out, 0xFF);
    else Put8(out, ch < 16 ? (ch % 2 == 0 ? ch / 2 : 8 + ch / 2) : (ch % 16));
  }
  for (std::size_t i = 0; i < orderCount; ++i)
    Put8(out, i < song.orders.size() ? song.orders[i] : 0xFF);
  // The tables are reserved as zeros here, since the positions of the blocks are not known until
  // they are written.
  const std::size_t instrumentPointers = out.size();
  for (std::size_t i = 0; i < song.samples.size(); ++i) Put16le(out, 0);
  const std::size_t patternPointers = out.size();
  for (std::size_t i = 0; i < song.patterns.size(); ++i) Put16le(out, 0);
  for (int ch = 0; ch < 32; ++ch) {
    // Channels without a pan of their own follow the Amiga layout of left, right, right, left,
    // softened to 3 and 12 on the 0..15 scale.
    int pan = ch < static_cast<int>(song.pans.size()) ? song.pans[static_cast<std::size_t>(ch)]
                                                      : ((ch % 4 == 0 || ch % 4 == 3) ? 3 : 12);
    // Bit 0x20 tells the player to use the pan in the low four bits.
    Put8(out, 0x20 | (pan & 0x0F));
  }

  std::vector<std::size_t> instrumentAt;
  for (std::size_t i = 0; i < song.samples.size(); ++i) {
    // Pointers count units of 16 bytes, so a block has to begin on such a boundary or the division
    // would lose part of its offset.
    AlignTo16(out);
    Poke16le(out, instrumentPointers + 2 * i, static_cast<unsigned>(out.size() / 16));
    // Kept so that the sample pointer inside this block can be patched once the data has a
    // position.
    instrumentAt.push_back(out.size());
    const Sample& s = song.samples[i];
    if (s.name.size() > 27)
      throw ModuleError(s.line, "instrument name " + s.name + " is longer than 27 characters");
    // The rate is stored in whole hertz, so 8372.02 is written as 8372.
    const double rate = std::round(s.c4Rate);
    if (rate < 1000 || rate > 65535)
      throw ModuleError(s.line, "instrument " + s.name + ": its C-4 rate must be 1000..65535 Hz");
    Put8(out, 1);
    std::string dosName = s.name.substr(0, 12);
    PutText(out, dosName, 12);
    Put8(out, 0);      // memseg high byte
    Put16le(out, 0);   // memseg, filled in below
    Put32le(out, static_cast<std::uint32_t>(s.data.size()));
    Put32le(out, static_cast<std::uint32_t>(s.looped() ? s.loopStart : 0));
    Put32le(out, static_cast<std::uint32_t>(s.looped() ? s.loopEnd : 0));
    Put8(out, s.volume);
    Put8(out, 0);
    Put8(out, 0);  // not packed
    Put8(out, s.looped() ? 1 : 0);
    Put32le(out, static_cast<std::uint32_t>(rate));
    for (int k = 0; k < 12; ++k) Put8(out, 0);
    PutText(out, s.name, 28);
    for (char ch : std::string("SCRS")) Put8(out, ch);
  }

  for (std::size_t pi = 0; pi < song.patterns.size(); ++pi) {
    const Pattern& p = song.patterns[pi];
    AlignTo16(out);
    Poke16le(out, patternPointers + 2 * pi, static_cast<unsigned>(out.size() / 16));
    const std::size_t start = out.size();
    Put16le(out, 0);
    // A full pattern needs no break, so it starts out as done.
    bool breakPlaced = p.rows == 64;
    for (int r = 0; r < 64; ++r) {
      for (int ch = 0; ch < song.channels; ++ch) {
        // Rows past the pattern's end are read as blank cells and add only their end byte.
        Cell c = r < p.rows ? p.at(r, ch) : Cell{};
        // S3M has a volume field of its own, so a silenced cell can carry an effect as well,
        // unlike in MOD and MTM.
        int volume = c.note == kSilence ? 0 : c.volume;
        int note = c.note == kSilence ? kNoNote : c.note;
        int fxType = 0, fxParam = c.param;
        auto range = [&](int max, const char* what) {
          if (c.param > max)
            throw ModuleError(c.line, std::string(what) + " takes at most " + std::to_string(max));
        };
        switch (c.effect) {
          case Effect::kNone: break;
          case Effect::kArpeggio: fxType = 'J'; break;
          case Effect::kPortaUp:
            // From E0 up the format reads a pitch slide as a fine or extra fine one, which would
            // change its size.
            if (c.param >= 0xE0) throw ModuleError(c.line, "an S3M slide takes at most DF");
            fxType = 'F';
            break;
          case Effect::kPortaDown:
            if (c.param >= 0xE0) throw ModuleError(c.line, "an S3M slide takes at most DF");
            fxType = 'E';
            break;
          case Effect::kTonePorta: fxType = 'G'; break;
          case Effect::kVibrato: fxType = 'H'; break;
          case Effect::kVolumeSlide:
            if ((c.param >> 4) != 0 && (c.param & 0x0F) != 0)
              throw ModuleError(c.line, "a volume slide goes either up or down (one digit 0)");
            if (c.param == 0x0F || c.param == 0xF0)
              throw ModuleError(c.line, "S3M reads a slide by F as a fine slide; use at most E");
            fxType = 'D';
            break;
          case Effect::kSampleOffset: fxType = 'O'; break;
          case Effect::kJump: fxType = 'B'; break;
          case Effect::kBreak: range(63, "a pattern break"); fxType = 'C'; fxParam = Bcd(c.param); break;
          case Effect::kSpeed:
            if (c.param < 1 || c.param > 31) throw ModuleError(c.line, "speed must be 1..31");
            fxType = 'A';
            break;
          case Effect::kTempo:
            if (c.param < 32) throw ModuleError(c.line, "tempo must be 32..255");
            fxType = 'T';
            break;
          case Effect::kNoteCut: range(15, "a note cut"); fxType = 'S'; fxParam = 0xC0 | c.param; break;
          case Effect::kNoteDelay: range(15, "a note delay"); fxType = 'S'; fxParam = 0xD0 | c.param; break;
          // The upper digit of Q changes the volume at each retrigger; with at most 15 it stays 0
          // and the volume is left alone.
          case Effect::kRetrigger: range(15, "a retrigger"); fxType = 'Q'; break;
          case Effect::kPan: fxType = 'S'; fxParam = 0x80 | (c.param >> 4); break;
        }
        // The break goes into the first channel of the last row whose effect is free. Arpeggio has
        // the letter J here, so type 0 really means no effect.
        if (!breakPlaced && r == p.rows - 1 && fxType == 0) {
          fxType = 'C';
          fxParam = 0;
          breakPlaced = true;
        }
        const bool hasNote = note >= 0 || c.instrument != 0;
        // Skipping blank cells saves space and also keeps the format readable: for channel 0 the
        // byte below would be 0, which ends the row.
        if (!hasNote && volume == kNoVolume && fxType == 0) continue;
        // The low five bits hold the channel, 0..31, and the three flags above them say which
        // fields follow. The reader depends on this order: note and instrument, volume, effect.
        int what = ch;
        if (hasNote) what |= 0x20;
        if (volume != kNoVolume) what |= 0x40;
        if (fxType != 0) what |= 0x80;
        Put8(out, what);
        if (hasNote) {
          if (note >= 0) {
            if (note / 12 > 7) throw ModuleError(c.line, "note " + NoteName(note) + " is above B-7");
            // Octave in the upper digit, semitone in the lower: C-4 (48) is 0x40 and B-7 (95) is
            // 0x7B.
            Put8(out, ((note / 12) << 4) | (note % 12));
          } else {
            // An instrument without a note still needs the note byte; 0xFF says there is none.
            Put8(out, 0xFF);
          }
          Put8(out, c.instrument);
        }
        if (volume != kNoVolume) Put8(out, volume);
        if (fxType != 0) {
          // Effect letters are stored from A = 1, so T is 20.
          Put8(out, fxType - 'A' + 1);
          Put8(out, fxParam);
        }
      }
      Put8(out, 0);
    }
    if (!breakPlaced)
      throw ModuleError(0, "pattern " + p.name + ": no free effect in its last row for the break "
                           "that ends it");
    // The length includes its own two bytes. A blank pattern of 64 rows takes 66: the length and
    // 64 row ends.
    Poke16le(out, start, static_cast<unsigned>(out.size() - start));
  }

  for (std::size_t i = 0; i < song.samples.size(); ++i) {
    AlignTo16(out);
    const std::size_t paragraph = out.size() / 16;
    if (paragraph > 0xFFFF) throw ModuleError(0, "the S3M file is too large for its pointers");
    // The pointer's low word is at offset 14 of the instrument block, after the type byte, the
    // 12-byte DOS name and the high byte. That high byte stays 0, which is why the position must
    // fit in 16 bits.
    Poke16le(out, instrumentAt[i] + 14, static_cast<unsigned>(paragraph));
    // Flipping the top bit turns signed samples into the unsigned ones the header announces: -128
    // becomes 0 and 0 becomes 128.
    for (std::int8_t v : song.samples[i].data) Put8(out, static_cast<std::uint8_t>(v) ^ 0x80);
  }
  return out;
}

// Splits each grid into one track per channel and lets patterns refer to tracks by number, so a
// repeated part is stored once.
std::vector<std::uint8_t> WriteMtm(const Song& song) {
  CheckCommon(song, 32, 63, "MTM");
  CheckSpeedTempo(song);
  if (song.title.size() > 20) throw ModuleError(0, "an MTM title has at most 20 characters");
  std::vector<Grid> grids = AmigaGrids(song, true);

  // Tracks are stored once each; track 0 is the empty one and is not stored.
  std::vector<std::vector<std::uint8_t>> tracks;
  std::vector<std::vector<int>> patternTracks;
  for (const Grid& grid : grids) {
    std::vector<int> indices;
    for (int ch = 0; ch < song.channels; ++ch) {
      std::vector<std::uint8_t> track;
      bool empty = true;
      for (int r = 0; r < 64; ++r) {
        const FinalCell& f = grid[static_cast<std::size_t>(r * song.channels + ch)];
        // The range check in the grid step leaves 1..63 here, so 0 is free to mean no note.
        const int note = f.note >= 0 ? f.note - 24 : 0;
        // Three bytes a row: six bits of note, six of instrument, four of effect type and eight of
        // parameter. C-4 (24) on instrument 17 at volume 64 becomes 61 1C 40.
        track.push_back(static_cast<std::uint8_t>((note << 2) | ((f.instrument >> 4) & 0x03)));
        track.push_back(static_cast<std::uint8_t>(((f.instrument & 0x0F) << 4) | f.effect.type));
        track.push_back(static_cast<std::uint8_t>(f.effect.param));
        if (f.note >= 0 || f.instrument != 0 || f.hasEffect) empty = false;
      }
      if (empty) {
        indices.push_back(0);
        continue;
      }
      // Tracks count as equal only if all 192 bytes match. Numbers are the position plus 1, since
      // 0 is taken by the empty track.
      auto found = std::find(tracks.begin(), tracks.end(), track);
      if (found == tracks.end()) {
        tracks.push_back(track);
        indices.push_back(static_cast<int>(tracks.size()));
      } else {
        indices.push_back(static_cast<int>(found - tracks.begin()) + 1);
      }
    }
    patternTracks.push_back(indices);
  }

  Bytes out;
  for (char ch : std::string("MTM")) Put8(out, ch);
  Put8(out, 0x10);
  PutText(out, song.title, 20);
  Put16le(out, static_cast<unsigned>(tracks.size()));
  // The header stores the last pattern and the last order, not the counts, so one pattern is
  // written as 0.
  Put8(out, static_cast<int>(song.patterns.size()) - 1);
  Put8(out, static_cast<int>(song.orders.size()) - 1);
  Put16le(out, 0);  // no comment
  Put8(out, static_cast<int>(song.samples.size()));
  Put8(out, 0);
  Put8(out, 64);
  Put8(out, song.channels);
  for (int ch = 0; ch < 32; ++ch) {
    int pan = ch < static_cast<int>(song.pans.size()) ? song.pans[static_cast<std::size_t>(ch)]
                                                      : ((ch % 4 == 0 || ch % 4 == 3) ? 3 : 12);
    Put8(out, pan & 0x0F);
  }
  for (const Sample& s : song.samples) {
    if (s.name.size() > 22)
      throw ModuleError(s.line, "instrument name " + s.name + " is longer than 22 characters");
    PutText(out, s.name, 22);
    // Lengths and loop points are in bytes, so odd sizes need no padding as they do in MOD.
    Put32le(out, static_cast<std::uint32_t>(s.data.size()));
    Put32le(out, static_cast<std::uint32_t>(s.looped() ? s.loopStart : 0));
    Put32le(out, static_cast<std::uint32_t>(s.looped() ? s.loopEnd : 0));
    Put8(out, TuneForAmiga(s.c4Rate).finetune & 0x0F);
    Put8(out, s.volume);
    Put8(out, 0);
  }
  for (std::size_t i = 0; i < 128; ++i) Put8(out, i < song.orders.size() ? song.orders[i] : 0);
  for (const auto& track : tracks) out.insert(out.end(), track.begin(), track.end());
  // Each pattern has 32 track numbers whatever the channel count; the channels the song lacks
  // point to the empty track.
  for (const auto& indices : patternTracks)
    for (int ch = 0; ch < 32; ++ch)
      Put16le(out, ch < static_cast<int>(indices.size()) ? static_cast<unsigned>(indices[static_cast<std::size_t>(ch)]) : 0);
  for (const Sample& s : song.samples)
    for (std::int8_t v : s.data) Put8(out, static_cast<std::uint8_t>(v) ^ 0x80);
  return out;
}

std::vector<std::uint8_t> WriteModule(const Song& song) {
  switch (song.format) {
    case Format::kMod: return WriteMod(song);
    case Format::kS3m: return WriteS3m(song);
    case Format::kMtm: return WriteMtm(song);
  }
  // Reached only if the format holds a value outside the three named ones; the result is then
  // empty.
  return {};
}

}  // namespace zv::modwriter
