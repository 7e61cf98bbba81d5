/*
 * Warns of what a reader would see wrong in an article split into lines. CheckPages runs four
 * checks, each over the whole article; they work out pages from a line's index, twenty lines to a
 * page. All four rely on VisibleText, which drops the markup, to tell blank lines from text or to
 * find columns. Their warnings gather in one list, sorted by line before it joins the caller's.
 */
#include "page_check.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "content/markup.h"

namespace zv::pack {
namespace {

// A line of markup alone is blank, so a row holding just a picture marker is no text.
bool IsBlank(std::string_view line) {
  const std::string v = VisibleText(line);
  return v.find_first_not_of(' ') == std::string::npos;
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string LineNumber(std::size_t index) { return std::to_string(index + 1); }
std::string PageNumber(std::size_t index) { return std::to_string(index / kPageLines + 1); }

// The pictures a line places, by their lower-case file names.
std::vector<std::string> PicturesOn(std::string_view line) {
  std::vector<std::string> names;
  std::string name;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (static_cast<std::uint8_t>(line[i]) != markup::kPicture) continue;
    // The loop's ++i follows, so one step back resumes exactly where ReadArgument stopped;
    // otherwise a marker standing right there would be missed.
    i = markup::ReadArgument(line, i + 1, line.size(), name) - 1;
    names.push_back(Lower(name) + ".gif");
  }
  return names;
}

// Row r's text stands on y 10r + 10 with its glyphs from 7 pixels above; a picture placed on
// it is drawn from y 10r + 10 down, over every later row of the page whose glyphs it reaches.
void CheckPictures(const std::string& file, const std::vector<std::string>& lines,
                   const std::map<std::string, int>& heights, std::vector<Diagnostic>& diags) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (const std::string& name : PicturesOn(lines[i])) {
      const auto found = heights.find(name);
      if (found == heights.end()) continue;  // refused elsewhere
      const int h = found->second, row = static_cast<int>(i) % kPageLines;
      const int top = kLineHeight * row + kLineHeight, bottom = top + h - 1;
      const std::string where = file + ":" + LineNumber(i);
      // Row n's glyphs start at y 10n + 3. On row 0 a picture 30 high spans y 10 to 39 and (39 -
      // 3) / 10 - 0 gives 3: row 3 starts at 33, row 4 only at 43.
      const int reach = (bottom - (kLineHeight - 7)) / kLineHeight - row;  // rows under it that it reaches
      // Lines of the next page are never under the picture, so the search stops at the page's end.
      for (int k = 1; k <= reach && row + k < kPageLines && i + k < lines.size(); ++k) {
        if (IsBlank(lines[i + k])) continue;
        diags.push_back({where, "the picture " + name + " is " + std::to_string(h) + " pixels high and is drawn over the " +
                                    std::to_string(reach) + " lines under its marker, but line " + LineNumber(i + k) +
                                    " has text; leave " + std::to_string(reach) + " empty lines under it",
                         true});
        break;
      }
      // The window's last pixel row is 287: on row 0 a picture 278 high just fits, and one 279
      // high loses a row.
      if (bottom >= kArticleWindowHeight)
        diags.push_back({where, "the picture " + name + " is " + std::to_string(h) + " pixels high and its last " +
                                    std::to_string(bottom - kArticleWindowHeight + 1) +
                                    " rows fall below the article window, which cuts them off; place it higher on the page",
                         true});
    }
  }
}

void CheckLastPage(const std::string& file, const std::vector<std::string>& lines, std::vector<Diagnostic>& diags) {
  if (lines.size() <= static_cast<std::size_t>(kPageLines)) return;
  // The - 1 keeps a full last page from counting as an empty one after it: 40 lines give 20, 41
  // give 40.
  const std::size_t first = (lines.size() - 1) / kPageLines * kPageLines;
  const auto text = std::count_if(lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end(),
                                  [](const std::string& l) { return !IsBlank(l); });
  if (text > kShortLastPage) return;
  diags.push_back({file + ":" + LineNumber(first),
                   "the last page, page " + PageNumber(first) + ", holds " +
                       (text == 0 ? std::string("no text") : "only " + std::to_string(text) + " line" + (text == 1 ? "" : "s") + " of text") +
                       "; join it to the page before or fill it",
                   true});
}

// The line must have kBase after its leading kHighlight; a highlight still open at the line's end
// makes no heading.
bool IsHeading(std::string_view line) {
  const std::size_t first = line.find_first_not_of(' ');
  return first != std::string_view::npos && static_cast<std::uint8_t>(line[first]) == markup::kHighlight &&
         line.find(static_cast<char>(markup::kBase), first) != std::string_view::npos;
}

void CheckHeadings(const std::string& file, const std::vector<std::string>& lines, std::vector<Diagnostic>& diags) {
  for (std::size_t i = kPageLines - 1; i < lines.size(); i += kPageLines) {
    // When only blank lines follow, or none, the heading is not parted from any text.
    if (!IsHeading(lines[i]) || std::all_of(lines.begin() + static_cast<std::ptrdiff_t>(i) + 1, lines.end(), IsBlank))
      continue;
    diags.push_back({file + ":" + LineNumber(i),
                     "a heading on the last line of page " + PageNumber(i) +
                         ", and its text begins on the next page; move it there",
                     true});
  }
}

// The columns where a line's text starts again after a gap of two blanks or more: where a
// table's columns begin. The indentation at its start is no gap.
std::set<std::size_t> ColumnStarts(std::string_view line) {
  const std::string v = VisibleText(line);
  std::set<std::size_t> starts;
  const std::size_t text = v.find_first_not_of(' ');
  if (text == std::string::npos) return starts;
  // The nearest possible column follows one character and two blanks, hence text + 3, which also
  // keeps j - 2 clear of the indentation. "Name  Age" gives {6}.
  for (std::size_t j = text + 3; j < v.size(); ++j)
    if (v[j] != ' ' && v[j - 1] == ' ' && v[j - 2] == ' ') starts.insert(j);
  return starts;
}

void CheckTables(const std::string& file, const std::vector<std::string>& lines, std::vector<Diagnostic>& diags) {
  std::vector<std::set<std::size_t>> starts;
  for (const auto& line : lines) starts.push_back(ColumnStarts(line));
  // Lines i and i + 1 are rows of one table when a column of theirs begins at the same place.
  const auto together = [&](std::size_t i) {
    // Reads starts[i + 1], so i must not be the last line. A blank line has no starts and so ends
    // a table.
    return std::any_of(starts[i].begin(), starts[i].end(), [&](std::size_t c) { return starts[i + 1].count(c) > 0; });
  };
  for (std::size_t next = kPageLines; next < lines.size(); next += kPageLines) {
    // Only the two lines around a page break decide whether a table is split. It then grows up and
    // down pair by pair, so its first and last rows need not share a column.
    if (!together(next - 1)) continue;
    std::size_t first = next - 1, last = next;
    while (first > 0 && together(first - 1)) --first;
    while (last + 1 < lines.size() && together(last)) ++last;
    diags.push_back({file + ":" + LineNumber(first),
                     "the table of lines " + LineNumber(first) + "-" + LineNumber(last) + " is split between pages " +
                         PageNumber(first) + " and " + PageNumber(next) + " after line " + LineNumber(next - 1) +
                         "; keep it on one page",
                     true});
  }
}

}  // namespace

std::string VisibleText(std::string_view line) {
  std::string visible, argument;
  for (std::size_t i = 0; i < line.size();) {
    const auto b = static_cast<std::uint8_t>(line[i]);
    if (b == markup::kHighlight || b == markup::kBase) {
      ++i;
    } else if (b == markup::kColour || b == markup::kPicture) {
      i = markup::ReadArgument(line, i + 1, line.size(), argument);
    } else {
      visible.push_back(line[i++]);
    }
  }
  return visible;
}

void CheckPages(const std::string& file, const std::vector<std::string>& lines,
                const std::map<std::string, int>& pictureHeights, std::vector<Diagnostic>& diags) {
  std::vector<Diagnostic> found;
  CheckPictures(file, lines, pictureHeights, found);
  CheckHeadings(file, lines, found);
  CheckTables(file, lines, found);
  CheckLastPage(file, lines, found);
  // In the order of the lines, as the author reads the file.
  const auto line = [&](const Diagnostic& d) { return std::stoi(d.where.substr(file.size() + 1)); };
  // Stable, so warnings on one line keep the order of the checks. The key is read back from
  // `where`, which each check must therefore write as file name, colon and line number.
  std::stable_sort(found.begin(), found.end(), [&](const Diagnostic& a, const Diagnostic& b) { return line(a) < line(b); });
  diags.insert(diags.end(), found.begin(), found.end());
}

}  // namespace zv::pack
