#pragma once
// zvpack's look at an article as the viewer pages it: 20 lines a page, a line every 10 pixels,
// each picture hanging from the bottom of its marker's row. What a reader would see wrong there
// is a warning: a picture drawn over text or cut off by the window, a last page of a few lines,
// a heading at the foot of a page with its text on the next, a table broken across two pages.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "pack.h"

namespace zv::pack {

inline constexpr int kPageLines = 20;
inline constexpr int kLineHeight = 10;
inline constexpr int kArticleWindowHeight = 288;
// A last page of this many lines of text or fewer is a warning.
inline constexpr int kShortLastPage = 3;

// The characters of a CP437 line the article window shows: the markup bytes and the markers'
// arguments take no column.
std::string VisibleText(std::string_view line);

// `lines` are the article's CP437 lines as the store holds them, without its end line;
// `pictureHeights` the height of each picture of the issue, by its lower-case file name.
void CheckPages(const std::string& file, const std::vector<std::string>& lines,
                const std::map<std::string, int>& pictureHeights, std::vector<Diagnostic>& diags);

}  // namespace zv::pack
