#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>

#include "gif/show_picture.h"
#include "gif_files.h"
#include "test_reader.h"

namespace zv::test {
namespace {

constexpr int kClear2 = 4, kEnd2 = 5;  // the clear and end codes of 2-bit pictures

// `n` pixels of colour 1 in a 2-bit picture, with the clear code in front and the end code behind.
std::vector<int> Ones(int n) {
  std::vector<int> codes{kClear2};
  codes.insert(codes.end(), static_cast<std::size_t>(n), 1);
  codes.push_back(kEnd2);
  return codes;
}

// A 4x2 picture, all colour 1.
Craft GoodFile() {
  Craft c;
  c.data = Codes(2, Ones(8));
  return c;
}

class GifTest : public ::testing::Test, protected TestReader {
 protected:
  void SetUp() override { t.StartGraphics(); }

  GifStatus Show(std::string_view name, bool applyPalette = false, int x = 0, int y = 0, bool darkenFirst = false) {
    return ShowPicture(zv, name, applyPalette, x, y, darkenFirst);
  }
  GifStatus ShowFile(const std::string& bytes, bool applyPalette = false, int x = 0, int y = 0) {
    t.WriteFile("pic.gif", bytes);
    return Show("pic.gif", applyPalette, x, y);
  }
  // The colours of a screen row from x to the right edge.
  std::vector<int> Row(int y, int x) const {
    std::vector<int> colours;
    for (; x < Screen::kWidth; ++x) colours.push_back(t.machine.screen.pixel(x, y));
    return colours;
  }
};

TEST(GifStatuses, EachProblemHasItsStatusAndTheLastOneFoundWins) {
  const std::string graphicControl("\x21\xF9\x04\x00\x00\x00\x00\x00", 8);
  const std::string comment("\x21\xFE\x05hello\x00", 9);
  auto with = [](auto change) {
    Craft c = GoodFile();
    change(c);
    return c.Bytes();
  };
  struct Case {
    const char* what;
    std::string bytes;
    GifStatus afterOpen, afterDraw;
    int drawn;  // pixels not of colour 0 on the screen afterwards; -1: not looked at
  } cases[] = {
      {"a good GIF87a file", GoodFile().Bytes(), GifStatus::kOk, GifStatus::kOk, 8},
      {"a GIF89a file without extension blocks", with([](Craft& c) { c.signature = "GIF89a"; }), GifStatus::kOk,
       GifStatus::kOk, 8},
      {"not GIF, still drawn", with([](Craft& c) { c.signature = "GIT87a"; }), GifStatus::kNotGif, GifStatus::kNotGif, 8},
      {"no global table, a local one", with([](Craft& c) { c.globalBits = 0, c.localBits = 2; }),
       GifStatus::kNoGlobalTable, GifStatus::kNoGlobalTable, 8},
      // The extension is read as the descriptor: width 0, then code size 0 and an empty block.
      {"a graphic control block before the image",
       with([&](Craft& c) { c.signature = "GIF89a", c.afterTable = graphicControl; }), GifStatus::kNoImageDescriptor,
       GifStatus::kDataEnded, 0},
      // The comment reads as a descriptor 27756 pixels wide: refused, but the missing
      // descriptor is what the status says.
      {"everything wrong in the headers",
       with([&](Craft& c) { c.signature = "BMP87a", c.globalBits = 0, c.afterTable = comment; }),
       GifStatus::kNoImageDescriptor, GifStatus::kNoImageDescriptor, 0},
      {"a file that ends inside its global table", GoodFile().Bytes().substr(0, 6 + 7 + 5), GifStatus::kStreamFailed,
       GifStatus::kStreamFailed, 0},
      {"image data that stops at an empty block after a row", with([](Craft& c) { c.data = Codes(2, {kClear2, 1, 1, 1, 1}); }),
       GifStatus::kOk, GifStatus::kDataEnded, 4},
      {"a file cut off after a row",
       with([](Craft& c) { c.data = Codes(2, {kClear2, 1, 1, 1, 1}, false), c.trailer = false; }), GifStatus::kOk,
       GifStatus::kStreamFailed, 4},
      {"minimum code size 1", with([](Craft& c) { c.data = Codes(1, {2, 1, 1, 1, 1, 1, 1, 1, 1, 3}); }), GifStatus::kOk,
       GifStatus::kBadCodeSize, 8},
      {"minimum code size 10", with([](Craft& c) { c.data = Codes(10, {1024, 1, 1, 1, 1, 1, 1, 1, 1, 1025}); }),
       GifStatus::kOk, GifStatus::kBadCodeSize, 8},
      {"minimum code size 12: nothing decoded", with([](Craft& c) { c.data = std::string("\x0C\x02\x00\x10\x00", 5); }),
       GifStatus::kOk, GifStatus::kBadCodeSize, 0},
      {"a clear code right before the end code", with([](Craft& c) { c.data = Codes(2, {kClear2, 1, 1, 1, 1, kClear2, kEnd2}); }),
       GifStatus::kOk, GifStatus::kBadCode, 4},
      {"a code beyond the dictionary right after a clear code reads as 0",
       with([](Craft& c) { c.data = Codes(2, {kClear2, 6, 1, 1, 1, 1, 1, 1, 1, kEnd2}); }), GifStatus::kOk, GifStatus::kOk, 7},
      // Read as the string being defined, "1 1": with the 1 before it, a full row of three.
      {"a code above the next free code",
       with([](Craft& c) { c.width = 3, c.height = 1, c.data = Codes(2, {kClear2, 1, 7, kEnd2}); }), GifStatus::kOk,
       GifStatus::kBadCode, 3},
      {"a full dictionary and no clear code",
       with([](Craft& c) { c.width = 100, c.height = 41, c.data = Codes(2, Ones(4100)); }), GifStatus::kOk,
       GifStatus::kDictionaryFull, 4100},
      {"801 pixels wide: fits the row buffer",
       with([](Craft& c) { c.width = 801, c.height = 1, c.data = Codes(2, Ones(801)); }), GifStatus::kOk, GifStatus::kOk,
       640},
      {"802 pixels wide: refused", with([](Craft& c) { c.width = 802, c.height = 1, c.data = Codes(2, Ones(802)); }),
       GifStatus::kTooWide, GifStatus::kTooWide, 0},
  };
  for (const Case& c : cases) {
    TestMachine m;
    m.StartGraphics();
    m.WriteFile("pic.gif", c.bytes);
    std::uint16_t strip = 0;
    auto picture = GifPicture::open(m.machine.files, m.machine.gfx, strip, "pic.gif", false, 0, 0, false);
    EXPECT_EQ(picture->status(), c.afterOpen) << c.what;
    picture->draw();
    EXPECT_EQ(picture->status(), c.afterDraw) << c.what;
    picture.reset();
    EXPECT_EQ(picture, nullptr);
    if (c.drawn >= 0) {
      EXPECT_EQ(Screen::kWidth * Screen::kHeight - m.CountOf(0), c.drawn) << c.what;
    }
  }
}

TEST(GifNames, APointlessNameGetsGifAndOnlyFilesOfTheCurrentDirectoryAreRead) {
  struct Case {
    const char* file;  // written into the current directory (and into "sub/")
    const char* name;  // as an article names it
    GifStatus status;
  } cases[] = {
      {"pic.gif", "PIC", GifStatus::kOk},
      {"PIC.GIF", "pic", GifStatus::kOk},
      {"kep.dat", "Kep.Dat", GifStatus::kOk},    // a point anywhere: the name is used as it is
      {"kep.dat", "kep", GifStatus::kStreamFailed},
      {"kep.gif", "kep.", GifStatus::kStreamFailed},
      {"pic.gif", "sub/pic", GifStatus::kStreamFailed},
      {"pic.gif", "sub\\pic.gif", GifStatus::kStreamFailed},
      {"pic.gif", "../pic.gif", GifStatus::kStreamFailed},
      {"pic.gif", "C:PIC.GIF", GifStatus::kStreamFailed},
  };
  for (const Case& c : cases) {
    TestReader r;
    r.t.StartGraphics();
    r.t.WriteFile(c.file, GoodFile().Bytes());
    std::filesystem::create_directory(r.t.dir / "sub");
    std::filesystem::copy_file(r.t.dir / c.file, r.t.dir / "sub" / c.file);
    EXPECT_EQ(ShowPicture(r.zv, c.name, false, 0, 0, false), c.status) << c.name;
    EXPECT_EQ(r.t.CountOf(1), c.status == GifStatus::kOk ? 8 : 0) << c.name;
  }
}

TEST_F(GifTest, AReadOnlyPictureDoesNotOpen) {
  // Pictures are opened for reading and writing, as the stream layer's open mode does.
  t.WriteFile("pic.gif", GoodFile().Bytes());
  ::chmod((t.dir / "pic.gif").c_str(), 0444);
  EXPECT_EQ(Show("pic"), GifStatus::kStreamFailed);
  EXPECT_EQ(t.CountOf(1), 0);
}

TEST_F(GifTest, GoesToTheCallersPlaceInTheViewportWhateverTheDescriptorSays) {
  Craft c;
  c.width = 18, c.height = 3, c.left = 100, c.top = 50;
  c.data = Codes(2, Ones(18 * 3));
  t.machine.gfx.setviewport(40, 30, 600, 400, true);
  EXPECT_EQ(ShowFile(c.Bytes(), false, 7, 9), GifStatus::kOk);
  EXPECT_EQ(t.BoxOf(1), (Box{47, 39, 64, 41}));
  EXPECT_EQ(t.CountOf(1), 18 * 3);
}

TEST_F(GifTest, InterlacedRowsGoToTheirPlacesAndEmptyPassesAreSkipped) {
  struct Case {
    int height;
    std::vector<int> order;  // the picture row of each row of the file
  } cases[] = {{1, {0}}, {2, {0, 1}}, {3, {0, 2, 1}}, {5, {0, 4, 2, 1, 3}}, {9, {0, 8, 4, 2, 6, 1, 3, 5, 7}}};
  for (const Case& c : cases) {
    TestReader r;
    r.t.StartGraphics();
    // Row k of the file is all colour k + 1.
    Image rows{3, c.height, {}};
    for (int k = 0; k < c.height; ++k) rows.pixels.insert(rows.pixels.end(), 3, static_cast<std::uint8_t>(k + 1));
    r.t.WriteFile("pic.gif", EncodeRowsInFileOrder(rows, {.colourBits = 4, .interlaced = true}));
    EXPECT_EQ(ShowPicture(r.zv, "pic", false, 0, 0, false), GifStatus::kOk);
    std::vector<int> expected(static_cast<std::size_t>(c.height) + 1, 0);  // and nothing below the picture
    for (int k = 0; k < c.height; ++k) expected[static_cast<std::size_t>(c.order[k])] = k + 1;
    std::vector<int> seen;
    for (int y = 0; y <= c.height; ++y) seen.push_back(r.t.machine.screen.pixel(0, y));
    EXPECT_EQ(seen, expected) << "height " << c.height;
  }
}

TEST_F(GifTest, ALiteralAbove255DrawsItsLow8BitsAloneAndInTheStringsMadeFromIt) {
  // Minimum code size 9: literals up to 511, clear code 512, end code 513; entry 514 is "300 511".
  Craft c;
  c.width = 6, c.height = 1, c.globalBits = 8;
  c.data = Codes(9, {512, 300, 511, 514, 256, 1, 513});
  EXPECT_EQ(ShowFile(c.Bytes()), GifStatus::kOk);
  const std::vector<int> row = Row(0, 0);
  EXPECT_EQ(std::vector(row.begin(), row.begin() + 7), (std::vector{44, 255, 44, 255, 0, 1, 0}));
}

// A 1x1 picture of colour 0 with a 256-entry global table.
std::string BackgroundFile() {
  Craft c;
  c.width = c.height = 1;
  c.globalBits = 8;
  c.data = Codes(8, {256, 0, 257});
  return c.Bytes();
}

TEST_F(GifTest, TheGlobalTableKeepsEntries14And15AndDrawsTheStripEntryByEntry) {
  const auto before = t.machine.screen.palette;
  EXPECT_EQ(ShowFile(BackgroundFile(), true), GifStatus::kOk);

  const auto table = MakeTable(8);
  const auto& palette = t.machine.screen.palette;
  for (int i = 0; i < 256; ++i) {
    const auto* rgb = &table[static_cast<std::size_t>(i) * 3];
    const Rgb6 fromFile{static_cast<std::uint8_t>(rgb[0] >> 2), static_cast<std::uint8_t>(rgb[1] >> 2),
                        static_cast<std::uint8_t>(rgb[2] >> 2)};
    EXPECT_EQ(palette[i], i == 14 || i == 15 ? before[i] : fromFile) << "entry " << i;
  }
  // Two columns an entry for 0-134 (x 220-489), one for 135-255 (x 490-610), 11 rows high.
  std::vector<int> strip;
  for (int i = 0; i < 135; ++i) strip.insert(strip.end(), 2, i);
  for (int i = 135; i < 256; ++i) strip.push_back(i);
  strip.resize(640 - 220, 0);
  for (const int y : {180, 185, 190}) EXPECT_EQ(Row(y, 220), strip) << "row " << y;
  for (const int y : {179, 191}) EXPECT_EQ(Row(y, 0), std::vector<int>(640, 0)) << "row " << y;
  EXPECT_EQ(zv.state.paletteStrip, 391);
  // Each of the 254 entries set waited for its own retrace.
  EXPECT_EQ(t.clock.Now() / Machine::kFrame, 254);

  // A second table continues the strip where the first ended, one column an entry.
  EXPECT_EQ(ShowFile(BackgroundFile(), true), GifStatus::kOk);
  std::vector<int> continued(strip.begin(), strip.begin() + (611 - 220));
  for (int i = 0; i < 640 - 611; ++i) continued.push_back(i);
  EXPECT_EQ(Row(185, 220), continued);
  EXPECT_EQ(zv.state.paletteStrip, 391 + 256);
}

TEST_F(GifTest, ASixteenEntryTableDrawsThirtyTwoColumnsAndLeavesItsLastColour) {
  Craft c = GoodFile();
  c.globalBits = 4;
  c.data = Codes(4, {16, 1, 1, 1, 1, 1, 1, 1, 1, 17});
  c.left = 300;  // the picture goes to (0, 0) all the same, away from the strip
  EXPECT_EQ(ShowFile(c.Bytes(), true), GifStatus::kOk);
  std::vector<int> strip;
  for (int i = 0; i < 16; ++i) strip.insert(strip.end(), 2, i);
  strip.resize(640 - 220, 0);
  EXPECT_EQ(Row(185, 220), strip);
  EXPECT_EQ(zv.state.paletteStrip, 32);
  EXPECT_EQ(t.machine.gfx.getcolor(), 15);
}

TEST_F(GifTest, ALocalTableSetsAllItsEntriesAndDrawsNoStrip) {
  const auto before = t.machine.screen.palette;
  Craft c;
  c.width = c.height = 1;
  c.globalBits = 4;
  c.localBits = 4;
  c.data = Codes(4, {16, 0, 17});
  EXPECT_EQ(ShowFile(c.Bytes(), true), GifStatus::kOk);
  const auto local = MakeTable(4, 1);
  for (int i = 0; i < 256; ++i) {
    const Rgb6 expected = i < 16 ? Rgb6{static_cast<std::uint8_t>(local[3 * i] >> 2),
                                        static_cast<std::uint8_t>(local[3 * i + 1] >> 2),
                                        static_cast<std::uint8_t>(local[3 * i + 2] >> 2)}
                                 : before[static_cast<std::size_t>(i)];
    EXPECT_EQ(t.machine.screen.palette[static_cast<std::size_t>(i)], expected) << "entry " << i;
  }
  EXPECT_EQ(t.CountOf(0), Screen::kWidth * Screen::kHeight);
  EXPECT_EQ(zv.state.paletteStrip, 0);
}

// A 1x1 interlaced picture of colour 1 followed by surplus data: the flat run's entries up
// to a full dictionary, then `repeats` times its longest string of 4091 pixels.
std::string TallSurplus(int repeats) {
  std::vector<int> codes{kClear2, 1};
  for (int code = 6; code < 4096; ++code) codes.push_back(code);
  codes.insert(codes.end(), static_cast<std::size_t>(repeats), 4095);
  codes.push_back(kEnd2);
  Craft c;
  c.width = c.height = 1;
  c.interlaced = true;
  c.data = Codes(2, codes);
  return c.Bytes();
}

TEST(GifSurplus, RowsBelowThePictureDrawWhileTheyCanReachTheScreenWhateverTheirNumber) {
  // Over a thousand million pixels of surplus: in the last pass's steps of two its rows run
  // far beyond what any position type of the screen holds.
  const std::string tall = TallSurplus(263'000);
  ASSERT_GT(tall.size(), 390'000u);
  struct Case {
    const char* what;
    int left, top, right, bottom;
    bool clip;
    int rows;  // rows of the viewport that can show the surplus: 0 and the odd ones below
  } cases[] = {
      {"the whole screen", 0, 0, 639, 479, true, 480},
      {"a clipping viewport stops it at its bottom", 10, 20, 100, 119, true, 100},
      {"without clipping it goes on to the screen's bottom", 10, 20, 100, 119, false, 460},
  };
  for (const Case& c : cases) {
    TestMachine t;
    t.StartGraphics();
    t.WriteFile("pic.gif", tall);
    t.machine.gfx.setviewport(c.left, c.top, c.right, c.bottom, c.clip);
    std::uint16_t strip = 0;
    auto picture = GifPicture::open(t.machine.files, t.machine.gfx, strip, "pic.gif", false, 0, 0, false);
    picture->draw();
    EXPECT_EQ(picture->status(), GifStatus::kDictionaryFull) << c.what;
    std::vector<int> column, expected;
    for (int y = 0; y < Screen::kHeight; ++y) {
      column.push_back(t.machine.screen.pixel(c.left, y));
      const int row = y - c.top;
      expected.push_back(row >= 0 && row < c.rows && (row == 0 || row % 2 == 1) ? 1 : 0);
    }
    EXPECT_EQ(column, expected) << c.what;
    EXPECT_EQ(t.CountOf(1), 1 + c.rows / 2) << c.what;
  }
}

// A square picture, all colour 1.
std::string Square(int side) {
  Craft c;
  c.width = c.height = side;
  c.data = Codes(2, Ones(side * side));
  return c.Bytes();
}

TEST(GifPace, EveryRowThatCanAppearIsChargedWholeToTheDrawingPace) {
  struct Case {
    const char* what;
    std::string bytes;
    int x, y;
    Micros frames;  // at one pixel a frame: the pixels charged
  } cases[] = {
      {"18x18 on the screen", Square(18), 0, 0, 18 * 18},
      // Clipped pixels are charged as putpixel charged them.
      {"20x20 mostly off the screen's corner", Square(20), 630, 470, 20 * 20},
      {"20x20 wholly below the screen", Square(20), 0, 600, 20 * 20},
      // Row 0, then the surplus rows 1, 3, ... 479; the rest of the data can never appear.
      {"surplus data beyond the screen's bottom", TallSurplus(1), 0, 0, 241},
  };
  for (const Case& c : cases) {
    TestMachine t;
    t.StartGraphics();
    t.machine.SetDrawSpeed(60);
    t.WriteFile("pic.gif", c.bytes);
    const Micros start = t.clock.Now();
    std::uint16_t strip = 0;
    auto picture = GifPicture::open(t.machine.files, t.machine.gfx, strip, "pic.gif", false, c.x, c.y, false);
    picture->draw();
    EXPECT_EQ((t.clock.Now() - start) / Machine::kFrame, c.frames) << c.what;
  }
}

TEST_F(GifTest, DarkeningComesFirstEvenWhenThereIsNoFile) {
  const auto before = t.machine.screen.palette;
  EXPECT_EQ(Show("nincs", false, 0, 0, true), GifStatus::kStreamFailed);
  for (int i = 0; i < 256; ++i) {
    const bool darkened = i == 8 || i == 9 || i == 10 || i == 12 || i == 15;
    EXPECT_EQ(t.machine.screen.palette[static_cast<std::size_t>(i)], darkened ? Rgb6{} : before[static_cast<std::size_t>(i)])
        << "entry " << i;
  }
  EXPECT_NE(before[8], Rgb6{});
  EXPECT_EQ(t.CountOf(0), Screen::kWidth * Screen::kHeight);
}

}  // namespace
}  // namespace zv::test
