// psf2cpp: makes the C++ tables of the two bitmap fonts (kFont8x8, kFont8x16) from PC console
// fonts in PSF1 or PSF2 format, gzip-compressed or plain, through their Unicode tables.
//
//   psf2cpp FONT8x8.psf.gz FONT8x16.psf.gz OUTPUT.cpp
//
// Each of the 256 code page 437 bytes is looked up by its Unicode code point (0x01-0x1F and
// 0x7F as the graphic glyphs of the PC screen). A code point the font does not carry, or only
// approximates with another character's glyph, is drawn here (drawn_glyphs.h). Codes 0x00,
// 0x20 and 0xFF (no-break space) are blank.

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "drawn_glyphs.h"
#include "platform/dos/cp437.h"
#include "write_file.h"

namespace {

constexpr const std::array<char32_t, 256>& kCp437 = zv::kCp437ToUnicode;

constexpr std::size_t kMaxFileBytes = 4 << 20;  // console fonts are a few kilobytes
constexpr std::size_t kMaxGlyphs = 65536;

struct PsfFont {
  int width = 0, height = 0;
  std::size_t bytesPerRow = 0;
  std::vector<std::vector<std::uint8_t>> glyphs;
  std::map<char32_t, std::size_t> glyphOf;          // code point -> glyph index, the first claim wins
  std::vector<std::optional<char32_t>> firstClaim;  // per glyph, the code point it names first
};

void Claim(PsfFont& font, char32_t cp, std::size_t glyph) {
  font.glyphOf.emplace(cp, glyph);
  if (!font.firstClaim[glyph]) font.firstClaim[glyph] = cp;
}

struct Failure {
  std::string message;
};

std::string CodePointName(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

std::string Utf8(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

// The whole file, uncompressed; zlib reads plain files as they are.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
  errno = 0;
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) throw Failure{std::string("cannot open: ") + (errno ? std::strerror(errno) : "out of memory")};
  std::vector<std::uint8_t> data;
  std::array<std::uint8_t, 16384> chunk;
  for (;;) {
    const int n = gzread(f, chunk.data(), static_cast<unsigned>(chunk.size()));
    if (n < 0) {
      int code = 0;
      const std::string why = gzerror(f, &code);
      gzclose(f);
      throw Failure{"cannot read: " + why};
    }
    if (n == 0) break;
    data.insert(data.end(), chunk.begin(), chunk.begin() + n);
    if (data.size() > kMaxFileBytes) {
      gzclose(f);
      throw Failure{"more than 4 MiB of data: not a console font"};
    }
  }
  if (gzclose(f) != Z_OK) throw Failure{"cannot read: the compressed data is damaged"};
  return data;
}

std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

void ReadGlyphs(std::span<const std::uint8_t> data, std::size_t at, std::size_t count, std::size_t glyphBytes,
                PsfFont& font) {
  if (glyphBytes == 0) throw Failure{"glyphs of 0 bytes"};
  if (at > data.size() || (data.size() - at) / glyphBytes < count)
    throw Failure{"truncated: " + std::to_string(count) + " glyphs of " + std::to_string(glyphBytes) + " bytes need " +
                  std::to_string(count * glyphBytes) + " bytes, the file has " +
                  std::to_string(data.size() > at ? data.size() - at : 0) + " after its header"};
  for (std::size_t i = 0; i < count; ++i) {
    const auto first = data.begin() + static_cast<std::ptrdiff_t>(at + i * glyphBytes);
    font.glyphs.emplace_back(first, first + static_cast<std::ptrdiff_t>(glyphBytes));
  }
}

// PSF1: 4-byte header, 256 or 512 glyphs of 8 x charsize, then per glyph 16-bit code points
// ending with 0xFFFF; 0xFFFE opens the glyph's combining sequences, which we do not need.
PsfFont ParsePsf1(std::span<const std::uint8_t> data) {
  if (data.size() < 4) throw Failure{"truncated PSF1 header"};
  const std::uint8_t mode = data[2];
  PsfFont font;
  font.width = 8;
  font.height = data[3];
  font.bytesPerRow = 1;
  const std::size_t count = (mode & 0x01) ? 512 : 256;
  ReadGlyphs(data, 4, count, static_cast<std::size_t>(font.height), font);
  if (!(mode & 0x06)) throw Failure{"has no Unicode table, so its glyphs cannot be matched to code page 437"};
  font.firstClaim.resize(count);
  std::size_t at = 4 + count * static_cast<std::size_t>(font.height);
  for (std::size_t glyph = 0; glyph < count; ++glyph) {
    bool inSequences = false;
    for (;;) {
      if (at + 2 > data.size())
        throw Failure{"the Unicode table ends inside the entry of glyph " + std::to_string(glyph)};
      const unsigned v = data[at] | (data[at + 1] << 8);
      at += 2;
      if (v == 0xFFFF) break;
      if (v == 0xFFFE)
        inSequences = true;
      else if (!inSequences)
        Claim(font, static_cast<char32_t>(v), glyph);
    }
  }
  return font;
}

// One UTF-8 character of a PSF2 Unicode table.
char32_t DecodeUtf8(std::span<const std::uint8_t> data, std::size_t& at, std::size_t glyph) {
  const auto bad = [glyph] { return Failure{"invalid UTF-8 in the Unicode entry of glyph " + std::to_string(glyph)}; };
  const std::uint8_t lead = data[at++];
  int more;
  char32_t cp;
  if (lead < 0x80) return lead;
  if ((lead & 0xE0) == 0xC0) {
    more = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    more = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    more = 3;
    cp = lead & 0x07;
  } else {
    throw bad();
  }
  for (int i = 0; i < more; ++i) {
    if (at >= data.size() || (data[at] & 0xC0) != 0x80) throw bad();
    cp = (cp << 6) | (data[at++] & 0x3F);
  }
  if (cp > 0x10FFFF) throw bad();
  return cp;
}

// PSF2: 32-byte header (magic, version, header size, flags, glyph count, bytes per glyph,
// height, width), the glyphs, then per glyph UTF-8 characters ending with 0xFF; 0xFE opens
// the combining sequences.
PsfFont ParsePsf2(std::span<const std::uint8_t> data) {
  if (data.size() < 32) throw Failure{"truncated PSF2 header"};
  const std::uint32_t headerSize = Le32(data, 8), flags = Le32(data, 12), count = Le32(data, 16),
                      charSize = Le32(data, 20), height = Le32(data, 24), width = Le32(data, 28);
  if (headerSize < 32 || headerSize > data.size())
    throw Failure{"PSF2 header size " + std::to_string(headerSize) + " is impossible for a file of " +
                  std::to_string(data.size()) + " bytes"};
  if (count == 0 || count > kMaxGlyphs) throw Failure{"PSF2 glyph count " + std::to_string(count) + " is impossible"};
  if (width == 0 || width > 64 || height == 0 || height > 64)
    throw Failure{"PSF2 glyph size " + std::to_string(width) + "x" + std::to_string(height) + " is impossible"};
  PsfFont font;
  font.width = static_cast<int>(width);
  font.height = static_cast<int>(height);
  font.bytesPerRow = (width + 7) / 8;
  if (charSize != font.bytesPerRow * height)
    throw Failure{"PSF2 glyphs of " + std::to_string(width) + "x" + std::to_string(height) + " take " +
                  std::to_string(font.bytesPerRow * height) + " bytes, the header says " + std::to_string(charSize)};
  ReadGlyphs(data, headerSize, count, charSize, font);
  if (!(flags & 0x01)) throw Failure{"has no Unicode table, so its glyphs cannot be matched to code page 437"};
  font.firstClaim.resize(count);
  std::size_t at = headerSize + static_cast<std::size_t>(count) * charSize;
  for (std::size_t glyph = 0; glyph < count; ++glyph) {
    bool inSequences = false;
    for (;;) {
      if (at >= data.size()) throw Failure{"the Unicode table ends inside the entry of glyph " + std::to_string(glyph)};
      if (data[at] == 0xFF) {
        ++at;
        break;
      }
      if (data[at] == 0xFE) {
        ++at;
        inSequences = true;
        continue;
      }
      const char32_t cp = DecodeUtf8(data, at, glyph);
      if (!inSequences) Claim(font, cp, glyph);
    }
  }
  return font;
}

PsfFont ParsePsf(std::span<const std::uint8_t> data) {
  if (data.size() >= 2 && data[0] == 0x36 && data[1] == 0x04) return ParsePsf1(data);
  if (data.size() >= 4 && data[0] == 0x72 && data[1] == 0xB5 && data[2] == 0x4A && data[3] == 0x86)
    return ParsePsf2(data);
  throw Failure{"not a PSF font (neither the PSF1 nor the PSF2 magic bytes)"};
}

template <int Height>
struct BuiltFont {
  std::array<std::array<std::uint8_t, Height>, 256> glyphs{};
  std::array<bool, 256> drawn{};
};

bool InCodePage437(char32_t cp) { return std::find(kCp437.begin(), kCp437.end(), cp) != kCp437.end(); }

// The font's own glyph, unless it only approximates the code point: a glyph that belongs to
// another code page 437 character first (║ drawn as │, ▲ as ↑), or one known to be wrong.
template <int Height>
std::optional<std::array<std::uint8_t, Height>> FromPsf(const PsfFont& font, char32_t cp) {
  const auto it = font.glyphOf.find(cp);
  if (it == font.glyphOf.end()) return std::nullopt;
  const std::optional<char32_t> owner = font.firstClaim[it->second];
  if (owner && *owner != cp && InCodePage437(*owner)) return std::nullopt;
  if (Height == 8 && std::ranges::find(psf2cpp::kNotFromFont8, cp) != psf2cpp::kNotFromFont8.end()) return std::nullopt;
  std::array<std::uint8_t, Height> g{};
  for (int r = 0; r < Height; ++r)
    g[static_cast<std::size_t>(r)] = font.glyphs[it->second][static_cast<std::size_t>(r)];
  return g;
}

template <int Height>
std::optional<std::array<std::uint8_t, Height>> FromDrawings(char32_t cp) {
  for (const psf2cpp::Drawing& d : psf2cpp::kDrawings) {
    if (d.codePoint != cp || d.height != Height) continue;
    std::array<std::uint8_t, Height> g{};
    for (int r = 0; r < Height; ++r)
      g[static_cast<std::size_t>(r)] = psf2cpp::RowBits(d.rows[static_cast<std::size_t>(r)]);
    return g;
  }
  return std::nullopt;
}

// The glyph of a code point, and whether it had to be drawn here.
template <int Height>
std::optional<std::array<std::uint8_t, Height>> Glyph(const PsfFont& font, char32_t cp, bool& drawn) {
  drawn = false;
  if (auto g = FromPsf<Height>(font, cp)) return g;
  drawn = true;
  if (auto g = psf2cpp::BlockElement<Height>(cp)) return g;
  if (auto g = psf2cpp::BoxDrawing<Height>(cp)) return g;
  if (const auto base = psf2cpp::InverseOf(cp)) {
    bool baseDrawn = false;
    if (auto g = Glyph<Height>(font, *base, baseDrawn)) {
      for (auto& row : *g) row = static_cast<std::uint8_t>(~row);
      return g;
    }
  }
  return FromDrawings<Height>(cp);
}

template <int Height>
BuiltFont<Height> Build(const std::string& path) {
  const PsfFont font = ParsePsf(ReadFile(path));
  if (font.width != 8 || font.height != Height)
    throw Failure{"glyphs are " + std::to_string(font.width) + "x" + std::to_string(font.height) +
                  ", this table needs 8x" + std::to_string(Height)};
  BuiltFont<Height> built;
  for (unsigned code = 0; code < 256; ++code) {
    if (code == 0x00 || code == 0x20 || code == 0xFF) continue;  // blank
    const char32_t cp = kCp437[code];
    bool drawn = false;
    const auto g = Glyph<Height>(font, cp, drawn);
    if (!g) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "has no glyph for %s (code page 437 byte 0x%02X), and none is drawn for 8x%d",
                    CodePointName(cp).c_str(), code, Height);
      throw Failure{buf};
    }
    built.glyphs[code] = *g;
    built.drawn[code] = drawn;
  }
  return built;
}

std::string CommentChar(unsigned code) {
  if (code == 0x00) return "(blank)";
  if (code == 0xFF) return "(no-break space, blank)";
  return '\'' + Utf8(kCp437[code]) + '\'';  // quoted, so that a backslash cannot end the line
}

template <int Height>
void WriteTable(std::ostream& out, std::string_view name, const BuiltFont<Height>& font) {
  out << "const BitmapFont<" << Height << "> " << name << " = {{\n";
  for (unsigned code = 0; code < 256; ++code) {
    out << "    {{";
    for (int r = 0; r < Height; ++r) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "%s0x%02X", r ? ", " : "", font.glyphs[code][static_cast<std::size_t>(r)]);
      out << buf;
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%02X", code);
    out << "}},  // " << buf << ' ' << CommentChar(code) << (font.drawn[code] ? "  drawn by psf2cpp" : "") << '\n';
  }
  out << "}};\n";
}

template <int Height>
std::string DrawnList(const BuiltFont<Height>& font) {
  std::string list;
  for (unsigned code = 0; code < 256; ++code)
    if (font.drawn[code]) list += ' ' + Utf8(kCp437[code]);
  return list.empty() ? " none" : list;
}

std::string BaseName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: psf2cpp FONT8x8.psf[.gz] FONT8x16.psf[.gz] OUTPUT.cpp\n";
    return 2;
  }
  const std::string path8 = argv[1], path16 = argv[2], output = argv[3];
  std::string current = path8;
  try {
    const BuiltFont<8> font8 = Build<8>(path8);
    current = path16;
    const BuiltFont<16> font16 = Build<16>(path16);

    current = output;
    std::ostringstream text;
    text << "// Generated by psf2cpp from " << BaseName(path8) << " and " << BaseName(path16) << ". Do not edit.\n"
         << "// Drawn by psf2cpp, as those fonts lack them or only approximate them: 8x8" << DrawnList(font8)
         << "; 8x16" << DrawnList(font16) << ".\n\n#include \"platform/video/bitmap_font.h\"\n\nnamespace zv {\n\n";
    WriteTable(text, "kFont8x8", font8);
    text << '\n';
    WriteTable(text, "kFont8x16", font16);
    text << "\n}  // namespace zv\n";

    // Written beside the target and renamed, so a failed run never leaves half a table.
    if (const auto written = zv::tools::ReplaceFile(output, text.str()); !written)
      throw Failure{written.reason.empty() ? "cannot write " + written.failed.string()
                                           : "cannot rename " + written.failed.string() + ": " + written.reason};
  } catch (const Failure& f) {
    std::cerr << "psf2cpp: " << current << ": " << f.message << '\n';
    return 1;
  }
  return 0;
}
