// audio_stats FILE FROM TO [WINDOW]: the loudness and the rough spectrum of 16-bit stereo
// samples between two byte offsets of a capture. Prints the RMS of the samples and then the
// share of the energy in seven octave bands (110 Hz to 7040 Hz). With WINDOW (bytes), it
// prints instead the RMS of the quietest window of that length in the range: a fade to
// silence shows there.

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
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: audio_stats FILE FROM TO [WINDOW]\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const long from = std::strtol(argv[2], nullptr, 10) / 4 * 4, to = std::strtol(argv[3], nullptr, 10) / 4 * 4;
  if (from < 0 || to <= from || static_cast<std::size_t>(to) > bytes.size()) {
    std::fprintf(stderr, "audio_stats: %s holds %zu bytes, not %ld to %ld\n", argv[1], bytes.size(), from, to);
    return 1;
  }
  const auto sampleAt = [&](long at) {
    return static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                                         static_cast<std::uint8_t>(bytes[at + 1]) << 8));
  };
  if (argc == 5) {
    const long window = std::strtol(argv[4], nullptr, 10) / 4 * 4;
    if (window <= 0 || window > to - from) {
      std::fprintf(stderr, "audio_stats: a window of %ld bytes does not fit %ld to %ld\n", window, from, to);
      return 1;
    }
    double quietest = -1;
    for (long start = from; start + window <= to; start += window / 2) {
      double sum = 0;
      for (long i = start; i < start + window; i += 2) sum += sampleAt(i) * sampleAt(i);
      const double rms = std::sqrt(sum / static_cast<double>(window / 2));
      if (quietest < 0 || rms < quietest) quietest = rms;
    }
    std::printf("%.1f\n", quietest);
    return 0;
  }
  std::vector<double> mono;
  double squares = 0;
  for (long i = from; i < to; i += 4) {
    const double l = sampleAt(i), r = sampleAt(i + 2);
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
