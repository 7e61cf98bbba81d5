#include "synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

namespace zv::modwriter {
namespace {

constexpr double kC4 = 261.6255653;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kDrumRate = 16574.0;  // twice the Amiga C-4 rate: drums play at C-4 in every format
constexpr std::size_t kMaxLength = 64000;

class Params {
 public:
  Params(const InstrumentDefinition& def, std::set<std::string> allowed) : def_(def) {
    allowed.insert({"vol", "gain", "note", "seed"});
    for (const auto& [key, value] : def.params)
      if (!allowed.contains(key))
        throw SynthError("instrument " + def.name + ": " + def.kind + " has no parameter '" + key + "'");
  }
  double Number(const std::string& key, double fallback, double min, double max) const {
    auto it = def_.params.find(key);
    if (it == def_.params.end()) return fallback;
    std::size_t used = 0;
    double v = 0;
    try {
      v = std::stod(it->second, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    if (used != it->second.size() || !std::isfinite(v))
      throw SynthError("instrument " + def_.name + ": " + key + "=" + it->second + " is not a number");
    if (v < min || v > max)
      throw SynthError("instrument " + def_.name + ": " + key + " must be " + Show(min) + " to " + Show(max));
    return v;
  }
  int Integer(const std::string& key, int fallback, int min, int max) const {
    double v = Number(key, fallback, min, max);
    if (v != std::floor(v))
      throw SynthError("instrument " + def_.name + ": " + key + " must be a whole number");
    return static_cast<int>(v);
  }
  std::string Text(const std::string& key, const std::string& fallback) const {
    auto it = def_.params.find(key);
    return it == def_.params.end() ? fallback : it->second;
  }
  std::uint32_t Seed() const {
    // Without a seed= the name seeds the noise, so two drums differ but never change.
    std::uint32_t h = 2166136261u;
    for (char c : def_.name) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return static_cast<std::uint32_t>(Number("seed", h, 0, 4294967295.0));
  }
  const InstrumentDefinition& def() const { return def_; }

 private:
  static std::string Show(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
  const InstrumentDefinition& def_;
};

enum class Wave { kSaw, kPulse, kTriangle, kSine };

Wave ParseWave(const Params& p, const std::string& fallback) {
  std::string w = p.Text("wave", fallback);
  if (w == "saw") return Wave::kSaw;
  if (w == "pulse" || w == "square") return Wave::kPulse;
  if (w == "triangle") return Wave::kTriangle;
  if (w == "sine") return Wave::kSine;
  throw SynthError("instrument " + p.def().name + ": wave must be saw, pulse, square, triangle or sine");
}

// Amplitude of harmonic h of a wave (sine phase).
double Harmonic(Wave wave, int h, double duty) {
  switch (wave) {
    case Wave::kSaw: return 1.0 / h;
    case Wave::kPulse: return 2.0 * std::sin(std::numbers::pi * h * duty) / h;
    case Wave::kTriangle: return h % 2 == 0 ? 0.0 : ((h / 2) % 2 == 0 ? 1.0 : -1.0) / (h * h);
    case Wave::kSine: return h == 1 ? 1.0 : 0.0;
  }
  return 0;
}

// One period of `length` samples holding the given oscillators, each making a whole number
// of cycles in it, band-limited below half the sample rate; so it loops without a seam.
std::vector<double> LoopTable(std::size_t length, Wave wave, double duty, double bright,
                              const std::vector<int>& cycles) {
  std::vector<double> table(length, 0.0);
  for (int k : cycles) {
    const int top = static_cast<int>((length / 2 - 1) / static_cast<std::size_t>(k));
    const double corner = std::max(1.0, bright * top);
    for (int h = 1; h <= top; ++h) {
      double a = Harmonic(wave, h, duty);
      if (a == 0.0) continue;
      a /= std::sqrt(1.0 + std::pow(h / corner, 4.0));
      // Each oscillator starts at its own phase so that the voices do not line up.
      const double phase = 0.37 * k * h;
      for (std::size_t i = 0; i < length; ++i)
        table[i] += a * std::sin(kTwoPi * static_cast<double>(h) * k * static_cast<double>(i) / length + phase);
    }
  }
  return table;
}

std::vector<std::int8_t> Quantise(const std::vector<double>& v, double gain) {
  double peak = 0;
  for (double x : v) peak = std::max(peak, std::abs(x));
  const double scale = peak > 0 ? gain * 127.0 / peak : 0.0;
  std::vector<std::int8_t> out;
  out.reserve(v.size());
  for (double x : v)
    out.push_back(static_cast<std::int8_t>(std::clamp(std::lround(x * scale), -128L, 127L)));
  return out;
}

void CheckLength(const Params& p, std::size_t n) {
  if (n > kMaxLength)
    throw SynthError("instrument " + p.def().name + " would be " + std::to_string(n) +
                     " bytes long; at most " + std::to_string(kMaxLength) + " are possible");
  if (n < 2) throw SynthError("instrument " + p.def().name + " is too short to render");
}

// Envelope level at sample i: a linear attack, then a decay that lands exactly on sustain.
struct Envelope {
  double attack = 0, decay = 0, sustain = 1;  // in samples, level 0..1
  double At(double i) const {
    if (i < attack) return i / attack;
    double t = i - attack;
    if (decay <= 0 || t >= decay) return sustain;
    const double e = (std::exp(-5.0 * t / decay) - std::exp(-5.0)) / (1.0 - std::exp(-5.0));
    return sustain + (1.0 - sustain) * e;
  }
};

Sample Tone(const Params& p, Wave wave, bool pad) {
  const int cycle = p.Integer("cycle", pad ? 64 : 32, 8, 512);
  if (cycle % 2 != 0) throw SynthError("instrument " + p.def().name + ": cycle must be even");
  const double duty = p.Number("duty", 0.5, 0.02, 0.98);
  const double bright = p.Number("bright", pad ? 0.35 : 1.0, 0.01, 1.0);
  // A chorus of N and N + 1 periods per loop detunes its voices by about 866/N cents either
  // side of the note (a pad's N - 1, N, N + 1 by 1731/N), so 60 periods (120 for a pad) keep
  // them within the 15 cents of a chorus unit; a few periods make the wide, beating cluster
  // of a cheap keyboard's "ensemble" button.
  const int beat = p.Integer("beat", pad ? 120 : 0, 0, 128);
  const int loopCycles = p.Integer("loop", 1, 1, 64);
  const double cents = p.Number("tune", 0, -100, 100);
  if (pad && beat < 2) throw SynthError("instrument " + p.def().name + ": a pad needs beat of 2 or more");

  std::vector<int> cycles;
  int n = loopCycles;
  if (pad) {
    n = beat;
    cycles = {beat - 1, beat, beat + 1};
  } else if (beat > 0) {
    n = beat;
    cycles = {beat, beat + 1};
  } else {
    cycles = {loopCycles};
  }
  const std::size_t loopLength = static_cast<std::size_t>(cycle) * static_cast<std::size_t>(n);
  // The voices sit around n cycles per loop; a pair (n, n + 1) is heard half a cycle sharp.
  const double centre = pad || beat == 0 ? 1.0 : (n + 0.5) / n;
  const double c4Rate = kC4 * cycle / centre * std::pow(2.0, -cents / 1200.0);
  const double perMs = c4Rate / 1000.0;

  Envelope env;
  env.attack = p.Number("attack", pad ? 250 : 0, 0, 5000) * perMs;
  env.decay = p.Number("decay", 0, 0, 5000) * perMs;
  env.sustain = p.Number("sustain", 1.0, 0.0, 1.0);

  Sample s;
  std::size_t length = 0;
  if (env.sustain == 0.0) {
    length = static_cast<std::size_t>(std::ceil(env.attack + env.decay));
  } else {
    // The table repeats every loopLength samples and the envelope holds still after the head,
    // so a loop of loopLength from any sample after the head goes on without a seam; it
    // starts on an even sample because a MOD keeps its loop in words. (Waiting for the next
    // whole loop would cost up to a loop of samples, and a slow chorus has a long loop.)
    const double head = env.attack + env.decay;
    s.loopStart = static_cast<std::size_t>(std::ceil(head / 2.0)) * 2;
    length = s.loopStart + loopLength;
    s.loopEnd = length;
  }
  CheckLength(p, length);
  const std::vector<double> table = LoopTable(loopLength, wave, duty, bright, cycles);
  std::vector<double> v;
  v.reserve(length);
  for (std::size_t i = 0; i < length; ++i) v.push_back(table[i % loopLength] * env.At(static_cast<double>(i)));
  s.data = Quantise(v, p.Number("gain", 0.9, 0.05, 1.0));
  s.c4Rate = c4Rate;
  return s;
}

Sample Pluck(const Params& p) {
  const int cycle = p.Integer("cycle", 32, 8, 512);
  const double lengthMs = p.Number("length", 600, 20, 5000);
  const double damp = p.Number("damp", 0.5, 0.0, 1.0);
  const double bright = p.Number("bright", 1.0, 0.01, 1.0);
  const double c4Rate = kC4 * (cycle + damp);
  const std::size_t length = static_cast<std::size_t>(lengthMs * c4Rate / 1000.0);
  CheckLength(p, length);
  Noise noise(p.Seed());
  std::vector<double> v(length, 0.0);
  // The string starts as a burst of noise, softened by a one-pole filter for darker plucks.
  double lp = 0;
  for (std::size_t i = 0; i < std::min<std::size_t>(static_cast<std::size_t>(cycle), length); ++i) {
    lp += bright * (noise.Uniform() - lp);
    v[i] = lp;
  }
  const double loss = std::pow(0.01, static_cast<double>(cycle) / static_cast<double>(length));
  for (std::size_t i = static_cast<std::size_t>(cycle); i < length; ++i) {
    const double a = v[i - static_cast<std::size_t>(cycle)];
    const double b = i > static_cast<std::size_t>(cycle) ? v[i - static_cast<std::size_t>(cycle) - 1] : 0.0;
    v[i] = loss * ((1.0 - damp) * a + damp * b);
  }
  // A short fade so that the end is silent whatever the string has left.
  const std::size_t fade = length / 10;
  for (std::size_t i = 0; i < fade; ++i) v[length - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
  Sample s;
  s.data = Quantise(v, p.Number("gain", 0.9, 0.05, 1.0));
  s.c4Rate = c4Rate;
  return s;
}

Sample Drum(const Params& p, const std::string& kind) {
  const double rate = p.Number("rate", kDrumRate, 4000, 44100);
  double lengthMs = 0;
  if (kind == "kick") lengthMs = 300;
  else if (kind == "snare") lengthMs = 200;
  else if (kind == "hat") lengthMs = 60;
  else lengthMs = 400;
  lengthMs = p.Number("length", lengthMs, 5, 4000);
  const std::size_t length = static_cast<std::size_t>(lengthMs * rate / 1000.0);
  CheckLength(p, length);
  Noise noise(p.Seed());
  std::vector<double> v(length, 0.0);
  const double dt = 1.0 / rate;

  if (kind == "kick") {
    const double start = p.Number("start", 160, 20, 2000);
    const double end = p.Number("end", 45, 20, 2000);
    const double sweep = p.Number("sweep", 50, 1, 1000) / 1000.0;
    const double click = p.Number("click", 0.3, 0, 1);
    const double drive = p.Number("drive", 1.5, 1, 10);
    double phase = 0;
    for (std::size_t i = 0; i < length; ++i) {
      const double t = static_cast<double>(i) * dt;
      const double f = end + (start - end) * std::exp(-t / sweep);
      phase += kTwoPi * f * dt;
      const double amp = std::exp(-4.0 * t / (lengthMs / 1000.0));
      double x = std::sin(phase) * amp;
      if (t < 0.004) x += click * noise.Uniform() * (1.0 - t / 0.004);
      v[i] = std::tanh(drive * x);
    }
  } else if (kind == "snare") {
    const double tone = p.Number("tone", 190, 50, 2000);
    const double toneMix = p.Number("tonemix", 0.45, 0, 1);
    const double bright = p.Number("bright", 0.7, 0.01, 1.0);
    double lp = 0, phase = 0;
    for (std::size_t i = 0; i < length; ++i) {
      const double t = static_cast<double>(i) * dt;
      const double len = lengthMs / 1000.0;
      phase += kTwoPi * tone * (1.0 + 0.5 * std::exp(-t / 0.01)) * dt;
      lp += bright * (noise.Uniform() - lp);
      const double body = std::sin(phase) * std::exp(-t / (len * 0.18));
      const double rattle = lp * std::exp(-4.5 * t / len);
      v[i] = toneMix * body + (1.0 - toneMix) * rattle;
    }
  } else {  // hat and noise
    const double bright = p.Number("bright", kind == "hat" ? 1.0 : 0.5, 0.01, 1.0);
    const double attack = p.Number("attack", 0, 0, 4000) / 1000.0;
    double lp = 0, previous = 0;
    for (std::size_t i = 0; i < length; ++i) {
      const double t = static_cast<double>(i) * dt;
      const double len = lengthMs / 1000.0;
      const double white = noise.Uniform();
      double x;
      if (kind == "hat") {
        x = white - previous;  // the difference keeps the top of the noise
        previous = white;
        lp += bright * (x - lp);
        x = lp;
      } else {
        lp += bright * (white - lp);
        x = lp;
      }
      double amp = std::exp(-5.0 * t / len);
      if (attack > 0 && t < attack) amp *= t / attack;
      v[i] = x * amp;
    }
  }
  const std::size_t fade = std::min<std::size_t>(length / 8, 64);
  for (std::size_t i = 0; i < fade; ++i) v[length - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
  Sample s;
  s.data = Quantise(v, p.Number("gain", 0.95, 0.05, 1.0));
  s.c4Rate = rate;
  return s;
}

}  // namespace

int ParseNoteName(const std::string& text) {
  static constexpr int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (text.size() < 2 || text.size() > 3) return -1;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (letter < 'A' || letter > 'G') return -1;
  int note = kSteps[letter - 'A'];
  std::size_t i = 1;
  if (text.size() == 3) {
    if (text[1] == '#') note += 1;
    else if (text[1] == 'b') note -= 1;
    else if (text[1] != '-') return -1;
    i = 2;
  }
  if (!std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
  note += 12 * (text[i] - '0');
  return note < 0 ? -1 : note;
}

int DefaultNote(const InstrumentDefinition& def) {
  auto it = def.params.find("note");
  if (it == def.params.end()) return kMiddleC;
  int n = ParseNoteName(it->second);
  if (n < 0) throw SynthError("instrument " + def.name + ": note=" + it->second + " is not a note");
  return n;
}

Sample Synthesize(const InstrumentDefinition& def) {
  static const std::set<std::string> kToneKeys = {"cycle", "duty", "bright", "beat", "loop",
                                                  "tune", "attack", "decay", "sustain", "wave"};
  Sample s;
  const std::string& k = def.kind;
  if (k == "pulse" || k == "saw" || k == "triangle" || k == "sine" || k == "square") {
    std::set<std::string> keys = kToneKeys;
    keys.erase("wave");
    Params p(def, keys);
    s = Tone(p, ParseWave(p, k), false);
    if (k == "square" && def.params.contains("duty"))
      throw SynthError("instrument " + def.name + ": a square has no duty; use pulse");
  } else if (k == "pad") {
    Params p(def, kToneKeys);
    s = Tone(p, ParseWave(p, "saw"), true);
  } else if (k == "pluck") {
    s = Pluck(Params(def, {"cycle", "length", "damp", "bright"}));
  } else if (k == "kick") {
    s = Drum(Params(def, {"rate", "length", "start", "end", "sweep", "click", "drive"}), k);
  } else if (k == "snare") {
    s = Drum(Params(def, {"rate", "length", "tone", "tonemix", "bright"}), k);
  } else if (k == "hat" || k == "noise") {
    s = Drum(Params(def, {"rate", "length", "bright", "attack"}), k);
  } else {
    throw SynthError("instrument " + def.name + ": unknown kind '" + k +
                     "' (pulse, square, saw, triangle, sine, pad, pluck, kick, snare, hat, noise)");
  }
  Params common(def, {"cycle", "duty", "bright", "beat", "loop", "tune", "attack", "decay", "sustain",
                       "wave", "length", "damp", "rate", "start", "end", "sweep", "click", "drive",
                       "tone", "tonemix"});
  s.name = def.name;
  s.volume = common.Integer("vol", 64, 0, 64);
  DefaultNote(def);
  return s;
}

}  // namespace zv::modwriter
