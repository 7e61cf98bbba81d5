#pragma once
// Instruments made by calculation: every sample of a song is rendered here from a kind and a
// few parameters, always to the same bytes (noise comes from a fixed-seed generator).

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "song.h"
#include "xorshift.h"

namespace zv::modwriter {

// What an instrument line of the notation says: "inst NAME KIND key=value ...".
struct InstrumentDefinition {
  std::string name;
  std::string kind;  // pulse saw triangle sine pad pluck kick snare hat noise
  std::map<std::string, std::string> params;
};

// A parameter that is unknown for the kind, out of range or malformed.
class SynthError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The rendered sample: signed 8-bit, loop set for sustained kinds, c4Rate so that note C-4
// sounds C-4 (261.6 Hz) for the tuned kinds and plays the drums at their rendering rate.
Sample Synthesize(const InstrumentDefinition& def);

// The note that "x" plays for this instrument (the note= parameter, C-4 by default).
int DefaultNote(const InstrumentDefinition& def);

// "C4", "F#3", "Bb2" -> semitones from C-0; -1 when the text is no note.
int ParseNoteName(const std::string& text);

// A deterministic pseudo-random generator (xorshift32), the same on every machine.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}
  std::uint32_t Next() { return tools::XorShift32(state_); }
  double Uniform() { return static_cast<double>(Next()) / 2147483648.0 - 1.0; }  // -1..1

 private:
  std::uint32_t state_;
};

}  // namespace zv::modwriter
