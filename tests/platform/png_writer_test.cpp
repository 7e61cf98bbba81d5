#include "platform/video/png_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "test_machine.h"

namespace zv::test {
namespace {

// The screenshot's file is written only as a regular file of its own: a link under its name
// (to a file elsewhere, or to nowhere) is not followed, and a FIFO is refused, not waited on.
TEST(PngWriter, WritesOnlyARegularFileAndNeverThroughALink) {
  TestMachine t;
  const RgbaImage image{2, 1, {0xFF102030, 0xFF405060}};
  const std::filesystem::path outside = t.dir.string() + "-outside", nowhere = t.dir.string() + "-nowhere";
  WriteFile(outside, "theirs");
  std::filesystem::create_symlink(outside, t.dir / "linked.png.part");
  std::filesystem::create_symlink(nowhere, t.dir / "dangling.png.part");
  ASSERT_EQ(::mkfifo((t.dir / "fifo.png.part").c_str(), 0644), 0);
  for (const char* name : {"linked.png.part", "dangling.png.part", "fifo.png.part"}) {
    std::string error;
    EXPECT_FALSE(WritePng(t.dir / name, image, error)) << name;
    EXPECT_NE(error.find(name), std::string::npos) << error;
  }
  EXPECT_EQ(ReadFile(outside), "theirs");
  EXPECT_FALSE(std::filesystem::exists(nowhere));

  std::string error;
  ASSERT_TRUE(WritePng(t.dir / "shot.png", image, error)) << error;
  EXPECT_EQ(ReadFile(t.dir / "shot.png").substr(1, 3), "PNG");
  std::filesystem::remove(outside);
}

}  // namespace
}  // namespace zv::test
