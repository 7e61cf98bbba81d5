// Any bytes as the magazine's marked-up text. The number conversion agrees with the standard
// library's reading of the same text (sign, '$' for hexadecimal, 32 bits); a marker's argument
// ends at its point, keeps at most 8 bytes and never reads past its end; and the bytes, cut
// into lines, draw as an article page (pictures from the files) and as the menu's
// titles with the selection bar.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "content/markup.h"
#include "content/number.h"
#include "content/page_render.h"
#include "fuzz_reader.h"

namespace {

std::optional<std::int32_t> LibraryReading(std::string_view text) {
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  const bool hex = !text.empty() && text[0] == '$';
  if (hex) text.remove_prefix(1);
  if (text.empty() || text[0] == '+' || text[0] == '-') return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, hex ? 16 : 10);
  if (error != std::errc() || end != text.data() + text.size() || value > 0xFFFFFFFFull) return std::nullopt;
  if (hex) return static_cast<std::int32_t>(negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value));
  if (value > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return std::nullopt;
  return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value));
}

void CheckArgument(std::string_view text, std::size_t i, std::size_t end) {
  std::string argument = "old";
  const std::size_t next = zv::markup::ReadArgument(text, i, end, argument);
  if (i >= end) {
    if (next != i || !argument.empty()) __builtin_trap();
    return;
  }
  if (next <= i || next > end || argument.size() > 8 || argument.find('.') != std::string::npos) __builtin_trap();
  // It stops just after a point, or at the end; the bytes kept are the first ones read.
  if (next < end && text[next - 1] != '.') __builtin_trap();
  std::string read(text.substr(i, next - i));
  if (!read.empty() && read[0] == '.') read.erase(0, 1);
  if (!read.empty() && read.back() == '.' && next - i > 1) read.pop_back();
  if (argument != read.substr(0, 8)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (zv::ConvertNumber(text) != LibraryReading(text)) __builtin_trap();
  for (std::size_t i = 0; i <= size; i += 1 + size / 4)
    for (const std::size_t end : {size, (i + size) / 2}) CheckArgument(text, i, end);

  if (size == 0) return 0;
  static zv::fuzz::SharedReader reader(false);
  static bool installed = false;
  zv::fuzz::Reader& r = *reader;
  if (!installed) r.InstallFixtureProgram(), installed = true;
  r.zv.lines.Clear();
  r.zv.catalogue.titles.fill({});
  int n = 0;
  for (std::size_t at = 0; at < size && n < zv::LineBuffer::kLines;) {
    const std::size_t cut = std::min({text.find('\n', at), size, at + zv::LineBuffer::kLineLength});
    r.zv.lines.lines[++n] = std::string(text.substr(at, cut - at));
    if (n <= zv::Catalogue::kEntries) r.zv.catalogue.titles[n] = r.zv.lines.lines[n];
    at = cut + (cut < size && text[cut] == '\n');
  }
  r.zv.lines.count = static_cast<std::int16_t>(n);
  // The comb wipe before the page reads no text, and takes longer than the rest together.
  r.zv.state.pageWipe = false;
  r.zv.state.firstLine = 1;
  r.Select(1 + data[0] % 20);
  if (r.Run([&] {
        zv::DrawArticlePage(r.zv);
        zv::DrawMenuPage(r.zv);
        zv::DrawSelectionBar(r.zv, r.zv.state.frameColour);
      }) != -1)
    __builtin_trap();
  return 0;
}
