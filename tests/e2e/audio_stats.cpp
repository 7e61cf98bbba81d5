// audio_stats FILE FROM TO: the loudness and the rough spectrum of 16-bit stereo samples
// between two byte offsets of a capture. Prints the RMS of the samples and then the share of
// the energy in seven octave bands (110 Hz to 7040 Hz), so two tunes at one level can be
// told apart by their bands.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr double kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// The energy at one frequency, by the Goertzel recurrence over the mono mix.
double Energy(const std::vector<double>& mono, double frequency) {
  const double w = 2 * std::cos(2 * kPi * frequency / kRate);
  double s1 = 0, s2 = 0;
  for (const double x : mono) {
    const double s0 = x + w * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return s1 * s1 + s2 * s2 - w * s1 * s2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: audio_stats FILE FROM TO\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const long from = std::strtol(argv[2], nullptr, 10) / 4 * 4, to = std::strtol(argv[3], nullptr, 10) / 4 * 4;
  if (from < 0 || to <= from || static_cast<std::size_t>(to) > bytes.size()) {
    std::fprintf(stderr, "audio_stats: %s holds %zu bytes, not %ld to %ld\n", argv[1], bytes.size(), from, to);
    return 1;
  }
  std::vector<double> mono;
  double squares = 0;
  for (long i = from; i < to; i += 4) {
    const auto sample = [&](long at) {
      return static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                                           static_cast<std::uint8_t>(bytes[at + 1]) << 8));
    };
    const double l = sample(i), r = sample(i + 2);
    squares += l * l + r * r;
    mono.push_back((l + r) / 2);
  }
  std::printf("%.1f", std::sqrt(squares / (2.0 * static_cast<double>(mono.size()))));
  std::vector<double> bands;
  double total = 0;
  for (double f = 110; f <= 7040; f *= 2) {
    // Each octave by three frequencies in it, so one note does not decide a band alone.
    double e = 0;
    for (const double k : {1.0, 1.26, 1.59}) e += Energy(mono, f * k);
    bands.push_back(e);
    total += e;
  }
  for (const double e : bands) std::printf(" %.4f", total > 0 ? e / total : 0.0);
  std::printf("\n");
  return 0;
}
