#include "content/screen_text.h"

#include <cstdint>

#include "content/markup.h"
#include "core/zv.h"
#include "platform/dos/cp437.h"

namespace zv {
namespace {

constexpr int kPageLines = 20;
constexpr int kMenuPages = (Catalogue::kEntries + kPageLines - 1) / kPageLines;

// The magazine writes ő and ű as ô and û (CP437 has neither); the reader hears them as meant.
char32_t Letter(std::uint8_t b) {
  if (b == 0x93) return U'ő';
  if (b == 0x96) return U'ű';
  return b == 0 ? U' ' : kCp437ToUnicode[b];
}

std::string TrimmedTitle(const Zv& zv, int item) { return ReadableText(zv.catalogue.titles[item], false); }

}  // namespace

std::string ReadableText(std::string_view cp437, bool pictureMarkers) {
  std::string utf8;
  std::string argument;
  for (std::size_t i = 0; i < cp437.size();) {
    const auto b = static_cast<std::uint8_t>(cp437[i]);
    if (b == markup::kHighlight || b == markup::kBase) {
      ++i;
    } else if (b == markup::kColour) {
      i = markup::ReadArgument(cp437, i + 1, cp437.size(), argument);
    } else if (b == markup::kPicture && pictureMarkers) {
      i = markup::ReadArgument(cp437, i + 1, cp437.size(), argument);
      // Where the page shows a picture the reader gets its name.
      utf8 += "[kép: ";
      for (const char ch : argument) AppendUtf8(utf8, Letter(static_cast<std::uint8_t>(ch)));
      utf8 += "]";
    } else {
      // A CR or LF never reaches a drawn line; a stray one must not split the reader's line.
      if (b != '\r' && b != '\n') AppendUtf8(utf8, Letter(b));
      ++i;
    }
  }
  while (!utf8.empty() && utf8.back() == ' ') utf8.pop_back();
  return utf8;
}

void TellMenuScreen(Zv& zv) {
  const ReaderState& s = zv.state;
  ScreenText text;
  text.heading = "Tartalomjegyzék, " + std::to_string(s.pageNumber) + "/" + std::to_string(kMenuPages) + ". oldal";
  for (int n = s.firstItem; n < s.firstItem + kPageLines && n <= Catalogue::kEntries; ++n)
    text.lines.push_back(std::to_string(n) + ". " + TrimmedTitle(zv, n));
  text.selected = s.currentItem - s.firstItem;
  zv.m.host.ShowScreenText(text);
}

void TellArticleScreen(Zv& zv, int page, const std::string& pages) {
  const int item = zv.state.currentItem;
  ScreenText text;
  text.heading = std::to_string(item) + ". " + TrimmedTitle(zv, item) + ", " + std::to_string(page) + "/" + pages +
                 ". oldal";
  for (int n = zv.state.firstLine; n < zv.state.firstLine + kPageLines && n <= zv.lines.count; ++n)
    text.lines.push_back(ReadableText(zv.lines.lines[n], true));
  zv.m.host.ShowScreenText(text);
}

void TellScreen(Zv& zv, std::string heading, std::span<const std::string_view> cp437Lines) {
  ScreenText text;
  text.heading = std::move(heading);
  for (const std::string_view line : cp437Lines) text.lines.push_back(ReadableText(line, false));
  zv.m.host.ShowScreenText(text);
}

}  // namespace zv
