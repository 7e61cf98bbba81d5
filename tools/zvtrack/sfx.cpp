#include "sfx.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "bytes.h"
#include "synth.h"

namespace zv::modwriter {
namespace {

constexpr double kRate = kEffectPlaybackRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// -1..1 to unsigned 8-bit around 128.
std::vector<std::uint8_t> ToUnsigned(const std::vector<double>& v) {
  std::vector<std::uint8_t> out;
  out.reserve(v.size());
  for (double x : v)
    out.push_back(static_cast<std::uint8_t>(std::clamp(std::lround(128.0 + 127.0 * x), 0L, 255L)));
  return out;
}

// The last `fade` samples fall to the centre line, so that the sample ends in silence, and the
// whole is scaled until its loudest sample reaches `peak`.
void FadeOutAndScale(std::vector<double>& v, std::size_t fade, double peak) {
  const std::size_t n = v.size();
  for (std::size_t i = 0; i < fade; ++i) v[n - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
  double loudest = 0;
  for (double x : v) loudest = std::max(loudest, std::abs(x));
  for (double& x : v) x *= peak / loudest;
}

// A two-pole resonant band-pass, enough for paper and static.
class BandPass {
 public:
  void Set(double centre, double q) {
    const double w = kTwoPi * centre / kRate;
    r_ = std::exp(-w / (2.0 * q));
    c1_ = 2.0 * r_ * std::cos(w);
    c2_ = -r_ * r_;
  }
  double Run(double x) {
    const double y = (1.0 - r_) * x + c1_ * y1_ + c2_ * y2_;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  double r_ = 0, c1_ = 0, c2_ = 0, y1_ = 0, y2_ = 0;
};

std::vector<double> PageTurn() {
  const std::size_t n = 1980;  // 0.18 s at 11025 Hz
  std::vector<double> v(n, 0.0);
  Noise noise(0x3F0C);
  BandPass paper, rustle;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The swish: noise through a band that rises as the page swings over, swelling and dying.
    paper.Set(1300.0 + 2600.0 * std::min(1.0, t / 0.12), 1.6);
    rustle.Set(4200.0, 3.0);
    const double white = noise.Uniform();
    const double swell = t < 0.035 ? t / 0.035 : std::exp(-(t - 0.035) / 0.045);
    double x = 2.4 * paper.Run(white) * swell + 0.9 * rustle.Run(white) * swell * swell;
    // The click of the page leaving the pile, right after the header's own blip.
    if (t < 0.006) x += 0.75 * std::sin(kTwoPi * 1900.0 * t) * std::exp(-t / 0.0015);
    // A soft tap as it lands.
    const double land = t - 0.150;
    if (land >= 0 && land < 0.02) x += 0.35 * std::sin(kTwoPi * 700.0 * land) * std::exp(-land / 0.004);
    v[i] = x;
  }
  FadeOutAndScale(v, 80, 0.62);
  return v;
}

std::vector<double> SwitchOff() {
  const std::size_t n = 12128;  // 1.1 s at 11025 Hz
  std::vector<double> v(n, 0.0);
  Noise noise(0x7EE5);
  BandPass hiss;
  double lowpassed = 0;
  double pop = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double white = noise.Uniform();
    double x = 0;
    // The hiss of a dead channel, full width, until the picture collapses (0.30 .. 0.42 s):
    // its band closes downwards and it dies.
    if (t < 0.45) {
      double cutoff = 1.0;
      double level = 0.42;
      if (t > 0.30) {
        const double k = (t - 0.30) / 0.12;
        cutoff = std::max(0.02, 1.0 - k);
        level *= std::max(0.0, 1.0 - k * k);
      }
      lowpassed += cutoff * (white - lowpassed);
      hiss.Set(600.0 + 2400.0 * cutoff, 0.8);
      x += level * (0.7 * lowpassed + 0.9 * hiss.Run(white));
    }
    // Static crackle: sparse pops, thinning out over the first 0.7 s.
    const double crackleRate = t < 0.7 ? 0.012 * (1.0 - t / 0.7) : 0.0;
    if ((noise.Next() % 100000) < static_cast<std::uint32_t>(crackleRate * 100000.0))
      pop = (noise.Uniform() > 0 ? 1.0 : -1.0) * (0.4 + 0.4 * std::abs(noise.Uniform()));
    x += pop;
    pop *= 0.55;
    // The thump of the tube letting go.
    const double thump = t - 0.40;
    if (thump >= 0 && thump < 0.25) {
      const double f = 38.0 + 50.0 * std::exp(-thump / 0.03);
      x += 0.85 * std::sin(kTwoPi * f * thump) * std::exp(-thump / 0.07);
      if (thump < 0.003) x += 0.5 * white;
    }
    // The whine of the line transformer, sinking and fading away.
    const double whine = t - 0.38;
    if (whine >= 0) {
      const double f = 3000.0 + 700.0 * std::exp(-whine / 0.35);
      const double level = 0.16 * std::min(1.0, whine / 0.02) * std::exp(-whine / 0.28);
      x += level * std::sin(kTwoPi * f * whine + 0.8 * std::sin(kTwoPi * 7.0 * whine));
    }
    v[i] = x;
  }
  FadeOutAndScale(v, 200, 0.9);
  return v;
}

}  // namespace

std::vector<std::uint8_t> VocFile(const std::vector<std::uint8_t>& samples, int rate) {
  Bytes out;
  PutText(out, "Creative Voice File\x1A");
  Put16le(out, 26);                             // header size
  Put16le(out, 0x010A);                         // version 1.10
  Put16le(out, (~0x010Au + 0x1234u) & 0xFFFF);  // check word
  Put8(out, 1);                                 // sound data
  const std::uint32_t blockLength = static_cast<std::uint32_t>(samples.size()) + 2;
  Put8(out, static_cast<int>(blockLength & 0xFF));
  Put8(out, static_cast<int>((blockLength >> 8) & 0xFF));
  Put8(out, static_cast<int>((blockLength >> 16) & 0xFF));
  Put8(out, 256 - 1000000 / rate);  // time constant
  Put8(out, 0);                     // 8-bit unsigned
  out.insert(out.end(), samples.begin(), samples.end());
  Put8(out, 0);  // terminator
  return out;
}

std::vector<std::uint8_t> WavFile(const std::vector<std::uint8_t>& samples, std::uint32_t rate) {
  Bytes out;
  PutText(out, "RIFF");
  Put32le(out, 36 + static_cast<std::uint32_t>(samples.size()));
  PutText(out, "WAVE");
  PutText(out, "fmt ");
  Put32le(out, 16);
  Put16le(out, 1);     // PCM
  Put16le(out, 1);     // mono
  Put32le(out, rate);  // samples per second
  Put32le(out, rate);  // bytes per second
  Put16le(out, 1);     // block align
  Put16le(out, 8);     // bits per sample
  PutText(out, "data");
  Put32le(out, static_cast<std::uint32_t>(samples.size()));
  out.insert(out.end(), samples.begin(), samples.end());
  return out;
}

std::vector<std::uint8_t> MakePageTurnVoc() { return VocFile(ToUnsigned(PageTurn()), 8000); }

std::vector<std::uint8_t> MakeSwitchOffWav() { return WavFile(ToUnsigned(SwitchOff()), 22050); }

}  // namespace zv::modwriter
