/*
 * Reads issue #1's catalogue, converts its articles one by one, and holds the results to fixed
 * counts and sizes. Both tests gather diagnostics in a vector and turn each one into a failure, so
 * a warning fails them just as an error does.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "pack.h"

namespace zv::pack {
namespace {

// Issue #1's table of contents and texts as the builder reads them.
TEST(IssueOneTexts, CatalogueHasTheMagazinesShape) {
  std::vector<Diagnostic> diags;
  const auto items = ReadCatalogue(ZV_ISSUE, diags);
  for (const auto& d : diags) ADD_FAILURE() << d.Text();
  ASSERT_EQ(items.size(), 119u);
  std::array<int, 256> kinds{};
  std::multiset<int> slots;
  for (const auto& item : items) {
    ++kinds[static_cast<unsigned char>(item.kind)];
    if (item.kind != 'P') continue;
    slots.insert(item.slot);
    EXPECT_EQ(static_cast<unsigned char>(item.title[0]), 0xF4) << "catalogue:" << item.line << ": a heading";
  }
  EXPECT_EQ(kinds['P'], 15);
  EXPECT_EQ(kinds['C'], 98);
  EXPECT_EQ(kinds['B'], 6);
  // The 15 headings counted above and one hit for each slot from 1 to 15 together leave no room
  // for a duplicate or a slot out of range.
  for (int slot = 1; slot <= 15; ++slot) EXPECT_EQ(slots.count(slot), 1u) << "picture slot " << slot;
}

TEST(IssueOneTexts, EveryTextEndsWithItsTerminatorAndFitsTheLineBuffer) {
  std::vector<Diagnostic> diags;
  const auto items = ReadCatalogue(ZV_ISSUE, diags);
  std::vector<std::string> pictures;
  for (const auto& e : ReadManifest(std::string(ZV_ISSUE) + "/manifest", diags))
    if (e.name.ends_with(".gif")) pictures.push_back(e.name);
  std::size_t total = 0;
  for (const auto& item : items) {
    if (item.kind == 'P') continue;
    const auto text = ConvertArticle(ZV_ISSUE, item.article, pictures, diags);
    ASSERT_TRUE(text) << item.article;
    EXPECT_TRUE(text->ends_with("\r\n$Cikkeleje\r\n")) << item.article;
    // The reader keeps 327 lines; a line of up to 74 bytes is one buffer line.
    EXPECT_LE(std::count(text->begin(), text->end(), '\n'), 328) << item.article;
    total += text->size();
  }
  for (const auto& d : diags) ADD_FAILURE() << d.Text();
  EXPECT_GE(total, 150'000u);
  // The upper bound is the size of the article store's entry, so the converted texts together must
  // fit into it.
  EXPECT_LE(total, 354'370u);
}

}  // namespace
}  // namespace zv::pack
