// The generators refuse broken fonts with a message that names the file (and for JHF the line),
// and a wrapped JHF file gives the same font as the unwrapped one.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "test_files.h"

namespace {

namespace fs = std::filesystem;

// What a tool left behind: its exit code, or -1 when it could not be started or did not exit
// normally, and everything it printed.
struct Outcome {
  int exitCode;
  std::string output;
};

Outcome RunCommand(const std::string& command) {
  Outcome r{-1, {}};
  // The tests look for error messages in the output, so standard error is merged into the one
  // stream that popen reads.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return r;
  char buf[512];
  while (std::fgets(buf, sizeof buf, pipe)) r.output += buf;
  // The loop above has read to the end of the output, so the tool cannot hang on a full pipe while
  // pclose waits for it.
  const int status = pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

using zv::test::ReadFile;
using zv::test::WriteFile;

// Single quotes keep spaces and other special characters from the shell; the path itself must
// contain no single quote.
std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

class FontTools : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process ID keeps test processes running at the same time out of each other's directory.
    dir_ = fs::temp_directory_path() / ("zv_fonts_test_" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// One damaged file: content is written out whole, and message is a piece of the expected output,
// not all of it.
struct BadInput {
  const char* name;
  std::string content;
  const char* message;
};

TEST_F(FontTools, MkchrRefusesMalformedJhfWithFileAndLine) {
  const std::string good = " 3199  1JZ\n";
  const std::vector<BadInput> cases = {
      {"short record", "  12\n", "bad.jhf:1: a glyph record starts with"},
      {"number with a letter", "3a99  1JZ\n", "bad.jhf:1: glyph number \"3a99 \" is not a number"},
      {"count not a number", " 3199 x1JZ\n", "bad.jhf:1: pair count \" x1\""},
      {"count of zero", " 3199  0\n", "bad.jhf:1: pair count \"  0\""},
      {"ends early", " 3199  5JZRRSS\n", "bad.jhf:1: glyph 3199 promises 5 coordinate pairs, the file ends after 3"},
      {"extra characters", " 3199  1JZRR\n", "bad.jhf:1: glyph 3199 has 2 characters more"},
      {"bad pen-up", good + " 3200  3JZRR X\n", "bad.jhf:2: glyph 3200: pair \" X\" is neither"},
      {"control character", " 3199  2JZ\x01R\n", "bad.jhf:1: glyph 3199: pair \"\x01R\" holds a character"},
      {"edges the wrong way round", " 3199  1ZJ\n", "bad.jhf:1: glyph 3199: right edge -8 lies left"},
      {"error on a wrapped line", " 3199  5JZRRSS\nTT X\n", "bad.jhf:2: glyph 3199: pair \" X\""},
      {"no H", good, "bad.jhf: the font has no 'H'"},
      {"empty", "", "bad.jhf: no glyphs"},
  };
  // All cases share the same two paths. The output must be absent after each run, so a refused
  // font leaves no half-made file for a build to pick up.
  for (const BadInput& c : cases) {
    WriteFile(dir_ / "bad.jhf", c.content);
    const Outcome r = RunCommand(std::string(ZV_MKCHR) + " " + Quote(dir_ / "bad.jhf") + " " + Quote(dir_ / "out.chr"));
    EXPECT_EQ(r.exitCode, 1) << c.name;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.name << ": got " << r.output;
    EXPECT_FALSE(fs::exists(dir_ / "out.chr")) << c.name;
  }
}

// Older JHF files wrap records at 72 characters; the font must not change.
TEST_F(FontTools, MkchrReadsWrappedRecords) {
  const std::string source = ReadFile(fs::path(ZV_HERSHEY_DIR) / "rowmant.jhf");
  ASSERT_FALSE(source.empty());
  std::string wrapped;
  std::size_t column = 0;
  int wraps = 0;
  // The break goes in before the 73rd character, not after the 72nd, so a line of exactly 72
  // characters gains no empty line behind it. Newlines already in the source restart the count.
  for (char c : source) {
    if (c == '\n')
      column = 0;
    else if (column == 72)
      wrapped += '\n', column = 0, ++wraps;
    wrapped += c;
    if (c != '\n') ++column;
  }
  // Without enough long records the wrapped file would be nearly the source itself, and the
  // comparison below would prove nothing.
  ASSERT_GT(wraps, 20);
  WriteFile(dir_ / "wrapped.jhf", wrapped);
  // The result is compared byte for byte with the built trip.chr, so the weight here has to agree
  // with the one the build uses.
  const Outcome r =
      RunCommand(std::string(ZV_MKCHR) + " --weight 3 " + Quote(dir_ / "wrapped.jhf") + " " + Quote(dir_ / "trip.chr"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(ReadFile(dir_ / "trip.chr"), ReadFile(fs::path(ZV_FONTS_DIR) / "trip.chr"));
}

// The input is a good font, so the slot limit is the only reason to refuse it.
TEST_F(FontTools, MkchrRefusesAFontBiggerThanItsSlot) {
  const Outcome r = RunCommand(std::string(ZV_MKCHR) + " --slot 1000 " +
                               Quote(fs::path(ZV_HERSHEY_DIR) / "rowmant.jhf") + " " + Quote(dir_ / "trip.chr"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("more than its slot of 1000"), std::string::npos) << r.output;
  EXPECT_FALSE(fs::exists(dir_ / "trip.chr"));
}

// Builds the string one character at a time, so zero bytes stay in it; a plain string literal
// would end at the first.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

TEST_F(FontTools, Psf2cppRefusesMalformedFonts) {
  const std::string psf1Header = Bytes({0x36, 0x04, 0x02, 0x08});  // 256 glyphs of 8 rows, Unicode table
  const std::string glyphs(256 * 8, '\0');
  std::string emptyTable;  // every glyph claims no code point
  for (int g = 0; g < 256; ++g) emptyTable += Bytes({0xFF, 0xFF});
  // The fields are 32-bit numbers, low byte first. The cases below replace four bytes by cutting
  // around them: the header size at offset 8, where FF FF 00 00 reads as 65535, and the bytes per
  // glyph at offset 20.
  std::string psf2 =
      Bytes({0x72, 0xB5, 0x4A, 0x86, 0, 0, 0, 0, 32, 0, 0, 0, 1, 0, 0, 0,    // magic, version, header, flags
             1,    0,    0,    0,    8, 0, 0, 0, 8,  0, 0, 0, 8, 0, 0, 0});  // 1 glyph, 8 bytes, 8x8
  psf2 += std::string(8, '\0');
  // Half of this compressed font serves as the damaged gzip; the size check makes sure that there
  // is something to cut.
  const std::string gz = ReadFile(ZV_PSF_8X8);
  ASSERT_GT(gz.size(), 1000u);

  const std::vector<BadInput> cases = {
      {"not a font", "hello, world", "not a PSF font"},
      {"glyphs cut short", psf1Header + std::string(100, '\0'), "truncated: 256 glyphs of 8 bytes need 2048 bytes"},
      {"no Unicode table", Bytes({0x36, 0x04, 0x00, 0x08}) + glyphs, "has no Unicode table"},
      {"Unicode table cut short", psf1Header + glyphs + Bytes({0x41, 0x00}),
       "the Unicode table ends inside the entry of glyph 0"},
      {"glyph missing", psf1Header + glyphs + emptyTable, "has no glyph for U+263A (code page 437 byte 0x01)"},
      {"PSF2 header size", psf2.substr(0, 8) + Bytes({0xFF, 0xFF, 0, 0}) + psf2.substr(12),
       "PSF2 header size 65535 is impossible"},
      {"PSF2 glyph bytes", psf2.substr(0, 20) + Bytes({9, 0, 0, 0}) + psf2.substr(24),
       "PSF2 glyphs of 8x8 take 8 bytes, the header says 9"},
      {"PSF2 bad UTF-8", psf2 + Bytes({0xC3, 0x41, 0xFF}), "invalid UTF-8 in the Unicode entry of glyph 0"},
      {"damaged gzip", gz.substr(0, gz.size() / 2), "cannot read"},
  };
  // The second font is a good one, so the complaint must be about bad.psf, and the file name is
  // checked together with the message.
  for (const BadInput& c : cases) {
    WriteFile(dir_ / "bad.psf", c.content);
    const Outcome r = RunCommand(std::string(ZV_PSF2CPP) + " " + Quote(dir_ / "bad.psf") + " " + ZV_PSF_8X16 + " " +
                                 Quote(dir_ / "fonts.cpp"));
    EXPECT_EQ(r.exitCode, 1) << c.name;
    EXPECT_NE(r.output.find("bad.psf: " + std::string(c.message)), std::string::npos) << c.name << ": got " << r.output;
    EXPECT_FALSE(fs::exists(dir_ / "fonts.cpp")) << c.name;
  }
  // Now the first font is good and the second missing, which shows that the message names the file
  // at fault and not just the first argument.
  const Outcome missing = RunCommand(std::string(ZV_PSF2CPP) + " " + ZV_PSF_8X8 + " " + Quote(dir_ / "none.psf.gz") +
                                     " " + Quote(dir_ / "fonts.cpp"));
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.output.find("none.psf.gz: cannot open"), std::string::npos) << missing.output;
}

}  // namespace
