// The pictures of issue #1 as the program meets them: every file decodes with the magazine's
// own decoder to the size its place needs and in the colours it may use, fits its slot of the
// container, and is exactly what the generator draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "generate.h"
#include "gif/gif_picture.h"
#include "gif_file.h"
#include "palette.h"
#include "platform/video/bgi_driver.h"
#include "platform/video/stroke_font.h"
#include "test_machine.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

const fs::path kIssue = ZV_ISSUE_DIR;
const fs::path kArt = kIssue / "art";
const fs::path kFonts = ZV_FONTS_DIR;

// Which palette entries a picture may draw with.
enum class Colours {
  kMainPalette,  // any entry of its table, which is the main palette's beginning
  kChrome,       // the EGA colours and the greys, entries 0-31
  kLogo,         // the intro's logo: 0 ground, 12 the outline, 10 the caption
  kTitle,        // the intro's title: 0 ground, 15 the letters, 8 their shadow
};

struct Expected {
  const char* file;
  int width, height;
  std::size_t slot;
  Colours colours;
};

void PrintTo(const Expected& e, std::ostream* os) { *os << e.file; }

constexpr int kWindowWidth = 602, kWindowHeight = 358;  // the main window, (19,104)-(620,461)

constexpr Expected kPictures[] = {
    {"zv_alap6.gif", 640, 480, 30483, Colours::kMainPalette},
    {"a_mult.gif", kWindowWidth, kWindowHeight, 32025, Colours::kMainPalette},
    {"verskot.gif", kWindowWidth, kWindowHeight, 4525, Colours::kMainPalette},
    {"quv.gif", 64, 48, 2351, Colours::kMainPalette},
    {"balra.gif", 18, 18, 898, Colours::kChrome},
    {"danger.gif", 625, 153, 4686, Colours::kTitle},
    {"fel.gif", 18, 18, 900, Colours::kChrome},
    {"fel_ins.gif", 18, 18, 896, Colours::kChrome},
    {"hirdet.gif", kWindowWidth, kWindowHeight, 10399, Colours::kMainPalette},
    {"homokora.gif", kWindowWidth, kWindowHeight, 5458, Colours::kMainPalette},
    {"inpho.gif", kWindowWidth, kWindowHeight, 8694, Colours::kMainPalette},
    {"jatek.gif", kWindowWidth, kWindowHeight, 12884, Colours::kMainPalette},
    {"jobbra.gif", 18, 18, 899, Colours::kChrome},
    {"joestet.gif", kWindowWidth, kWindowHeight, 9848, Colours::kMainPalette},
    {"blorvik.gif", 200, 80, 14242, Colours::kMainPalette},
    {"blorvik2.gif", 640, 480, 6485, Colours::kLogo},
    {"lakat.gif", 48, 56, 3636, Colours::kMainPalette},
    {"le.gif", 18, 18, 894, Colours::kChrome},
    {"le_ins.gif", 18, 18, 898, Colours::kChrome},
    {"lista.gif", 240, 90, 11277, Colours::kMainPalette},
    {"ment.gif", 46, 18, 997, Colours::kChrome},
    {"mr_x.gif", kWindowWidth, kWindowHeight, 12212, Colours::kMainPalette},
    {"olvasok.gif", kWindowWidth, kWindowHeight, 5562, Colours::kMainPalette},
    {"opti.gif", kWindowWidth, kWindowHeight, 5184, Colours::kMainPalette},
    {"gubor.gif", 80, 60, 3795, Colours::kMainPalette},
    {"porsica.gif", kWindowWidth, kWindowHeight, 19610, Colours::kMainPalette},
    {"pelko.gif", 96, 64, 5269, Colours::kMainPalette},
    {"szin.gif", 46, 18, 979, Colours::kChrome},
    {"rux.gif", 64, 64, 3558, Colours::kMainPalette},
    {"tp-hiba.gif", kWindowWidth, kWindowHeight, 11655, Colours::kMainPalette},
    {"ubul.gif", kWindowWidth, kWindowHeight, 42659, Colours::kMainPalette},
    {"villam.gif", kWindowWidth, kWindowHeight, 8284, Colours::kMainPalette},
    {"war_had.gif", kWindowWidth, kWindowHeight, 39094, Colours::kMainPalette},
    {"mirel.gif", 56, 48, 2252, Colours::kMainPalette},
};

// A picture as the magazine's decoder draws it at the top left of the screen.
struct Decoded {
  GifStatus status = GifStatus::kOk;
  int width = 0, height = 0;
  std::vector<std::uint8_t> table;  // (red, green, blue) per entry, 8 bits each
  std::vector<std::uint8_t> pixels;
  std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  std::set<int> colours() const { return {pixels.begin(), pixels.end()}; }
};

Decoded Decode(const std::string& file) {
  TestMachine t;
  fs::copy_file(kArt / file, t.dir / file);
  std::uint16_t strip = 0;
  auto picture = GifPicture::open(t.machine.files, t.machine.gfx, strip, file, false, 0, 0, false);
  picture->draw();
  Decoded d{picture->status(), picture->width(), picture->height(), {}, {}};
  const auto table = picture->colourTable();
  d.table.assign(table.begin(), table.end());
  picture.reset();
  for (int y = 0; y < std::min(d.height, Screen::kHeight); ++y)
    for (int x = 0; x < std::min(d.width, Screen::kWidth); ++x) d.pixels.push_back(t.machine.screen.pixel(x, y));
  return d;
}

const Decoded& Background() {
  static const Decoded d = Decode("zv_alap6.gif");
  return d;
}

class IssuePicture : public ::testing::TestWithParam<Expected> {};

TEST_P(IssuePicture, DecodesInTheMagazinesDecoderToTheSizeOfItsPlace) {
  const Decoded d = Decode(GetParam().file);
  EXPECT_EQ(d.status, GifStatus::kOk) << GifStatusText(d.status);
  EXPECT_EQ(d.width, GetParam().width);
  EXPECT_EQ(d.height, GetParam().height);
}

TEST_P(IssuePicture, IsAPlainGif87aWithinItsSlot) {
  const auto bytes = ReadFile<std::vector<std::uint8_t>>(kArt / GetParam().file);
  ASSERT_GE(bytes.size(), 13u);
  EXPECT_LE(bytes.size(), GetParam().slot);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF87a");
  ASSERT_TRUE(bytes[10] & 0x80) << "a global colour table";
  const std::size_t descriptor = 13 + 3 * (std::size_t{2} << (bytes[10] & 7));
  ASSERT_LT(descriptor, bytes.size());
  EXPECT_EQ(bytes[descriptor], 0x2C) << "the image descriptor follows the table, no extension block before it";
  EXPECT_EQ(bytes.back(), 0x3B) << "one image and the trailer";
}

TEST_P(IssuePicture, DrawsOnlyWithTheColoursItIsMeantToUse) {
  const Decoded d = Decode(GetParam().file);
  const std::set<int> used = d.colours();
  switch (GetParam().colours) {
    case Colours::kLogo: EXPECT_EQ(used, (std::set<int>{0, 10, 12})); break;
    case Colours::kTitle: EXPECT_EQ(used, (std::set<int>{0, 8, 15})); break;
    case Colours::kChrome: EXPECT_LT(*used.rbegin(), 32); break;
    case Colours::kMainPalette: EXPECT_LT(*used.rbegin(), static_cast<int>(d.table.size() / 3)); break;
  }
}

TEST_P(IssuePicture, CarriesTheBeginningOfTheMainPaletteAsItsTable) {
  // The program draws every picture with the background's palette; viewers that use the
  // file's own table show the same colours.
  const Decoded d = Decode(GetParam().file);
  ASSERT_LE(d.table.size(), Background().table.size());
  EXPECT_TRUE(std::equal(d.table.begin(), d.table.end(), Background().table.begin()));
}

INSTANTIATE_TEST_SUITE_P(Issue1, IssuePicture, ::testing::ValuesIn(kPictures),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           name = name.substr(0, name.find('.'));
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

TEST(IssueArt, IsExactlyWhatTheGeneratorDraws) {
  const auto art = art::MakeAll(kFonts);
  std::set<std::string> made, committed;
  for (const auto& a : art) {
    made.insert(a.picture->file);
    EXPECT_TRUE(a.file == ReadFile<std::vector<std::uint8_t>>(kArt / a.picture->file))
        << a.picture->file << " differs from its drawing: run artgen --fonts <build>/fonts --out issue/art";
  }
  for (const auto& entry : fs::directory_iterator(kArt))
    if (entry.path().extension() == ".gif") committed.insert(entry.path().filename().string());
  EXPECT_EQ(made, committed);
  EXPECT_EQ(made.size(), std::size(kPictures));
}

TEST(IssueArt, HasEveryPictureTheArticlesPlaceAtTheSizeTheyLeaveRoomFor) {
  std::ifstream sizes(kIssue / "inline-pictures");
  std::string line;
  int listed = 0;
  while (std::getline(sizes, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream row(line);
    std::string name;
    int width = 0, height = 0;
    row >> name >> width >> height;
    const Decoded d = Decode(name + ".gif");
    EXPECT_EQ(d.status, GifStatus::kOk) << name;
    EXPECT_EQ(d.width, width) << name;
    EXPECT_EQ(d.height, height) << name;
    ++listed;
  }
  EXPECT_EQ(listed, 8);
  // And every picture marker (» name .) of an article names one of the files.
  for (const auto& entry : fs::directory_iterator(kIssue / "articles")) {
    const std::string text = ReadFile(entry.path());
    for (std::size_t at = text.find("»"); at != std::string::npos; at = text.find("»", at + 1)) {
      const std::size_t from = at + std::string("»").size(), point = text.find('.', from);
      ASSERT_NE(point, std::string::npos) << entry.path();
      EXPECT_TRUE(fs::exists(kArt / (text.substr(from, point - from) + ".gif"))) << entry.path();
    }
  }
}

// Relative luminance of a 6-bit palette entry, and the contrast of two of them.
double Luminance(const std::vector<std::uint8_t>& table, int entry) {
  double l = 0;
  const double weights[3] = {0.2126, 0.7152, 0.0722};
  for (int k = 0; k < 3; ++k) {
    const double c = (table[3 * entry + k] >> 2) / 63.0;
    l += weights[k] * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
  }
  return l;
}

double Contrast(const std::vector<std::uint8_t>& table, int a, int b) {
  const double la = Luminance(table, a), lb = Luminance(table, b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(MainPalette, TheProgramsColoursReadOnTheMainWindowsGround) {
  const Decoded& bg = Background();
  ASSERT_EQ(bg.table.size(), 768u);
  // The ground is entry 0, the colour the program clears and wipes the window to.
  std::set<int> ground;
  for (int y = 104; y <= 461; ++y)
    for (int x = 19; x <= 620; ++x) ground.insert(bg.at(x, y));
  EXPECT_EQ(ground, std::set<int>{0});
  EXPECT_EQ(Luminance(bg.table, 0), 0.0);
  struct Role {
    int entry;
    double least;  // contrast with the ground
  } roles[] = {
      {254, 7.0}, {246, 4.5}, {109, 4.5}, {46, 7.0}, {17, 4.5}, {239, 4.5}, {251, 4.5}, {88, 3.0},  // their own uses
      {253, 3.0}, {255, 3.0}, {245, 3.0}, {247, 3.0}, {108, 3.0}, {110, 3.0},                       // one 'c' or 'l' away
  };
  for (const Role& r : roles) EXPECT_GE(Contrast(bg.table, r.entry, 0), r.least) << "entry " << r.entry;
  EXPECT_GE(Contrast(bg.table, 46, 109), 1.5) << "the selected title stands out from its copy";
  EXPECT_GE(Contrast(bg.table, 15, 88), 3.0) << "the bars' white figures";
}

TEST(MainPalette, KeepsTheLoadingScreensYellowAndWhite) {
  // The decoder leaves entries 14 and 15 as the loading screen set them; the table says the same.
  std::vector<int> sixBits;
  for (int i = 42; i < 48; ++i) sixBits.push_back(Background().table[i] >> 2);
  EXPECT_EQ(sixBits, (std::vector<int>{63, 63, 21, 63, 63, 63}));
}

TEST(Background, LeavesThePlacesTheProgramDrawsInBlack) {
  const Decoded& bg = Background();
  struct Place {
    const char* what;
    int x1, y1, x2, y2;
  } places[] = {
      {"item number, page counter and clock", 86, 464, 194, 477},
      {"title field", 210, 464, 550, 477},
      {"volume bar", 2, 384, 15, 448},
      {"amplification bar", 623, 384, 637, 448},
  };
  for (const Place& p : places)
    for (int y = p.y1; y <= p.y2; ++y)
      for (int x = p.x1; x <= p.x2; ++x) {
        ASSERT_EQ(bg.at(x, y), 0) << p.what << " at " << x << "," << y;
      }
}

TEST(Background, ButtonPicturesFitTheButtonsAtRest) {
  const Decoded& bg = Background();
  // Each picture keeps the rim of the button or icon it covers and shows something else inside.
  struct Cover {
    const char* file;
    int x, y;
  } covers[] = {{"balra.gif", 0, 462}, {"fel.gif", 0, 462},    {"fel_ins.gif", 0, 462},
                {"jobbra.gif", 621, 462}, {"szin.gif", 29, 462}, {"ment.gif", 564, 462}};
  for (const Cover& c : covers) {
    const Decoded d = Decode(c.file);
    int inside = 0;
    for (int y = 0; y < d.height; ++y)
      for (int x = 0; x < d.width; ++x) {
        const bool rim = x == 0 || y == 0 || x == d.width - 1 || y == d.height - 1;
        if (rim) {
          EXPECT_EQ(d.at(x, y), bg.at(c.x + x, c.y + y)) << c.file << " rim at " << x << "," << y;
        }
        inside += !rim && d.at(x, y) != bg.at(c.x + x, c.y + y);
      }
    EXPECT_GT(inside, 20) << c.file;
  }
  // The down button stands one pixel right of the page button; its last column is the
  // screen's, which the viewer does not restore when it closes.
  for (const char* file : {"le.gif", "le_ins.gif"}) {
    const Decoded d = Decode(file);
    for (int y = 0; y < d.height; ++y) EXPECT_EQ(d.at(17, y), bg.at(639, 462 + y)) << file << " row " << y;
  }
}

TEST(Background, TheDownButtonAtRestIsTheUpButtonTurnedOver) {
  // Inside the bevel, the engraved arrow (dark grey) and its light lip (near white) of le.gif
  // are those of fel.gif mirrored top to bottom: the lip runs along the triangle's base and
  // never up one of its slopes.
  const Decoded up = Decode("fel.gif"), down = Decode("le.gif");
  const std::uint8_t ink = art::ramp::kGrey[3], lip = art::ramp::kGrey[14];
  auto kind = [&](const Decoded& d, int x, int y) { return d.at(x, y) == ink ? 'i' : d.at(x, y) == lip ? 'l' : '.'; };
  int lipPixels = 0;
  for (int y = 3; y <= 14; ++y)
    for (int x = 3; x <= 15; ++x) {
      EXPECT_EQ(kind(down, x, 17 - y), kind(up, x, y)) << "le.gif at " << x << "," << 17 - y;
      lipPixels += kind(up, x, y) == 'l';
    }
  EXPECT_GT(lipPixels, 8);
}

TEST(BuildFiles, FontsAndDriverFitTheirSlots) {
  struct File {
    fs::path path;
    std::size_t slot;
  } files[] = {{kFonts / "scri.chr", 10987}, {kFonts / "tscr.chr", 17355}, {kFonts / "trip.chr", 16677},
               {fs::path(ZV_RESOURCE_DIR) / "svga256.bgi", 7588}};
  for (const File& f : files) {
    const auto bytes = ReadFile<std::vector<std::uint8_t>>(f.path);
    EXPECT_LE(bytes.size(), f.slot) << f.path;
    std::string error;
    const bool parses = f.path.extension() == ".bgi" ? BgiDriver::Parse(bytes, error).has_value()
                                                     : StrokeFont::Parse(bytes, error).has_value();
    EXPECT_TRUE(parses) << f.path << ": " << error;
  }
}

TEST(Generator, RefusesAPictureThatOutgrowsItsSlotOrItsTable) {
  art::Canvas canvas(kFonts);
  const art::Picture tooBig{"crowded.gif", 64, 64, 100, 8, [](art::Canvas& c) {
                                  for (int y = 0; y < 64; ++y)
                                    for (int x = 0; x < 64; ++x) c.Dot(x, y, static_cast<std::uint8_t>(x * 7 + y * 13));
                                }};
  try {
    art::Make(tooBig, canvas);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("crowded.gif"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("slot of 100"), std::string::npos) << e.what();
  }
  art::Image img(2, 1);
  img.set(1, 0, 40);
  EXPECT_THROW(art::EncodeGif(img, art::MainPalette(), 5), std::runtime_error);
}

}  // namespace
}  // namespace zv::test
