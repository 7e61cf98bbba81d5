/*
 * Builds, writes and reads a display driver record: a name, a list of picture modes and a
 * 256-colour palette. Serialize and Parse share one byte layout, so a change to the order or width
 * of a field has to be made in both. Parse gives up at the first thing it cannot accept, with the
 * reason in the caller's string and no driver returned.
 */
#include "platform/video/bgi_driver.h"

#include <algorithm>
#include <string_view>

namespace zv {
namespace {

constexpr std::string_view kMagic = "ZVBGI\x1A";
constexpr std::uint8_t kVersion = 1;

// One ring of 24 hues from blue through magenta, red, yellow, green and cyan back to blue,
// between the ring's low and high component values.
void AddHueRing(std::array<Rgb6, 256>& pal, std::size_t& at, std::uint8_t lo, std::uint8_t hi) {
  // The quarter steps round as the VGA BIOS table does: 0, 16, 31, 47, 63 for the full ring.
  std::uint8_t step[5];
  // Adding 3 before dividing by 8 rounds to the nearest step, with halves going down. For the ring
  // 45 to 63 the steps come out as 45, 49, 54, 58 and 63.
  for (int k = 0; k <= 4; ++k) step[k] = static_cast<std::uint8_t>(lo + ((hi - lo) * k * 2 + 3) / 8);
  // Each run writes four entries and stops short of the corner colour, which the next run starts
  // with; six runs so give 24 hues without a repeat.
  for (int i = 0; i < 4; ++i) pal[at++] = {step[i], lo, hi};      // blue -> magenta
  for (int i = 4; i > 0; --i) pal[at++] = {hi, lo, step[i]};      // magenta -> red
  for (int i = 0; i < 4; ++i) pal[at++] = {hi, step[i], lo};      // red -> yellow
  for (int i = 4; i > 0; --i) pal[at++] = {step[i], hi, lo};      // yellow -> green
  for (int i = 0; i < 4; ++i) pal[at++] = {lo, hi, step[i]};      // green -> cyan
  for (int i = 4; i > 0; --i) pal[at++] = {lo, step[i], hi};      // cyan -> blue
}

}  // namespace

std::array<Rgb6, 256> StandardVgaPalette() {
  std::array<Rgb6, 256> pal{};
  // Entry 6 has 21 for green where the pattern would give 42, which makes it brown rather than
  // dark yellow.
  constexpr std::array<Rgb6, 16> kEga = {{{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                          {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                          {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                          {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}}};
  std::copy(kEga.begin(), kEga.end(), pal.begin());
  constexpr std::uint8_t kGreys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  for (int i = 0; i < 16; ++i) pal[16 + i] = {kGreys[i], kGreys[i], kGreys[i]};
  std::size_t at = 32;
  // Three brightness levels (63, 28, 16) with three low values each; the higher the low value, the
  // paler the ring. Nine rings of 24 fill 216 entries, from 32 to 247, as AddHueRing moves the
  // index on.
  constexpr std::uint8_t kRings[9][2] = {{0, 63}, {31, 63}, {45, 63}, {0, 28}, {14, 28},
                                         {20, 28}, {0, 16}, {8, 16},  {11, 16}};
  for (const auto& ring : kRings) AddHueRing(pal, at, ring[0], ring[1]);
  return pal;  // 248-255 stay black
}

BgiDriver Svga256Driver() {
  BgiDriver d;
  d.name = "SVGA256";
  d.modes = {{0, 320, 200}, {1, 640, 400}, {2, 640, 480}, {3, 800, 600}, {4, 1024, 768}};
  d.palette = StandardVgaPalette();
  return d;
}

// The pointer leads into this driver's own list, so it holds only while the driver lives and its
// modes are not changed; nullptr for a number not listed.
const BgiMode* BgiDriver::mode(int number) const {
  for (const auto& m : modes)
    if (m.number == number) return &m;
  return nullptr;
}

// The built-in SVGA256 driver takes 809 bytes: 15 up to the end of its name, 1 for the mode count,
// 25 for five modes and 768 for the palette.
std::vector<std::uint8_t> BgiDriver::Serialize() const {
  std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
  out.push_back(kVersion);
  out.push_back(static_cast<std::uint8_t>(name.size()));
  out.insert(out.end(), name.begin(), name.end());
  out.push_back(static_cast<std::uint8_t>(modes.size()));
  for (const auto& m : modes) {
    out.push_back(m.number);
    // Low byte first whatever the host's byte order: a width of 640 goes out as 0x80, 0x02.
    out.push_back(m.width & 0xFF), out.push_back(m.width >> 8);
    out.push_back(m.height & 0xFF), out.push_back(m.height >> 8);
  }
  for (const auto& c : palette) out.push_back(c.r), out.push_back(c.g), out.push_back(c.b);
  return out;
}

std::optional<BgiDriver> BgiDriver::Parse(std::span<const std::uint8_t> bytes, std::string& error) {
  std::size_t at = 0;
  auto need = [&](std::size_t n, const char* what) {
    // The subtraction cannot wrap below zero, because the position only moves over bytes an
    // earlier call has found present.
    if (bytes.size() - at < n) {
      error = std::string("driver file ends inside ") + what;
      return false;
    }
    return true;
  };
  // The 2 stands for the version and the name length, both read before the next length check.
  if (!need(kMagic.size() + 2, "its header")) return std::nullopt;
  if (!std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) {
    error = "not a driver file (bad magic)";
    return std::nullopt;
  }
  at = kMagic.size();
  if (bytes[at++] != kVersion) {
    error = "driver file version " + std::to_string(bytes[at - 1]) + " is not known";
    return std::nullopt;
  }
  BgiDriver d;
  const std::size_t nameLength = bytes[at++];
  if (nameLength == 0 || nameLength > 16) {
    error = "driver name length " + std::to_string(nameLength) + " is out of range";
    return std::nullopt;
  }
  // One byte more than the name, for the mode count that follows it.
  if (!need(nameLength + 1, "the driver name")) return std::nullopt;
  d.name.assign(bytes.begin() + at, bytes.begin() + at + nameLength);
  at += nameLength;
  const std::size_t modeCount = bytes[at++];
  if (modeCount == 0 || modeCount > 16) {
    error = "mode count " + std::to_string(modeCount) + " is out of range";
    return std::nullopt;
  }
  if (!need(modeCount * 5, "the mode table")) return std::nullopt;
  for (std::size_t i = 0; i < modeCount; ++i, at += 5) {
    BgiMode m{bytes[at], static_cast<std::uint16_t>(bytes[at + 1] | bytes[at + 2] << 8),
              static_cast<std::uint16_t>(bytes[at + 3] | bytes[at + 4] << 8)};
    if (m.width == 0 || m.height == 0) {
      error = "mode " + std::to_string(m.number) + " has no size";
      return std::nullopt;
    }
    d.modes.push_back(m);
  }
  if (!need(768, "the palette")) return std::nullopt;
  for (auto& c : d.palette) {
    c = {bytes[at], bytes[at + 1], bytes[at + 2]};
    at += 3;
    if (c.r > 63 || c.g > 63 || c.b > 63) {
      error = "palette component above 63";
      return std::nullopt;
    }
  }
  // Zero bytes after the palette are accepted, however many; a single other value rejects the
  // file.
  if (std::any_of(bytes.begin() + at, bytes.end(), [](std::uint8_t b) { return b != 0; })) {
    error = "unexpected bytes after the palette";
    return std::nullopt;
  }
  return d;
}

}  // namespace zv
