#pragma once

#include <filesystem>
#include <string>

#include "platform/video/render.h"

namespace zv {

// Writes the image as an 8-bit RGB PNG. False (with a reason) when the file cannot be written.
bool WritePng(const std::filesystem::path& path, const RgbaImage& image, std::string& error);

}  // namespace zv
