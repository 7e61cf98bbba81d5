/*
 * Runs the GIF converter as a separate program and checks its exit code, its printed report and
 * the PNG it writes. A test machine supplies the directory for the input, the picture and the
 * captured text. The PNG is read back as RGB bytes and compared with a 640x480 screen, on which
 * the picture sits in the top left corner. Failing inputs must still produce a full screen along
 * with their message.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>

#include "gif_files.h"
#include "test_machine.h"

namespace zv::test {
namespace {

struct ToolRun {
  int exitCode = -1;
  std::string said;
};

// The report is captured in said.txt beside the output, so that directory must exist beforehand.
// Only standard output is caught. An exit code of -1 means that the tool did not end normally.
ToolRun Gif2Png(const std::filesystem::path& input, const std::filesystem::path& output) {
  const auto said = output.parent_path() / "said.txt";
  const std::string command =
      std::string(ZV_GIF2PNG) + " '" + input.string() + "' '" + output.string() + "' >'" + said.string() + "'";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(said)};
}

// The PNG as (red, green, blue) bytes; empty when it cannot be read.
std::vector<std::uint8_t> ReadPng(const std::filesystem::path& path, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  // Set between the two read calls, this makes libpng convert whatever the file holds to three
  // bytes a pixel; the buffer size below depends on it.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  width = static_cast<int>(image.width), height = static_cast<int>(image.height);
  return pixels;
}

TEST(Gif2Png, DrawsThePictureInItsOwnColoursOnABlackScreen) {
  TestMachine t;
  Craft c;  // 4x2, 4 colours, and colour 0 of the table is not black
  // With two-bit pixels, code 4 clears the LZW table and 5 ends the data; the eight between are
  // the pixels, row by row.
  c.data = Codes(2, {4, 0, 1, 2, 3, 3, 2, 1, 0, 5});
  t.WriteFile("Kep.GIF", c.Bytes());
  const ToolRun run = Gif2Png(t.dir / "Kep.GIF", t.dir / "kep.png");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.said.find("4x2, 4 colours, status 0: ok"), std::string::npos) << run.said;

  int width = 0, height = 0;
  const auto png = ReadPng(t.dir / "kep.png", width, height);
  ASSERT_EQ(png.size(), 640u * 480u * 3u);
  const auto table = MakeTable(2);
  // Keeps the top six bits of a colour value and repeats their upper two at the bottom, so full
  // brightness stays full: 0xFF gives 252 + 3 = 255, and 0x80 gives 128 + 2 = 130.
  const auto dac = [](std::uint8_t v) { return static_cast<std::uint8_t>((v >> 2) << 2 | (v >> 2) >> 4); };
  const auto at = [&](int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * 640 + x) * 3;
    return std::vector<std::uint8_t>(png.begin() + static_cast<std::ptrdiff_t>(i), png.begin() + static_cast<std::ptrdiff_t>(i) + 3);
  };
  const int picture[2][4] = {{0, 1, 2, 3}, {3, 2, 1, 0}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      const std::size_t e = static_cast<std::size_t>(picture[y][x]) * 3;
      EXPECT_EQ(at(x, y), (std::vector<std::uint8_t>{dac(table[e]), dac(table[e + 1]), dac(table[e + 2])})) << x << "," << y;
    }
  // Just right of the picture, just below it, and the far corner. Colour 0 of the table is not
  // black, so a background filled with it would show here.
  for (const auto& [x, y] : {std::pair{4, 0}, {0, 2}, {639, 479}})
    EXPECT_EQ(at(x, y), (std::vector<std::uint8_t>{0, 0, 0})) << x << "," << y;
}

TEST(Gif2Png, SaysWhatWentWrongAndStillWritesTheScreen) {
  // One black pixel behind a graphic-control block, as ImageMagick writes a GIF89a: the
  // decoder, which wants the image right after the colour table, reads garbage from there on.
  const std::string imageMagick = std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF", 19) +
                                  std::string("\x21\xF9\x04\x00\x00\x00\x00\x00", 8) +
                                  std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3B", 16);
  struct Case {
    const char* file;
    std::string bytes;  // none: the file is not there
    std::vector<std::string> said;
  } cases[] = {
      {"nincs.gif", "", {"status 1: the file is missing"}},
      // In zvpack's words: the first problem, and what to do about it.
      {"im.gif", imageMagick, {"status 4: ", "im.gif cannot be drawn by the magazine: something other than the image (an extension block",
                               "convert it with zvgif"}},
  };
  for (const auto& c : cases) {
    TestMachine t;
    if (!c.bytes.empty()) t.WriteFile(c.file, c.bytes);
    const ToolRun run = Gif2Png(t.dir / c.file, t.dir / "out.png");
    EXPECT_EQ(run.exitCode, 2) << c.file;
    for (const auto& s : c.said) EXPECT_NE(run.said.find(s), std::string::npos) << c.file << ": " << run.said;
    // The report stops at the first problem; the garbage read after it must not add a complaint of
    // its own.
    EXPECT_EQ(run.said.find("minimum code size"), std::string::npos) << run.said;
    int width = 0, height = 0;
    const auto png = ReadPng(t.dir / "out.png", width, height);
    // With no file nothing is drawn, so the screen is black throughout. For the undecodable
    // picture only the size is fixed, not what the garbage looks like.
    if (c.bytes.empty())
      EXPECT_EQ(png, std::vector<std::uint8_t>(640u * 480u * 3u, 0));
    else
      EXPECT_EQ(png.size(), 640u * 480u * 3u) << c.file;
  }
}

}  // namespace
}  // namespace zv::test
