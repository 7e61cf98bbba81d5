/*
 * Packs spoiled copies of the fixture issue and checks what the packer says and what it produces,
 * down to the bytes of the container. A test typically makes an IssueCopy, changes its files,
 * calls Pack and looks at the diagnostics and the optional result: an error leaves the result
 * empty, while a warning lets it through unless strict packing is asked for. Tiny and Tall build
 * small GIFs byte by byte for the picture checks. The last two tests pack the fixture and issue #1
 * unchanged, for the padding and the entry sizes.
 */
#include <gtest/gtest.h>
#include <xmp.h>

#include <fstream>

#include "pack.h"
#include "platform/video/bgi_driver.h"
#include "platform/video/stroke_font.h"
#include "test_machine.h"

namespace zv::pack {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;

// The stream is a temporary, so the file is flushed and closed when the statement ends, before a
// packer run can read it.
void Spit(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }

// A copy of the fixture issue that a test may spoil.
class IssueCopy {
 public:
  IssueCopy() {
    std::string pattern = (fs::temp_directory_path() / "zvpack-XXXXXX").string();
    // mkdtemp writes the unique name over the six X's in place, so it needs a writable string, and
    // it creates the directory too.
    dir = mkdtemp(pattern.data());
    // The target directory already exists, so the issue's contents land directly in it; the
    // recursive option brings the subdirectories along.
    fs::copy(ZV_FIXTURE_ISSUE, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  ~IssueCopy() { fs::remove_all(dir); }
  // Changes the first occurrence only. A text that is not found is a fatal failure, but that ends
  // this function alone: the calling test goes on with the file as it was.
  void Replace(const std::string& file, const std::string& from, const std::string& to) const {
    std::string text = ReadFile(dir / file);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    Spit(dir / file, text.replace(at, from.size(), to));
  }
  std::vector<Diagnostic> Pack(std::optional<Packed>* out = nullptr) const {
    std::vector<Diagnostic> diags;
    // The strict flag is left out, so a warning does not empty the result. A test that wants
    // strict packing calls PackIssue itself.
    auto packed = PackIssue({dir, ZV_GENERATED}, diags);
    if (out) *out = std::move(packed);
    return diags;
  }
  // Public because cases also remove files from it and write whole files into it.
  fs::path dir;
};

std::string AllText(const std::vector<Diagnostic>& diags) {
  std::string s;
  for (const auto& d : diags) s += d.Text() + "\n";
  return s;
}

// Each case breaks one thing and names the text that must report it. The sizes sit just past a
// limit where there is one: the GIF for fel.gif has 6 bytes of header, 900 of filler and 1 of
// trailer, 907 against a slot of 900, and taking one line out of 119 leaves 118.
TEST(Zvpack, RefusesAuthorErrorsWithFileAndLine) {
  struct Case {
    const char* what;
    std::function<void(IssueCopy&)> spoil;
    const char* expected;
  } cases[] = {
      {"title over 44 bytes", [](IssueCopy& c) { c.Replace("catalogue", "Cikk 2\n", std::string(45, 'x') + "\n"); },
       "catalogue:4: title is 45 bytes; the title field holds 44"},
      {"character outside CP437", [](IssueCopy& c) { c.Replace("articles/cikk2.txt", "Cikk", "Cikk \xE2\x82\xAC"); },
       "articles/cikk2.txt:1: character '\xE2\x82\xAC' (U+20AC) does not exist in code page 437"},
      {"unknown kind", [](IssueCopy& c) { c.Replace("catalogue", "C\tarticles/cikk2.txt", "X\tarticles/cikk2.txt"); },
       "catalogue:4: unknown kind 'X'"},
      {"picture slot 16", [](IssueCopy& c) { c.Replace("catalogue", "P\t15\t", "P\t16\t"); },
       "picture slot '16' is outside 1-15"},
      {"118 entries", [](IssueCopy& c) { c.Replace("catalogue", "C\tarticles/cikk2.txt\tCikk 2\n", ""); },
       "the catalogue has 118 entries; the menu needs exactly 119"},
      {"unknown picture", [](IssueCopy& c) { c.Replace("articles/cikk2.txt", "Cikk", "Cikk \xC2\xBBnincs.x"); },
       "articles/cikk2.txt:1: picture marker names 'nincs', a picture this issue does not carry"},
      {"missing article", [](IssueCopy& c) { fs::remove(c.dir / "articles/cikk3.txt"); },
       "catalogue:5: article file 'articles/cikk3.txt' is missing"},
      {"missing file", [](IssueCopy& c) { fs::remove(c.dir / "art/lakat.gif"); },
       "manifest:25: file 'art/lakat.gif' for lakat.gif is missing"},
      {"larger than its slot",
       [](IssueCopy& c) { Spit(c.dir / "art/fel.gif", "GIF87a" + std::string(900, 'x') + "\x3B"); },
       "manifest:15: fel.gif is 907 bytes, larger than its slot of 900"},
      {"not a GIF", [](IssueCopy& c) { Spit(c.dir / "art/fel.gif", "hello"); }, "is not a GIF file"},
      {"no settings", [](IssueCopy& c) { fs::remove(c.dir / "settings"); },
       "settings: missing: the issue's settings name the code word"},
      {"code word over 20 characters",
       [](IssueCopy& c) { c.Replace("settings", "code-word = pudlik", "code-word = " + std::string(21, 'x')); },
       "the code word has 21 characters; an answer holds 1 to 20"},
      {"salt not hexadecimal", [](IssueCopy& c) { c.Replace("settings", "code-word-salt = ", "code-word-salt = zz"); },
       "the salt is not 32 hexadecimal digits"},
      {"no code word", [](IssueCopy& c) { c.Replace("settings", "code-word = pudlik", ""); }, "settings: no code-word"},
      {"a credits row a column short", [](IssueCopy& c) { c.Replace("credits", "|                        \xE2\x96\x91", "|                       \xE2\x96\x91"); },
       "credits:10: the editor row is 62 columns; its place in the staff box holds exactly 63 between the bars"},
      {"a credits row without its bars", [](IssueCopy& c) { c.Replace("credits", "rights   = |", "rights   = "); },
       "credits:9: the rights row is written between two bars"},
      {"a release line over the help's width", [](IssueCopy& c) { c.Replace("credits", "augusztus 21.", "augusztus 21." + std::string(25, '!')); },
       "credits:14: the release line is 76 columns; the help page shows 1 to 75"},
      {"an unknown credit", [](IssueCopy& c) { c.Replace("credits", "roles    =", "rolls    ="); },
       "credits:11: unknown credit 'rolls'"},
      {"no credits", [](IssueCopy& c) { fs::remove(c.dir / "credits"); }, "credits: missing: the issue's credits"},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case, so that the faults do not add up.
    IssueCopy issue;
    c.spoil(issue);
    std::optional<Packed> packed;
    const auto text = AllText(issue.Pack(&packed));
    EXPECT_FALSE(packed) << c.what;
    // The text may stand anywhere in the output, so further diagnostics caused by the same fault
    // do not fail the case.
    EXPECT_NE(text.find(c.expected), std::string::npos) << c.what << ":\n" << text;
  }
}

// A 1x1 picture as the fixture's: a two-colour global table (black, white), the image
// descriptor, one black pixel and the trailer. `Tiny` takes its parts so a case can change one.
std::string Tiny(const std::string& screen = std::string("\x01\x00\x01\x00\x80\x00\x00", 7),
                 const std::string& table = std::string("\x00\x00\x00\xFF\xFF\xFF", 6), const std::string& between = "",
                 const std::string& image = std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00", 15)) {
  // With the default parts the image begins at offset 6 + 7 + 6 = 19, and the whole file is 19 +
  // 15 + 1 = 35 bytes.
  return "GIF87a" + screen + table + between + image + "\x3B";
}

TEST(Zvpack, RefusesPicturesTheDecoderCannotDrawSayingWhatToDo) {
  // The first case slips this block in between the colour table and the image: it drops Tiny's
  // 6-byte header, keeps the 13 bytes of screen and table, and goes on from offset 19.
  const std::string kGraphicControl("\x21\xF9\x04\x00\x00\x00\x00\x00", 8);
  struct Case {
    const char* what;
    std::string file;
    const char* expected;
  } cases[] = {
      {"a GIF89a with a graphic-control block", "GIF89a" + Tiny().substr(6, 13) + kGraphicControl + Tiny().substr(19),
       "an extension block"},
      {"802 pixels wide", Tiny(std::string("\x22\x03\x01\x00\x80\x00\x00", 7), std::string("\x00\x00\x00\xFF\xFF\xFF", 6), "",
                               std::string("\x2C\x00\x00\x00\x00\x22\x03\x01\x00\x00\x02\x02\x44\x01\x00", 15)),
       "it is 802 pixels wide and the decoder's row holds 801"},
      {"no global colour table", Tiny(std::string("\x01\x00\x01\x00\x00\x00\x00", 7), ""),
       "it has no global colour table"},
      {"code size 10", Tiny(std::string("\x01\x00\x01\x00\x80\x00\x00", 7), std::string("\x00\x00\x00\xFF\xFF\xFF", 6), "",
                            std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x0A\x02\x44\x01\x00", 15)),
       "its minimum code size is outside 2-9"},
      {"data ending before the end code", Tiny(std::string("\x01\x00\x01\x00\x80\x00\x00", 7), std::string("\x00\x00\x00\xFF\xFF\xFF", 6), "",
                                               std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x00", 12)),
       "the image data ends before its end code"},
  };
  for (const auto& c : cases) {
    IssueCopy issue;
    Spit(issue.dir / "art/fel.gif", c.file);
    std::optional<Packed> packed;
    const auto text = AllText(issue.Pack(&packed));
    EXPECT_FALSE(packed) << c.what;
    // Every case goes in as art/fel.gif, so the place and the opening words are the same for all;
    // only the reason after them differs.
    EXPECT_NE(text.find("manifest:15: art/fel.gif cannot be drawn by the magazine: "), std::string::npos) << c.what << ":\n" << text;
    EXPECT_NE(text.find(c.expected), std::string::npos) << c.what << ":\n" << text;
    EXPECT_NE(text.find("convert it with zvgif"), std::string::npos) << c.what << ":\n" << text;
  }
}

TEST(Zvpack, WarnsOfPicturesDrawnInOtherColoursThanTheirOwn) {
  IssueCopy issue;
  // Its one pixel is of entry 0, red in its own table, black in the background's.
  Spit(issue.dir / "art/fel.gif", Tiny(std::string("\x01\x00\x01\x00\x80\x00\x00", 7), std::string("\xFF\x00\x00\xFF\xFF\xFF", 6)));
  // Entry 1 differs as well, but no pixel is drawn with it.
  Spit(issue.dir / "art/le.gif", Tiny(std::string("\x01\x00\x01\x00\x80\x00\x00", 7), std::string("\x00\x00\x00\x00\xFF\x00", 6)));
  std::optional<Packed> packed;
  const auto diags = issue.Pack(&packed);
  ASSERT_TRUE(packed) << AllText(diags);
  // A second diagnostic would mean that le.gif was judged by its whole table and not by the
  // entries its pixels use.
  ASSERT_EQ(diags.size(), 1u) << AllText(diags);
  EXPECT_TRUE(diags[0].warning);
  EXPECT_EQ(diags[0].where, "manifest:15");
  EXPECT_NE(diags[0].message.find("fel.gif draws with 1 colour (0) that the main palette"), std::string::npos) << diags[0].message;
}

TEST(Zvpack, TheDirectoryCarriesTheCodeWordsHashAndNotTheWord) {
  IssueCopy issue;
  std::optional<Packed> packed;
  const auto diags = issue.Pack(&packed);
  ASSERT_TRUE(packed) << AllText(diags);
  EXPECT_TRUE(IsCodeWord(packed->codeWord, "pudlik"));
  // The comparison minds the case of the letters.
  EXPECT_FALSE(IsCodeWord(packed->codeWord, "Pudlik"));
  const std::string source = DirectorySource(*packed);
  EXPECT_NE(source.find("IssueCodeWord"), std::string::npos);
  EXPECT_EQ(source.find("pudlik"), std::string::npos);
  // The container is appended to the program file as it is, so the word must not be readable there
  // either.
  EXPECT_EQ(std::string(packed->container.begin(), packed->container.end()).find("pudlik"), std::string::npos);
}

TEST(Zvpack, TheDirectoryCarriesTheCreditsInCodePage437) {
  IssueCopy issue;
  const std::string shades = "\xE2\x96\x91\xE2\x96\x91\xE2\x96\x91\xE2\x96\x91\xE2\x96\x91";
  // The row must stay 63 columns wide. Both texts are 11 columns: the blank given up in front
  // makes room for the name's fourth character. The quote and the backslash are there to test the
  // escaping below.
  issue.Replace("credits", " " + shades + " Quv ", shades + " Q\"v\\ ");
  std::optional<Packed> packed;
  const auto diags = issue.Pack(&packed);
  ASSERT_TRUE(packed) << AllText(diags);
  // 23 + 5 + 1 + 4 + 1 + 5 + 24 = 63 columns. Each shade is three bytes in UTF-8 and one byte,
  // 0xB0, in the code page.
  EXPECT_EQ(CreditsOf(packed->credits).editor,
            std::string(23, ' ') + "\xB0\xB0\xB0\xB0\xB0 Q\"v\\ \xB0\xB0\xB0\xB0\xB0" + std::string(24, ' '));
  const std::string source = DirectorySource(*packed);
  // 0xB0 is 260 in octal, the quote 042 and the backslash 134. An octal escape ends after three
  // digits at most, so the character behind it is never drawn into it.
  EXPECT_NE(source.find(".editor = \"" + std::string(23, ' ') + "\\260\\260\\260\\260\\260 Q\\042v\\134 \\260"), std::string::npos)
      << source;
  EXPECT_NE(source.find("const Credits& IssueCredits()"), std::string::npos);
}

TEST(Zvpack, WarnsOfArticleLinesWiderThanTheWindow) {
  IssueCopy issue;
  // 72 visible columns pass with markup around them (74 bytes); 73 do not.
  issue.Replace("articles/cikk2.txt", "Cikk 2\n",
                "\xE2\x8C\xA0" + std::string(72, 'a') + "\xE2\x8C\xA1\n" + std::string(73, 'b') + "\n");
  std::optional<Packed> packed;
  const auto diags = issue.Pack(&packed);
  ASSERT_TRUE(packed) << AllText(diags);
  ASSERT_EQ(diags.size(), 1u) << AllText(diags);
  EXPECT_TRUE(diags[0].warning);
  EXPECT_EQ(diags[0].where, "articles/cikk2.txt:2");
}

// A picture one pixel wide and `height` high, every pixel black: each code of 3 bits is a
// clear code and a pixel, so the dictionary never grows.
std::string Tall(int height) {
  std::string data;
  unsigned bits = 0, count = 0;
  const auto put = [&](unsigned code) {
    // Codes are packed from the lowest bit up, and whole bytes leave as they fill. After 4, 0, 4
    // the bits are 4 + (4 << 6) = 0x104 and the count is 9: 0x04 goes out, and one bit, a 1, stays
    // for the next byte.
    bits |= code << count, count += 3;
    for (; count >= 8; count -= 8, bits >>= 8) data.push_back(static_cast<char>(bits & 0xFF));
  };
  // With a minimum code size of 2, code 4 clears the dictionary and 5 ends the data; 0 is the
  // black entry.
  for (int i = 0; i < height; ++i) put(4), put(0);
  put(5);
  // The last bits go out padded with zeros. For height 1 the codes 4, 0, 5 make 0x144, that is the
  // bytes 0x44 0x01, the same data as in Tiny.
  if (count) data.push_back(static_cast<char>(bits & 0xFF));
  const auto le = [](int v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; };
  // All the data goes into one sub-block, whose length is a single byte, so it must not pass 255
  // bytes. Height 90 takes 181 codes, 543 bits or 68 bytes; the largest height that fits is 339.
  return "GIF87a" + le(1) + le(height) + std::string("\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF", 9) + "\x2C" + le(0) + le(0) +
         le(1) + le(height) + std::string("\x00\x02", 2) + static_cast<char>(data.size()) + data + std::string("\x00\x3B", 2);
}

TEST(Zvpack, WarnsOfWhatTheReaderWouldSeeWrongOnThePages) {
  const auto lines = [](int n, const std::string& text = "sor") {
    std::string s;
    for (int i = 0; i < n; ++i) s += text + "\n";
    return s;
  };
  // The literal is split before "Alc" because a hex escape takes every hex digit that follows, and
  // A is one.
  const std::string heading = "\xE2\x8C\xA0" "Alc\xC3\xADm\xE2\x8C\xA1\n", marker = "\xC2\xBBlakat.\n";
  struct Case {
    const char* what;
    int height;  // of lakat.gif
    std::string article;
    const char* expected;  // the one warning, or none
  } cases[] = {
      // 25 pixels from the bottom of the marker's row reach the glyphs of the next 3 rows.
      {"a picture over text", 25, marker + lines(2, "") + lines(3),
       "articles/cikk2.txt:1: warning: the picture lakat.gif is 25 pixels high and is drawn over the 3 lines under its marker, "
       "but line 4 has text; leave 3 empty lines under it"},
      {"a picture with its empty lines", 25, marker + lines(3, "") + lines(3), nullptr},
      {"a picture whose empty lines run onto the next page", 25, lines(19) + marker + lines(5), nullptr},
      {"a picture reaching below the window", 90, lines(19, "") + marker,
       "articles/cikk2.txt:20: warning: the picture lakat.gif is 90 pixels high and its last 2 rows fall below the article window"},
      {"a last page of 3 lines", 1, lines(40) + lines(3), "articles/cikk2.txt:41: warning: the last page, page 3, holds only 3 lines of text"},
      {"a last page of blank lines", 1, lines(20) + lines(2, ""), "articles/cikk2.txt:21: warning: the last page, page 2, holds no text"},
      {"a last page of 4 lines", 1, lines(40) + lines(4), nullptr},
      {"a heading at the foot of a page", 1, lines(19) + heading + lines(10),
       "articles/cikk2.txt:20: warning: a heading on the last line of page 1, and its text begins on the next page"},
      {"a heading at the top of a page", 1, lines(20) + heading + lines(9), nullptr},
      {"a table split by the page", 1, lines(18) + lines(4, "Quv   1997   kodolo") + lines(8),
       "articles/cikk2.txt:19: warning: the table of lines 19-22 is split between pages 1 and 2 after line 20"},
      {"a table on one page", 1, lines(20) + lines(4, "Quv   1997   kodolo") + lines(8), nullptr},
      // Indentation and single blanks are no columns.
      {"indented prose across the page", 1, lines(18) + lines(4, "    egy ket harom") + lines(8), nullptr},
  };
  for (const auto& c : cases) {
    IssueCopy issue;
    Spit(issue.dir / "art/lakat.gif", Tall(c.height));
    // The whole article is replaced, so the line numbers in the expected texts count from the
    // start of the case's own text.
    Spit(issue.dir / "articles/cikk2.txt", c.article);
    std::optional<Packed> packed;
    const auto diags = issue.Pack(&packed);
    ASSERT_TRUE(packed) << c.what << ":\n" << AllText(diags);
    // No expected text means no diagnostics at all, from any of the checks.
    if (!c.expected) {
      EXPECT_TRUE(diags.empty()) << c.what << ":\n" << AllText(diags);
      continue;
    }
    ASSERT_EQ(diags.size(), 1u) << c.what << ":\n" << AllText(diags);
    // rfind from position 0 can match only at the start, so the expected text is a prefix and the
    // rest of the message is left open.
    EXPECT_EQ(diags[0].Text().rfind(c.expected, 0), 0u) << c.what << ":\n" << AllText(diags);
  }
}

TEST(Zvpack, StrictMakesEveryWarningAnError) {
  IssueCopy issue;
  issue.Replace("articles/cikk2.txt", "Cikk 2\n", std::string(73, 'b') + "\n");
  std::vector<Diagnostic> diags;
  EXPECT_TRUE(PackIssue({issue.dir, ZV_GENERATED}, diags));
  ASSERT_EQ(diags.size(), 1u);
  EXPECT_TRUE(diags[0].warning);
  // Cleared so that the count and the first element below belong to the strict run alone.
  diags.clear();
  EXPECT_FALSE(PackIssue({issue.dir, ZV_GENERATED, true}, diags));
  ASSERT_EQ(diags.size(), 1u);
  // As an error the line has no "warning: " between its place and its message.
  EXPECT_EQ(diags[0].Text(), "articles/cikk2.txt:1: line is 73 columns wide; the article window shows 72");
}

TEST(Zvpack, WritesTheCatalogueAndTheStoreTheReaderExpects) {
  IssueCopy issue;
  // Code page 437 has neither letter; the text expected below has 0x93 and 0x96 for them, which
  // are ô and û there.
  issue.Replace("articles/cikk1.txt", "Cikk 1", "ő és ű");
  std::optional<Packed> packed;
  const auto diags = issue.Pack(&packed);
  ASSERT_TRUE(packed) << AllText(diags);
  ASSERT_EQ(packed->directory[1].size, 7672);
  const std::string container(packed->container.begin(), packed->container.end());
  // Entries lie back to back, so the catalogue begins where entry 1 ends and the store 7672 bytes
  // later.
  const std::string catalogue = container.substr(packed->directory[0].size, 7672);
  const std::string store = container.substr(packed->directory[0].size + 7672, 354370);

  // Line 1: the section heading, slot 1; line 2: the first article with its text's length.
  const std::string first = "\xF4Rovat 1" + std::string(44 - 8, ' ') + std::string(11, ' ') + "\"P";
  // The heading is 8 bytes, so 36 blanks fill the title field to 44; 11 more put the quote at
  // offset 55 and the kind at 56.
  EXPECT_EQ(catalogue.substr(0, first.size()), first);
  const std::string text = "\x93 \x82s \x96\r\n\r\nA teszt kiadv\xA0ny sz\x94vege.\r\n$Cikkeleje\r\n";
  EXPECT_EQ(store.substr(0, text.size()), text);
  const auto line2 = catalogue.find("\r\n") + 2;
  EXPECT_EQ(catalogue.substr(line2 + 44 + 11, 2), "\"C");
  // The length begins at offset 44 + 11 + 2 = 57 of the line, right behind the quote and the kind,
  // and runs to the closing quote.
  const auto close = catalogue.find('"', line2 + 57);
  std::string number = catalogue.substr(line2 + 57, close - line2 - 57);
  number.erase(std::remove(number.begin(), number.end(), ' '), number.end());
  EXPECT_EQ(number, std::to_string(text.size())) << "padding blanks sit inside the number field";
  EXPECT_NE(catalogue.substr(catalogue.size() - 4).find('"'), std::string::npos) << "no line end after the last line";
  // 119 entries with a line end between each two give 118.
  EXPECT_EQ(std::count(catalogue.begin(), catalogue.end(), '\n'), 118);
}

TEST(Zvpack, PaddingLeavesEveryFileReadableByItsReader) {
  std::vector<Diagnostic> diags;
  const auto packed = PackIssue({ZV_FIXTURE_ISSUE, ZV_GENERATED}, diags);
  ASSERT_TRUE(packed);
  std::size_t at = 0;
  for (const auto& e : packed->directory) {
    // Each reader gets the entry at its full size, padding included.
    const std::span<const std::uint8_t> bytes(packed->container.data() + at, e.size);
    at += e.size;
    const std::string name = e.name;
    std::string error;
    if (name.ends_with(".chr")) {
      EXPECT_TRUE(StrokeFont::Parse(bytes, error)) << name << ": " << error;
    } else if (name.ends_with(".bgi")) {
      EXPECT_TRUE(BgiDriver::Parse(bytes, error)) << name << ": " << error;
    } else if (name.ends_with(".mod") || name.ends_with(".s3m")) {
      xmp_context ctx = xmp_create_context();
      // libxmp returns 0 when the module loads.
      EXPECT_EQ(xmp_load_module_from_memory(ctx, bytes.data(), static_cast<long>(bytes.size())), 0) << name;
      xmp_release_module(ctx);
      xmp_free_context(ctx);
    } else if (name.ends_with(".voc") || name.ends_with(".wav")) {
      // 0x80 is the middle of the unsigned 8-bit sample range; zeros would be a jump to the lowest
      // level.
      EXPECT_EQ(bytes.back(), 0x80) << name << ": padded with silence";
    } else if (name.ends_with(".gif")) {
      // The search starts behind the 6-byte header and the 7-byte screen descriptor. The first
      // 0x3B from there on is taken for the trailer, so the fixture's pictures must not hold that
      // byte any earlier.
      const auto trailer = std::find(bytes.begin() + 13, bytes.end(), 0x3B);
      EXPECT_TRUE(std::all_of(trailer + 1, bytes.end(), [](std::uint8_t b) { return b == 0; })) << name;
    } else if (name.ends_with(".txt") || name.ends_with(".diz")) {
      EXPECT_EQ(bytes.back(), ' ') << name;
    }
  }
}

TEST(Zvpack, IssueOneFillsTheTableOfEntrySizes) {
  std::vector<Diagnostic> diags;
  const auto packed = PackIssue({ZV_ISSUE, ZV_GENERATED}, diags);
  ASSERT_TRUE(packed) << AllText(diags);
  for (const auto& d : diags) ADD_FAILURE() << "issue #1 should pack without warnings: " << d.Text();
  // This is the sum of the 50 sizes below, so a changed size has to be matched here and in the
  // tests that count back from the end of the program file.
  EXPECT_EQ(packed->container.size(), 1212045u);
  const std::vector<std::int32_t> table = {
      30483, 7672, 354370, 32025, 4525,  2351,  898,   4686,  900,   896,   10399, 5458,   8694,
      12884, 899,  9848,   14242, 6485,  3636,  894,   898,   11277, 997,   12212, 5562,   5184,
      3795,  19610, 5269,  979,   3558,  11655, 42659, 8284,  39094, 2252,  64932, 146198, 125952,
      17554, 15714, 72804, 2103,  26975, 356,   1320,  10987, 17355, 16677, 7588};
  // A fatal check, since the loop below indexes both lists by the table's length.
  ASSERT_EQ(packed->directory.size(), table.size());
  for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(packed->directory[i].size, table[i]) << i + 1;
  // Index 36 is entry 37, the one of 64932 bytes; the name ties the sizes to the order of the
  // files.
  EXPECT_EQ(packed->directory[36].name, "zv#1-1.mod");
}

}  // namespace
}  // namespace zv::pack
