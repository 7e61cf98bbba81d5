// Any bytes as the article store, with the catalogue items before the current one of any kind
// and length: the line buffer holds what a plain reading of the store finds there (lines of up
// to 76 bytes without their CR and LF, up to the "$Cikkeleje" line or line 328), or the store
// ends early and the run stops with error 100. The page draws it and the export writes it.
//
// An input is: the current item (1 + first byte % 8), a byte whose bits make the items before
// it section pictures, two bytes of text length (little-endian) per item before it, then the
// store.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "content/article_store.h"
#include "content/export.h"
#include "content/page_render.h"
#include "fuzz_reader.h"

namespace {

// The lines of the text at `offset` as the viewer wants them, the end mark not among them;
// nothing when the store ends first.
std::optional<std::vector<std::string>> PlainReading(std::string_view store, std::size_t offset) {
  std::vector<std::string> lines;
  std::size_t at = offset;
  for (;;) {
    std::string line;
    std::size_t read = 0;
    for (char b = 0; b != '\n' && read < zv::LineBuffer::kLineLength; ++read) {
      if (at >= store.size()) return std::nullopt;
      b = store[at++];
      if (b != '\n' && b != '\r') line += b;
    }
    if (line == "$Cikkeleje" || lines.size() + 1 == zv::LineBuffer::kLines) return lines;
    lines.push_back(line);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int item = 1 + data[0] % 8;
  const std::size_t header = 2 + 2 * static_cast<std::size_t>(item - 1);
  if (size < header) return 0;
  static zv::fuzz::SharedReader reader(false);
  zv::fuzz::Reader& r = *reader;
  zv::Catalogue& c = r.zv.catalogue;
  std::size_t offset = 0;
  for (int n = 1; n < item; ++n) {
    const bool picture = (data[1] >> (n - 1)) & 1;
    c.kinds[n] = picture ? zv::ItemKind::kPicture : zv::ItemKind::kArticle;
    c.numbers[n] = static_cast<std::int16_t>(data[2 * n] | data[2 * n + 1] << 8);
    if (!picture) offset += static_cast<std::uint16_t>(c.numbers[n]);
  }
  c.kinds[item] = zv::ItemKind::kArticle;
  const std::string store(reinterpret_cast<const char*>(data + header), size - header);
  r.InstallProgram("", store);
  r.Select(item);

  const auto expected = PlainReading(store, offset);
  const int code = r.Run([&] { zv::LoadArticle(r.zv); });
  if (!expected) {
    if (code != 100) __builtin_trap();
    return 0;
  }
  const zv::LineBuffer& b = r.zv.lines;
  if (code != -1 || b.count != static_cast<int>(expected->size())) __builtin_trap();
  for (int n = 1; n <= zv::LineBuffer::kLines; ++n)
    if (b.lines[n] != (n <= b.count ? (*expected)[n - 1] : std::string())) __builtin_trap();

  // The page at any first line, and the export: its header's ten lines and one per text line.
  // The comb wipe before the page reads no text, and takes longer than the rest together.
  r.zv.state.pageWipe = false;
  r.zv.state.firstLine = static_cast<std::int16_t>(1 + data[0] % zv::LineBuffer::kLines);
  const std::string exported = "cikk-" + std::to_string(item) + ".zv";
  std::filesystem::remove(r.t.dir / exported);
  if (r.Run([&] {
        zv::DrawArticlePage(r.zv);
        zv::ExportArticle(r.zv);
      }) != -1)
    __builtin_trap();
  const std::string text = zv::test::ReadFile(r.t.dir / exported);
  std::size_t lineEnds = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lineEnds;
  if (lineEnds != 10 + static_cast<std::size_t>(b.count)) __builtin_trap();
  return 0;
}
