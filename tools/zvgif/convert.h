#pragma once
// zvgif's work: a picture of any size and colours read from a PNG or a GIF, and turned into
// the indices of a palette, the way the magazine draws every picture but its background.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "canvas.h"
#include "platform/video/screen.h"

namespace zv::convert {

// 8 bits a component; what lies under a transparent pixel is black, the article window's ground.
struct RgbImage {
  int width = 0, height = 0;
  std::vector<std::array<std::uint8_t, 3>> pixels;
};

// A PNG (any colour type, alpha laid over black) or the first image of a GIF (its
// transparent colour black). nullopt, with the reason, when the file is neither or is damaged.
std::optional<RgbImage> ReadPicture(const std::filesystem::path& file, std::string& error);

// The colour table of a GIF file as the VGA takes it, 6 bits a component; entries beyond the
// table stay black. nullopt, with the reason, when it has none.
std::optional<std::array<Rgb6, 256>> ReadPalette(const std::filesystem::path& gif, std::string& error);

// Each pixel becomes the entry whose colour on the VGA is nearest to it (the lowest entry of
// equals); with `dither` the error of each is spread onto its neighbours (Floyd-Steinberg).
art::Image ToPalette(const RgbImage& image, const std::array<Rgb6, 256>& palette, bool dither);

}  // namespace zv::convert
