#pragma once
// Drawing the pictures and writing their files.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "canvas.h"
#include "pictures.h"

namespace zv::art {

struct Artwork {
  const Picture* picture = nullptr;
  Image image;
  std::vector<std::uint8_t> file;
};

// Draws one picture and makes its file. Throws std::runtime_error, naming the picture, when
// the file does not fit its slot, unless `draft` lets it through to be looked at.
Artwork Make(const Picture& picture, Canvas& canvas, bool draft = false);

// Every picture of the issue, in container order.
std::vector<Artwork> MakeAll(const std::filesystem::path& fontsDir, bool draft = false);

// Writes the files into `dir`, replacing what is there.
void WriteAll(const std::vector<Artwork>& art, const std::filesystem::path& dir);

}  // namespace zv::art
