#pragma once
// The article store (container entry 3) and the line buffer the article page and the export
// work from: 328 short lines of up to 76 characters, and the number of lines of the article.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

struct Zv;

struct LineBuffer {
  static constexpr int kLines = 328;
  static constexpr std::size_t kLineLength = 76;
  std::array<std::string, kLines + 1> lines;  // 1-328; 0 is unused
  std::int16_t count = 0;                      // 0-327

  void Clear();
};

// Reads the current item's text out of the named program file into the line buffer.
void LoadArticle(Zv& zv, std::string_view fileName);

}  // namespace zv
