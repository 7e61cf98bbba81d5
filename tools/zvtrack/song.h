#pragma once
// A tracker song held in memory: what the notation compiles to and what the three module
// writers take. Notes are counted in semitones from C-0, so C-4 (the note at which a sample
// plays at its own C-4 rate) is 48.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zv::modwriter {

enum class Format { kMod, kS3m, kMtm };

inline constexpr int kNoNote = -1;
inline constexpr int kSilence = -2;  // the note field of a cell that silences its channel
inline constexpr int kNoVolume = -1;
inline constexpr int kMiddleC = 48;  // C-4

// The effects the writers know; each has one spelling per format (see writers.cpp).
enum class Effect {
  kNone,
  kArpeggio,     // xy: +x and +y semitones
  kPortaUp,      // xx
  kPortaDown,    // xx
  kTonePorta,    // xx: glide to the cell's note
  kVibrato,      // xy: speed x, depth y
  kVolumeSlide,  // xy: up by x or down by y per tick (one of them 0)
  kSampleOffset, // xx: start at xx * 256
  kJump,         // xx: order to jump to
  kBreak,        // xx: row of the next pattern (decimal)
  kSpeed,        // xx: ticks per row, 1..31
  kTempo,        // xx: beats per minute, 32..255
  kNoteCut,      // x: after x ticks
  kNoteDelay,    // x: after x ticks
  kRetrigger,    // x: every x ticks
  kPan,          // xx: 00 left .. FF right
};

struct Cell {
  int note = kNoNote;
  int instrument = 0;  // 1-based; 0 = none
  int volume = kNoVolume;
  Effect effect = Effect::kNone;
  int param = 0;
  int line = 0;  // source line, for messages; 0 when made by code
  bool empty() const {
    return note == kNoNote && instrument == 0 && volume == kNoVolume && effect == Effect::kNone;
  }
};

struct Pattern {
  std::string name;
  int rows = 64;
  int channels = 4;
  std::vector<Cell> cells;  // rows x channels, row-major
  Pattern() = default;
  Pattern(std::string patternName, int rowCount, int channelCount)
      : name(std::move(patternName)), rows(rowCount), channels(channelCount),
        cells(static_cast<std::size_t>(rowCount * channelCount)) {}
  Cell& at(int row, int channel) { return cells[static_cast<std::size_t>(row * channels + channel)]; }
  const Cell& at(int row, int channel) const {
    return cells[static_cast<std::size_t>(row * channels + channel)];
  }
};

struct Sample {
  std::string name;
  std::vector<std::int8_t> data;  // signed 8-bit PCM
  std::size_t loopStart = 0;
  std::size_t loopEnd = 0;  // looped when loopEnd > loopStart
  int volume = 64;
  double c4Rate = 8363.0;  // playback rate in Hz at which the sample sounds C-4
  int line = 0;
  bool looped() const { return loopEnd > loopStart; }
};

struct Song {
  std::string title;
  Format format = Format::kMod;
  int channels = 4;
  int speed = 6;
  int tempo = 125;
  int globalVolume = 64;  // S3M only
  int masterVolume = 48;  // S3M only, 16..127
  std::vector<int> pans;  // per channel, 0 (left) .. 15 (right); empty = the format's default
  std::vector<Sample> samples;
  std::vector<Pattern> patterns;
  std::vector<int> orders;  // pattern indices
};

// A song the chosen format cannot hold. line is the source line of the offending cell or
// instrument, 0 when the fault is the song's as a whole.
class ModuleError : public std::runtime_error {
 public:
  ModuleError(int sourceLine, const std::string& message)
      : std::runtime_error(message), line(sourceLine) {}
  int line;
};

}  // namespace zv::modwriter
