/*
 * Runs every picture through one shared canvas: it is drawn, taken off as an image, encoded as a
 * GIF and measured against its slot. Writing is a separate pass over the finished list, so a
 * picture that fails throws before there is a list to write.
 */
#include "generate.h"

#include <stdexcept>
#include <string>

#include "gif_file.h"
#include "palette.h"
#include "write_file.h"

namespace zv::art {

Artwork Make(const Picture& picture, Canvas& canvas, bool draft) {
  canvas.Begin(picture.width, picture.height);
  picture.draw(canvas);
  Artwork a{&picture, canvas.Take(), {}};
  try {
    // EncodeGif knows nothing of which picture it was given, so the file name is put in front of
    // its errors here.
    a.file = EncodeGif(a.image, MainPalette(), picture.tableBits);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string(picture.file) + ": " + e.what());
  }
  // A file exactly as long as its slot still passes.
  if (a.file.size() > picture.slot && !draft)
    throw std::runtime_error(std::string(picture.file) + ": " + std::to_string(a.file.size()) +
                             " bytes, more than its slot of " + std::to_string(picture.slot));
  return a;
}

std::vector<Artwork> MakeAll(const std::filesystem::path& fontsDir, bool draft) {
  for (const char* font : {"trip.chr", "scri.chr", "tscr.chr"})
    if (!std::filesystem::exists(fontsDir / font))
      throw std::runtime_error("no " + std::string(font) + " in " + fontsDir.string() + " (build the fonts first)");
  Canvas canvas(fontsDir);
  std::vector<Artwork> all;
  for (const Picture& picture : IssuePictures()) all.push_back(Make(picture, canvas, draft));
  return all;
}

void WriteAll(const std::vector<Artwork>& art, const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  for (const Artwork& a : art) {
    const auto path = dir / a.picture->file;
    // The first failure ends the loop; files written before it stay in place.
    if (!tools::WriteFile(path, a.file)) throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace zv::art
