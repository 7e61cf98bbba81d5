#pragma once
// The contact sheet: every picture file rendered as the reader meets it (the background with a
// menu page on it, each section picture in the main window, each small picture in its
// article, the buttons pressed and at rest, the intro pictures at their brightest), written
// as 640x480 PNG files for looking at. Nothing of it is shipped.

#include <filesystem>

namespace zv::art {

// Reads the pictures from `artDir` (through the magazine's own GIF decoder) and the catalogue
// and articles from `issueDir`.
void MakeContactSheet(const std::filesystem::path& artDir, const std::filesystem::path& issueDir,
                      const std::filesystem::path& outDir);

}  // namespace zv::art
