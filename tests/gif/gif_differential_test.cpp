// Our decoder against giflib's on the same files: the pixels on the screen are exactly the ones
// giflib decodes, at the place asked for, and nothing else on the screen changes.

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "gif/gif_picture.h"
#include "gif_files.h"
#include "test_machine.h"

namespace zv::test {
namespace {

constexpr std::uint8_t kUntouched = 255;  // no test picture uses it

// Draws the file at (x, y) of the viewport on a screen filled with kUntouched; "" when the
// screen then shows exactly `image` there, as far as the viewport's clipping lets it, and
// nothing else, else where it first differs.
std::string DrawAndCompare(const std::string& bytes, const Image& image, int x, int y, GifStatus& status,
                           const ViewportSettings& view = {}) {
  TestMachine t;
  t.StartGraphics();
  t.machine.screen.pixels.fill(kUntouched);
  t.machine.gfx.setviewport(view.left, view.top, view.right, view.bottom, view.clip);
  t.WriteFile("pic.gif", bytes);
  std::uint16_t strip = 0;
  auto picture = GifPicture::open(t.machine.files, t.machine.gfx, strip, "pic.gif", false, x, y, false);
  picture->draw();
  // The status is taken after draw(), which can still find problems, and before reset() leaves the
  // pointer null.
  status = picture->status();
  picture.reset();

  // The whole screen is compared, not just the picture's rectangle, so a stray pixel anywhere is
  // found.
  for (int sy = 0; sy < Screen::kHeight; ++sy)
    for (int sx = 0; sx < Screen::kWidth; ++sx) {
      // Screen position back to picture position: with the viewport at (100, 100) and the picture
      // at (-50, -30), screen (100, 100) is picture pixel (50, 30).
      const int px = sx - view.left - x, py = sy - view.top - y;
      const bool inside = px >= 0 && py >= 0 && px < image.width && py < image.height;
      // The viewport's right and bottom edges belong to it. Without clipping just the screen's own
      // edges limit the picture, and the loops stay within those.
      const bool shown = !view.clip || (sx >= view.left && sx <= view.right && sy >= view.top && sy <= view.bottom);
      // image.at() checks no range, so it is reached just for positions inside the picture. As
      // ints the colours print as numbers in the message.
      const int want = inside && shown ? image.at(px, py) : kUntouched, got = t.machine.screen.pixel(sx, sy);
      if (got != want) {
        std::ostringstream out;
        out << "screen (" << sx << "," << sy << ") is " << got << ", giflib gives " << want;
        return out.str();
      }
    }
  return "";
}

TEST(GifDifferential, DecodesTheSamePixelsAsGiflib) {
  // x and y are the place asked for. left and top of the encoding go into the descriptor and play
  // no part in the comparison, so the case with 20,30 must still appear at (1, 1).
  struct Case {
    const char* what;
    int width, height;
    Pattern pattern;
    Encoding encoding;
    int x = 0, y = 0;
  } cases[] = {
      {"1x1, code size 2", 1, 1, Pattern::kFlat, {.colourBits = 1}, 5, 7},
      {"18 wide, 2 colours", 18, 5, Pattern::kStripes, {.colourBits = 1}, 100, 50},
      {"4 colours, interlaced", 37, 23, Pattern::kNoise, {.colourBits = 2, .interlaced = true}, 3, 2},
      {"8 colours, GIF89a", 61, 40, Pattern::kPhoto, {.colourBits = 3, .gif89 = true}, 600, 450},
      {"16 colours, global and local table", 64, 64, Pattern::kNoise, {.colourBits = 4, .localTable = true}, 10, 10},
      {"32 colours, local table only", 100, 30, Pattern::kStripes,
       {.colourBits = 5, .globalTable = false, .localTable = true}},
      {"64 colours, interlaced, descriptor at 20,30", 320, 200, Pattern::kPhoto,
       {.colourBits = 6, .interlaced = true, .left = 20, .top = 30}, 1, 1},
      {"128 colours", 333, 77, Pattern::kNoise, {.colourBits = 7}, 300, 400},
      {"640x480 photo", 640, 480, Pattern::kPhoto, {.colourBits = 8}},
      {"640x480 noise, interlaced: the dictionary fills and clears again", 640, 480, Pattern::kNoise,
       {.colourBits = 8, .interlaced = true}},
      {"640x480 in one colour: the longest strings", 640, 480, Pattern::kFlat, {.colourBits = 8}},
      {"5 wide in one colour: strings of many rows", 5, 470, Pattern::kFlat, {.colourBits = 2}, 9, 3},
      {"13 wide stripes, interlaced: strings across rows of different passes", 13, 300, Pattern::kStripes,
       {.colourBits = 3, .interlaced = true}, 2, 0},
      {"640x480, 2 colours", 640, 480, Pattern::kNoise, {.colourBits = 1}},
      {"801 wide, the widest row", 801, 3, Pattern::kPhoto, {.colourBits = 8}},
  };
  for (const Case& c : cases) {
    const Image image = MakeImage(c.width, c.height, c.encoding.colourBits, c.pattern);
    const std::string bytes = EncodeWithGiflib(image, c.encoding);
    const Image reference = DecodeWithGiflib(bytes);
    // The reference has to equal the source picture first; otherwise a later mismatch could come
    // from the encoding. A failure here ends the test, remaining cases included.
    ASSERT_EQ(reference.pixels, image.pixels) << c.what << ": giflib does not give back what it wrote";
    GifStatus status{};
    EXPECT_EQ(DrawAndCompare(bytes, reference, c.x, c.y, status), "") << c.what;
    // A missing global table is reported, yet the pixels must match all the same.
    EXPECT_EQ(status, c.encoding.globalTable ? GifStatus::kOk : GifStatus::kNoGlobalTable) << c.what;
  }
}

TEST(GifDifferential, RowsAreClippedToTheViewportAndTheScreenAsPixelsWere) {
  const Image image = MakeImage(320, 200, 8, Pattern::kPhoto);
  const std::string bytes = EncodeWithGiflib(image, {.colourBits = 8});
  // x and y count from the viewport's corner. At (10, 10) in a viewport at (600, 400) the picture
  // starts at (610, 410), which leaves 30 columns and 70 rows on the screen.
  struct Case {
    const char* what;
    ViewportSettings view;
    int x, y;
  } cases[] = {
      {"above and left of a clipping viewport", {100, 100, 300, 200, true}, -50, -30},
      {"above and left of a viewport without clipping", {100, 100, 300, 200, false}, -50, -30},
      {"wider and taller than a clipping viewport", {100, 100, 300, 200, true}, 20, 10},
      {"past the screen's right and bottom edges", {600, 400, 639, 479, false}, 10, 10},
      {"past the screen's left and top edges", {0, 0, 639, 479, true}, -310, -190},
      {"wholly to the right of the screen", {0, 0, 639, 479, false}, 700, 0},
  };
  for (const Case& c : cases) {
    GifStatus status{};
    EXPECT_EQ(DrawAndCompare(bytes, image, c.x, c.y, status, c.view), "") << c.what;
    EXPECT_EQ(status, GifStatus::kOk) << c.what;
  }
}

TEST(GifDifferential, StreamsGiflibsEncoderDoesNotWrite) {
  // Codes 6 and 7 of the first: "1 2" and "2 1", the dictionary a clear code would leave.
  Craft noClear;
  noClear.data = Codes(2, {1, 2, 6, 7, 3, 0, 5});
  // Code by code: 1, 2, then 1 2 for code 6, 2 1 for code 7, 3 and 0; 5 is the end code.
  const Image noClearImage{4, 2, {1, 2, 1, 2, 2, 1, 3, 0}};

  // 8-bit literals until the dictionary is full, on with 12-bit codes and no clear code: entry
  // 258 + k is literal k followed by literal k + 1, and entries stay as they were when full.
  std::mt19937 random(7);
  std::vector<int> codes{256};
  std::vector<std::uint8_t> pixels;
  // Entries 258 to 4095 need 3839 literals, since the first adds none, so 4000 fill the dictionary
  // with some to spare.
  for (int i = 0; i < 4000; ++i) {
    // The remainder stays within 0 to 254: never the clear code 256 or the end code 257, nor
    // kUntouched.
    codes.push_back(static_cast<int>(random() % 255));
    pixels.push_back(static_cast<std::uint8_t>(codes.back()));
  }
  // One early entry and the very last one. Entry 300 is k = 42, so it gives pixels 42 and 43
  // again.
  for (const int entry : {300, 4095}) {
    codes.push_back(entry);
    pixels.push_back(pixels[static_cast<std::size_t>(entry - 258)]);
    pixels.push_back(pixels[static_cast<std::size_t>(entry - 257)]);
  }
  // 4000 literals and two pairs make 4004 pixels; 96 more fill the 100x41 picture.
  while (pixels.size() < 4100) {
    codes.push_back(9);
    pixels.push_back(9);
  }
  codes.push_back(257);
  Craft deferred;
  deferred.width = 100, deferred.height = 41, deferred.globalBits = 8;
  deferred.data = Codes(8, codes);
  const Image deferredImage{100, 41, pixels};

  struct Case {
    const char* what;
    std::string bytes;
    Image image;
    GifStatus status;
  } cases[] = {{"no clear code in front", noClear.Bytes(), noClearImage, GifStatus::kOk},
               {"a full dictionary kept without a clear code", deferred.Bytes(), deferredImage,
                GifStatus::kDictionaryFull}};
  for (const Case& c : cases) {
    // giflib has to agree with the hand-made pixels too, so a mistake in the codes or the list
    // shows up apart from one in our decoder.
    EXPECT_EQ(DecodeWithGiflib(c.bytes).pixels, c.image.pixels) << c.what << ": giflib";
    GifStatus status{};
    EXPECT_EQ(DrawAndCompare(c.bytes, c.image, 0, 0, status), "") << c.what;
    EXPECT_EQ(status, c.status) << c.what;
  }
}

}  // namespace
}  // namespace zv::test
