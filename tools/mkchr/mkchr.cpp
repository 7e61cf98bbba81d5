// mkchr: makes a stroke font file (.chr) from a Hershey font in the JHF format of Debian's
// hershey-fonts-data, and adds the accented letters of code page 437 that Hungarian needs.
//
//   mkchr [--weight N] [--slot BYTES] INPUT.jhf OUTPUT.chr
//
//   --weight N    parallel pen lines in each added accent, 1-3, to match the font's own
//                 strokes (1 for the simplex script, 2 for the complex script, 3 for triplex)
//   --slot BYTES  the most bytes the file may take; a bigger font is refused
//
// JHF: one record per glyph: a 5-character glyph number, a 3-character count of coordinate
// pairs, then that many pairs of characters, each character a coordinate offset from 'R'.
// The first pair is the glyph's left and right edge, " R" lifts the pen, y grows downwards.
// A record may continue on the following lines (older files wrap at 72 characters).
// The glyphs are, in file order, ASCII 32-126 and then a degree ring, which goes to ° (0xF8).
//
// Our units are Hershey's units: x from the glyph's left edge, y up from the baseline, which is
// the foot of 'H'; the ascent is the height of 'H'.

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/video/stroke_font.h"
#include "write_file.h"

namespace {

struct Failure {
  std::string message;
};

struct Point {
  int x, y;
};
using Path = std::vector<Point>;  // one pen-down run: a move to the first point, lines to the rest

// A glyph as read, in Hershey coordinates (y down).
struct HersheyGlyph {
  int number = 0;
  int line = 0;  // where its record starts
  int left = 0, right = 0;
  std::vector<Path> paths;
};

constexpr int kFirstCode = 32;
constexpr int kAsciiGlyphs = 95;        // ASCII 32-126
constexpr std::uint8_t kDegree = 0xF8;  // the 96th glyph, a small ring
constexpr int kCoordinateOrigin = 'R';

// The accented letters of code page 437 that Hungarian writes; ő and ű are written ô and û.
enum class Accent { kAcute, kDiaeresis, kCircumflex };
struct Composite {
  std::uint8_t code;
  char base;
  Accent accent;
};
constexpr std::array<Composite, 12> kComposites = {{
    {0xA0, 'a', Accent::kAcute},
    {0x82, 'e', Accent::kAcute},
    {0xA1, 'i', Accent::kAcute},
    {0xA2, 'o', Accent::kAcute},
    {0x94, 'o', Accent::kDiaeresis},
    {0x93, 'o', Accent::kCircumflex},
    {0xA3, 'u', Accent::kAcute},
    {0x81, 'u', Accent::kDiaeresis},
    {0x96, 'u', Accent::kCircumflex},
    {0x90, 'E', Accent::kAcute},
    {0x99, 'O', Accent::kDiaeresis},
    {0x9A, 'U', Accent::kDiaeresis},
}};

std::string Where(const std::string& file, int line) { return file + ":" + std::to_string(line) + ": "; }

// A fixed-width decimal field; blanks before the digits are allowed.
std::optional<int> Field(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i == text.size()) return std::nullopt;
  int value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

std::vector<HersheyGlyph> ReadJhf(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw Failure{file + ": cannot open: " + std::strerror(errno)};
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  if (in.bad()) throw Failure{file + ": cannot read"};

  std::vector<HersheyGlyph> glyphs;
  std::size_t next = 0;
  while (next < lines.size()) {
    const int startLine = static_cast<int>(next) + 1;
    const std::string& head = lines[next++];
    if (head.empty() && next == lines.size()) break;  // a blank last line
    if (head.size() < 8)
      throw Failure{Where(file, startLine) +
                    "a glyph record starts with a 5-digit number and a 3-digit pair count; "
                    "this line has " +
                    std::to_string(head.size()) + " characters"};
    const auto number = Field(head.substr(0, 5));
    const auto pairs = Field(head.substr(5, 3));
    if (!number) throw Failure{Where(file, startLine) + "glyph number \"" + head.substr(0, 5) + "\" is not a number"};
    if (!pairs || *pairs < 1)
      throw Failure{Where(file, startLine) + "pair count \"" + head.substr(5, 3) + "\" is not a number of at least 1"};

    // The pairs, continued on the following lines when the record is wrapped.
    const std::size_t needed = 2 * static_cast<std::size_t>(*pairs);
    std::string data = head.substr(8);
    std::vector<int> lineOf(data.size(), startLine);
    while (data.size() < needed && next < lines.size()) {
      const std::string& more = lines[next++];
      data += more;
      lineOf.insert(lineOf.end(), more.size(), static_cast<int>(next));
    }
    if (data.size() < needed)
      throw Failure{Where(file, startLine) + "glyph " + std::to_string(*number) + " promises " +
                    std::to_string(*pairs) + " coordinate pairs, the file ends after " +
                    std::to_string(data.size() / 2)};
    if (data.size() > needed)
      throw Failure{Where(file, lineOf[needed]) + "glyph " + std::to_string(*number) + " has " +
                    std::to_string(data.size() - needed) + " characters more than its " + std::to_string(*pairs) +
                    " coordinate pairs"};

    HersheyGlyph g;
    g.number = *number;
    g.line = startLine;
    for (std::size_t p = 0; p < needed; p += 2) {
      const char cx = data[p], cy = data[p + 1];
      if (cx == ' ') {
        if (cy != 'R' || p == 0)
          throw Failure{Where(file, lineOf[p]) + "glyph " + std::to_string(*number) + ": pair \"" + data.substr(p, 2) +
                        "\" is neither a coordinate nor the pen-up \" R\"" +
                        (p == 0 ? " (the first pair is the glyph's edges)" : "")};
        g.paths.emplace_back();
        continue;
      }
      if (cx < '!' || cx > '~' || cy < '!' || cy > '~')
        throw Failure{Where(file, lineOf[p]) + "glyph " + std::to_string(*number) + ": pair \"" + data.substr(p, 2) +
                      "\" holds a character that is not a coordinate"};
      const int x = cx - kCoordinateOrigin, y = cy - kCoordinateOrigin;
      if (p == 0) {
        g.left = x;
        g.right = y;
        if (g.right < g.left)
          throw Failure{Where(file, startLine) + "glyph " + std::to_string(*number) + ": right edge " +
                        std::to_string(g.right) + " lies left of the left edge " + std::to_string(g.left)};
        g.paths.emplace_back();
        continue;
      }
      g.paths.back().push_back({x, y});
    }
    // A run of one point draws nothing.
    std::erase_if(g.paths, [](const Path& path) { return path.size() < 2; });
    glyphs.push_back(std::move(g));
    if (glyphs.size() > kAsciiGlyphs + 1)
      throw Failure{Where(file, startLine) + "a glyph beyond the 96 of a font (ASCII 32-126 and the degree ring)"};
  }
  if (glyphs.empty()) throw Failure{file + ": no glyphs"};
  return glyphs;
}

// A glyph in our units, before it becomes steps.
struct Shape {
  int advance = 0;
  std::vector<Path> paths;
};

int MaxY(const std::vector<Path>& paths) {
  int top = INT32_MIN;
  for (const Path& p : paths)
    for (const Point& q : p) top = std::max(top, q.y);
  return top;
}

int MinY(const std::vector<Path>& paths) {
  int bottom = INT32_MAX;
  for (const Path& p : paths)
    for (const Point& q : p) bottom = std::min(bottom, q.y);
  return bottom;
}

std::vector<Path> Moved(std::vector<Path> paths, int dx, int dy) {
  for (Path& p : paths)
    for (Point& q : p) q.x += dx, q.y += dy;
  return paths;
}

class FontBuilder {
 public:
  FontBuilder(std::string file, const std::vector<HersheyGlyph>& glyphs, int weight)
      : file_(std::move(file)), weight_(weight) {
    for (std::size_t i = 0; i < glyphs.size(); ++i) byCode_[i < kAsciiGlyphs ? kFirstCode + i : kDegree] = &glyphs[i];

    const HersheyGlyph& h = Need('H', "sets the baseline and the ascent");
    baseline_ = INT32_MIN;
    int capTop = INT32_MAX;
    for (const Path& p : h.paths)
      for (const Point& q : p) baseline_ = std::max(baseline_, q.y), capTop = std::min(capTop, q.y);
    if (baseline_ == INT32_MIN) throw Failure{Where(file_, h.line) + "'H' has no strokes"};
    ascent_ = baseline_ - capTop;
    int hLeft = INT32_MAX;
    for (const Path& p : h.paths)
      for (const Point& q : p) hLeft = std::min(hLeft, q.x);
    sideBearing_ = std::max(0, hLeft - h.left);

    for (unsigned code = 0; code < 256; ++code)
      if (byCode_[code]) shapes_[code] = Convert(*byCode_[code]);
    for (const auto& s : shapes_)
      if (s && !s->paths.empty()) descent_ = std::max(descent_, -MinY(s->paths));
    xHeight_ = MaxY(NeedShape('x', "sets the height of the small letters").paths);
  }

  zv::StrokeFont Build() {
    SplitDottedI();
    for (const Composite& c : kComposites) {
      const Shape base = c.base == 'i' ? dotlessI_ : NeedShape(c.base, "is the base of an accented letter");
      shapes_[c.code] = Compose(base, c.accent);
    }
    zv::StrokeFont font;
    font.ascent = ascent_;
    font.descent = descent_;
    for (unsigned code = 0; code < 256; ++code) {
      if (!shapes_[code]) continue;
      const Shape& s = *shapes_[code];
      zv::StrokeGlyph& g = font.glyphs[code];
      if (s.advance > 255)
        throw Failure{file_ + ": glyph " + Name(code) + " is " + std::to_string(s.advance) + " units wide"};
      g.advance = static_cast<std::uint8_t>(s.advance);
      for (const Path& p : s.paths)
        for (std::size_t i = 0; i < p.size(); ++i) {
          if (p[i].x < zv::StrokeFont::kMinCoordinate || p[i].x > zv::StrokeFont::kMaxCoordinate ||
              p[i].y < zv::StrokeFont::kMinCoordinate || p[i].y > zv::StrokeFont::kMaxCoordinate)
            throw Failure{file_ + ": glyph " + Name(code) + " reaches (" + std::to_string(p[i].x) + ", " +
                          std::to_string(p[i].y) + "), outside the -64..63 of a font file"};
          g.steps.push_back({static_cast<std::int8_t>(p[i].x), static_cast<std::int8_t>(p[i].y), i > 0});
        }
    }
    if (ascent_ < 1 || ascent_ > zv::StrokeFont::kMaxAscent)
      throw Failure{file_ + ": 'H' is " + std::to_string(ascent_) + " units tall; a font file holds 1-63"};
    if (descent_ > zv::StrokeFont::kMaxDescent)
      throw Failure{file_ + ": strokes reach " + std::to_string(descent_) +
                    " units below the baseline; a font file holds 0-63"};
    return font;
  }

 private:
  static std::string Name(unsigned code) {
    char buf[16];
    if (code >= 0x21 && code < 0x7F)
      std::snprintf(buf, sizeof buf, "'%c'", static_cast<char>(code));
    else
      std::snprintf(buf, sizeof buf, "0x%02X", code);
    return buf;
  }

  const HersheyGlyph& Need(char c, const char* why) const {
    const HersheyGlyph* g = byCode_[static_cast<unsigned char>(c)];
    if (!g) throw Failure{file_ + ": the font has no '" + std::string(1, c) + "', which " + why};
    return *g;
  }

  const Shape& NeedShape(char c, const char* why) const {
    Need(c, why);
    return *shapes_[static_cast<unsigned char>(c)];
  }

  Shape Convert(const HersheyGlyph& g) const {
    int left = g.left, right = g.right;
    if (left == right && !g.paths.empty()) {
      // A drawn glyph without width is a slip of the data (the triplex 'J' of Debian's
      // rowmant.jhf has "JJ"): its edges are taken from its strokes and the side bearing of 'H'.
      int lo = INT32_MAX, hi = INT32_MIN;
      for (const Path& p : g.paths)
        for (const Point& q : p) lo = std::min(lo, q.x), hi = std::max(hi, q.x);
      left = lo - sideBearing_;
      right = hi + sideBearing_;
      std::cerr << "mkchr: " << Where(file_, g.line) << "note: glyph " << g.number
                << " has no width; its edges are taken from its strokes\n";
    }
    Shape s;
    s.advance = right - left;
    for (const Path& p : g.paths) {
      Path ours;
      for (const Point& q : p) ours.push_back({q.x - left, baseline_ - q.y});
      s.paths.push_back(std::move(ours));
    }
    return s;
  }

  // 'i' without its dot, for í; the dot (every run wholly above the small letters) for the
  // diaeresis, so the two dots have the weight of the font's own.
  void SplitDottedI() {
    const Shape& i = NeedShape('i', "is the base of í and gives the dots of the diaeresis");
    dotlessI_.advance = i.advance;
    dot_.clear();
    for (const Path& p : i.paths) (MinY({p}) > xHeight_ ? dot_ : dotlessI_.paths).push_back(p);
    if (dot_.empty() || dotlessI_.paths.empty())
      throw Failure{Where(file_, Need('i', "").line) +
                    "'i' has no dot above the height of 'x', so í, ö and ü cannot be made"};
  }

  // The middle of the letter's top: its points within a band below the highest one, so that a
  // slanted letter gets its accent where its top leans to.
  int TopCentre(const Shape& base, int top) const {
    const int band = std::max(2, xHeight_ / 4);
    int lo = INT32_MAX, hi = INT32_MIN;
    for (const Path& p : base.paths)
      for (const Point& q : p)
        if (q.y >= top - band) lo = std::min(lo, q.x), hi = std::max(hi, q.x);
    return (lo + hi) / 2;
  }

  Shape Compose(const Shape& base, Accent accent) const {
    const int top = MaxY(base.paths);
    const int cx = TopCentre(base, top);
    const int gap = std::max(1, static_cast<int>(std::lround(ascent_ / 10.0)));
    const int size = std::max(3, static_cast<int>(std::lround(ascent_ / 4.0)));
    const int bottom = top + gap;
    Shape s = base;
    switch (accent) {
      case Accent::kAcute: {
        // Rising to the right; heavier fonts get parallel lines side by side.
        const int half = std::max(1, size * 3 / 10);
        for (int k = 0; k < weight_; ++k) {
          const int dx = (k + 1) / 2 * (k % 2 ? 1 : -1);
          s.paths.push_back({{cx - half + dx, bottom}, {cx + half + 1 + dx, bottom + size}});
        }
        break;
      }
      case Accent::kCircumflex: {
        const int half = std::max(2, size * 7 / 10);
        for (int k = 0; k < weight_; ++k)
          s.paths.push_back({{cx - half, bottom + k}, {cx, bottom + size - 1 + k}, {cx + half, bottom + k}});
        break;
      }
      case Accent::kDiaeresis: {
        const int spread = std::max(2, static_cast<int>(std::lround(xHeight_ * 0.3)));
        int lo = INT32_MAX, hi = INT32_MIN;
        for (const Path& p : dot_)
          for (const Point& q : p) lo = std::min(lo, q.x), hi = std::max(hi, q.x);
        const int dotCentre = (lo + hi) / 2, dotBottom = MinY(dot_);
        for (int side : {-1, 1})
          for (const Path& p : Moved(dot_, cx + side * spread - dotCentre, bottom - dotBottom)) s.paths.push_back(p);
        break;
      }
    }
    return s;
  }

  std::string file_;
  int weight_;
  std::array<const HersheyGlyph*, 256> byCode_{};
  std::array<std::optional<Shape>, 256> shapes_{};
  int baseline_ = 0, ascent_ = 0, descent_ = 0, xHeight_ = 0, sideBearing_ = 0;
  Shape dotlessI_;
  std::vector<Path> dot_;
};

// Written beside the target and renamed, so a failed run never leaves half a font.
void WriteFont(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  if (const auto written = zv::tools::ReplaceFile(path, bytes); !written)
    throw Failure{written.reason.empty() ? written.failed.string() + ": cannot write"
                                         : path + ": cannot write: " + written.reason};
}

std::optional<long> Number(const std::string& text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  const char* usage = "usage: mkchr [--weight 1-3] [--slot BYTES] INPUT.jhf OUTPUT.chr\n";
  int weight = 1;
  std::optional<long> slot;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--weight" || arg == "--slot") && i + 1 < argc) {
      const auto n = Number(argv[++i]);
      if (arg == "--weight") {
        if (!n || *n < 1 || *n > 3) {
          std::cerr << "mkchr: --weight takes 1, 2 or 3, not \"" << argv[i] << "\"\n";
          return 2;
        }
        weight = static_cast<int>(*n);
      } else {
        if (!n || *n < 1) {
          std::cerr << "mkchr: --slot takes a size in bytes, not \"" << argv[i] << "\"\n";
          return 2;
        }
        slot = n;
      }
    } else if (arg.starts_with("--")) {
      std::cerr << "mkchr: unknown option " << arg << '\n' << usage;
      return 2;
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 2) {
    std::cerr << usage;
    return 2;
  }
  try {
    const std::vector<HersheyGlyph> glyphs = ReadJhf(files[0]);
    const zv::StrokeFont font = FontBuilder(files[0], glyphs, weight).Build();
    const std::vector<std::uint8_t> bytes = font.Serialize();
    if (slot && static_cast<long>(bytes.size()) > *slot)
      throw Failure{files[1] + ": the font takes " + std::to_string(bytes.size()) + " bytes, more than its slot of " +
                    std::to_string(*slot)};
    WriteFont(files[1], bytes);
  } catch (const Failure& f) {
    std::cerr << "mkchr: " << f.message << '\n';
    return 1;
  } catch (const std::invalid_argument& e) {
    std::cerr << "mkchr: " << files[1] << ": " << e.what() << '\n';
    return 1;
  }
  return 0;
}
