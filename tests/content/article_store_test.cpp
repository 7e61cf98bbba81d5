/*
 * Checks how LoadArticle finds the current item's text in the store and splits it into the line
 * buffer, which counts from 1. Loaded does the whole run in its constructor: it installs a program
 * file with the given store, fills the catalogue, selects an item and loads it, so a test only
 * reads lines() afterwards. A text starts at the sum of the numbers of the earlier items that are
 * not pictures and ends at the $Cikkeleje line.
 */
#include <gtest/gtest.h>

#include "content/article_store.h"
#include "content_fixture.h"

namespace zv::test {
namespace {

std::string Lines(int n, const std::string& line = "sor") {
  std::string text;
  for (int i = 0; i < n; ++i) text += line + "\r\n";
  return text;
}
const std::string kEnd = "$Cikkeleje\r\n";

// A catalogue of the given kinds and numbers (the rest 'P'), the store, and item `current` read.
struct Loaded {
  TestReader m;
  Loaded(const std::string& store, std::vector<std::pair<char, int>> items, int current) {
    m.InstallProgram("", store);
    // Pictures add nothing to that sum, so the unlisted items cannot move the text under test.
    for (int n = 1; n <= 119; ++n) m.zv.catalogue.kinds[n] = ItemKind::kPicture, m.zv.catalogue.numbers[n] = 1;
    for (std::size_t i = 0; i < items.size(); ++i) {
      m.zv.catalogue.kinds[i + 1] = static_cast<ItemKind>(items[i].first);
      m.zv.catalogue.numbers[i + 1] = static_cast<std::int16_t>(items[i].second);
    }
    m.zv.state.currentItem = static_cast<std::uint16_t>(current);
    m.zv.lines.lines[328] = "left over";
    LoadArticle(m.zv);
  }
  const LineBuffer& lines() const { return m.zv.lines; }
};

TEST(LoadArticle, SplitsTheTextIntoTheLineBuffer) {
  // A buffer line takes up to 76 bytes and the rest goes to the next: 80 bytes give 76 and 4. At
  // 75 and 76 bytes an empty second line is counted too, while 74 bytes still make one line.
  struct Case {
    const char* what;
    std::string text;
    int count;
    std::vector<std::string> first;  // the buffer's first lines
  } cases[] = {
      {"no lines", kEnd, 0, {""}},
      {"74 bytes", std::string(74, 'a') + "\r\n" + kEnd, 1, {std::string(74, 'a'), ""}},
      {"75 bytes", std::string(75, 'b') + "\r\n" + kEnd, 2, {std::string(75, 'b'), ""}},
      {"76 bytes", std::string(76, 'c') + "\r\n" + kEnd, 2, {std::string(76, 'c'), ""}},
      {"80 bytes", std::string(80, 'd') + "\r\n" + kEnd, 2, {std::string(76, 'd'), "dddd"}},
      {"CR without LF", "egy\rketto\r\n" + kEnd, 1, {"egyketto"}},
      {"327 lines", Lines(327) + kEnd, 327, {"sor"}},
  };
  for (const auto& c : cases) {
    Loaded l(c.text, {{'C', static_cast<int>(c.text.size())}}, 1);
    EXPECT_EQ(l.lines().count, c.count) << c.what;
    for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(l.lines().lines[i + 1], c.first[i]) << c.what;
    EXPECT_EQ(l.lines().lines[c.count + 1], "") << c.what << ": the terminator line is emptied";
    EXPECT_EQ(l.lines().lines[328], "") << c.what << ": the buffer starts empty";
  }
}

TEST(LoadArticle, KeepsAtMost327Lines) {
  const std::string text = Lines(330) + kEnd;
  Loaded l(text, {{'C', static_cast<int>(text.size())}}, 1);
  EXPECT_EQ(l.lines().count, 327);
  EXPECT_EQ(l.lines().lines[327], "sor");
  EXPECT_EQ(l.lines().lines[328], "");
}

TEST(LoadArticle, FindsItsTextFromTheLengthsBeforeIt) {
  // The first text is 18 bytes, 6 of text and 12 of marker line. A start of 16 falls on the
  // marker's CR LF and gives an empty first line, 21 cuts off "mas", and 6 lands on the marker
  // itself, so no line is read.
  const std::string a = "elso\r\n" + kEnd, b = "masodik\r\nsor\r\n" + kEnd;
  const int la = static_cast<int>(a.size());
  struct Case {
    const char* what;
    std::vector<std::pair<char, int>> items;
    int current;
    std::vector<std::string> first;
    int count;
  } cases[] = {
      {"straight", {{'C', la}, {'C', 0}}, 2, {"masodik", "sor"}, 2},
      {"pictures do not count", {{'C', la}, {'P', 7}, {'C', 0}}, 3, {"masodik", "sor"}, 2},
      {"restricted and R count", {{'B', 5}, {'R', la - 5}, {'C', 0}}, 3, {"masodik", "sor"}, 2},
      {"two too small", {{'C', la - 2}, {'C', 0}}, 2, {"", "masodik", "sor"}, 3},
      {"three too large", {{'C', la + 3}, {'C', 0}}, 2, {"odik", "sor"}, 2},
      {"12 too small", {{'C', la - 12}, {'C', 0}}, 2, {""}, 0},
  };
  for (const auto& c : cases) {
    Loaded l(a + b, c.items, c.current);
    EXPECT_EQ(l.lines().count, c.count) << c.what;
    for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(l.lines().lines[i + 1], c.first[i]) << c.what;
  }
}

TEST(LoadArticle, ReadingPastTheStoreIsTheRunTimeError) {
  TestReader m;
  m.InstallProgram("", "rovid");
  // The 49 items before number 50 put the start at 49 * 300 = 14700, far past the store's five
  // bytes.
  for (int n = 1; n <= 119; ++n) m.zv.catalogue.kinds[n] = ItemKind::kArticle, m.zv.catalogue.numbers[n] = 300;
  m.zv.state.currentItem = 50;
  EXPECT_EQ(RunGuarded(m.zv, [&] {
              LoadArticle(m.zv);
              return 0;
            }),
            100);
}

}  // namespace
}  // namespace zv::test
