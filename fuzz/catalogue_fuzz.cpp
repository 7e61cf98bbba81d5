// Any bytes as the catalogue entry of the program file: the loading screen reads what a plain
// reading of the records finds (119 of: a 44-byte title, 12 bytes ending in a quote, the kind
// letter, the number up to the next quote with its blanks dropped, two bytes of line end), or
// stops with "Súlyos hiba!" at a bad record, or with error 100 where the entry ends first. The
// menu then draws each of its pages with the selection bar.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/catalogue.h"
#include "content/number.h"
#include "content/page_render.h"
#include "core/exits.h"
#include "fuzz_reader.h"

namespace {

enum class Reading { kRead, kBadRecord, kEnded };

Reading PlainReading(std::string_view text, zv::Catalogue& c) {
  std::size_t at = 0;
  const auto next = [&](char& b) {
    if (at >= text.size()) return false;
    b = text[at++];
    return true;
  };
  char b = 0;
  for (int n = 1; n <= zv::Catalogue::kEntries; ++n) {
    if (text.size() - at < zv::Catalogue::kTitleLength + 12) return Reading::kEnded;
    c.titles[n] = text.substr(at, zv::Catalogue::kTitleLength);
    at += zv::Catalogue::kTitleLength + 12;
    if (text[at - 1] != '"') return Reading::kBadRecord;
    if (!next(b)) return Reading::kEnded;
    c.kinds[n] = static_cast<zv::ItemKind>(b);
    std::string number;
    for (;;) {
      if (!next(b)) return Reading::kEnded;
      if (b == '"') break;
      if (b != ' ') number += b;
    }
    const auto value = zv::ConvertNumber(number);
    if (!value) return Reading::kBadRecord;
    c.numbers[n] = static_cast<std::int16_t>(*value & 0xFFFF);
    if (!next(b) || !next(b)) return Reading::kEnded;
  }
  return Reading::kRead;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static zv::fuzz::SharedReader reader(false);
  zv::fuzz::Reader& r = *reader;
  const std::string text(reinterpret_cast<const char*>(data), size);
  r.InstallProgram(text, "");
  r.zv.state.progress = 0;
  static zv::Catalogue expected;
  // Behind the entry the program file goes on with the store (empty here) and a picture.
  const Reading reading = PlainReading(text + "GIF87a", expected);
  const int code = r.Run([&] { zv::LoadCatalogue(r.zv); });
  if (reading != Reading::kRead) {
    if (code != (reading == Reading::kBadRecord ? zv::kFailedExit : 100)) __builtin_trap();
    return 0;
  }
  const zv::Catalogue& c = r.zv.catalogue;
  if (code != -1 || c.titles != expected.titles || c.kinds != expected.kinds || c.numbers != expected.numbers)
    __builtin_trap();
  for (int page = 0; page < 6; ++page) {
    r.Select(std::min(page * 20 + 1 + data[page] % 20, zv::Catalogue::kEntries));
    if (r.Run([&] {
          zv::DrawMenuPage(r.zv);
          zv::DrawSelectionBar(r.zv, r.zv.state.frameColour);
        }) != -1)
      __builtin_trap();
  }
  return 0;
}
