#include "app/site_export.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include "app/startup.h"
#include "content/article_store.h"
#include "content/catalogue.h"
#include "content/markup.h"
#include "content/number.h"
#include "core/code_word.h"
#include "core/exits.h"
#include "core/graphics_mode.h"
#include "core/zv.h"
#include "gif/gif_picture.h"
#include "platform/dos/clock.h"
#include "platform/dos/scratch_directory.h"
#include "platform/dos/console_dump.h"
#include "platform/dos/cp437.h"
#include "platform/host/headless_host.h"
#include "platform/host/machine.h"
#include "platform/video/png_writer.h"
#include "platform/video/render.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Every page says who wrote it, so that an export can be told from the reader's own files
// and replaced; the list of what it wrote lets the next export remove exactly that.
constexpr std::string_view kGenerator = "<meta name=\"generator\" content=\"zedo#1.exe --export-html\">";
constexpr std::string_view kWrittenList = ".zv-export";

constexpr int kMenuPages = 6, kMenuRows = 20;

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string Escape(std::string_view utf8) {
  std::string out;
  for (const char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

std::string Trimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  s.erase(0, std::min(s.size(), s.find_first_not_of(' ')));
  return s;
}

// The file a picture marker's name opens: without a point it gets ".gif", as the decoder adds.
std::string PictureFile(const std::string& name) {
  return Lower(name.find('.') == std::string::npos ? name + ".gif" : name);
}

std::string PngName(const std::string& gif) { return gif.substr(0, gif.rfind('.')) + ".png"; }

struct Picture {
  std::string png;
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, rows from the top
};

// What the site is made of, as the magazine read it out of its program file.
struct Issue {
  Catalogue catalogue;
  std::map<int, std::vector<std::string>> articles;          // CP437 lines by catalogue number
  std::map<std::string, std::vector<std::uint8_t>> entries;  // container entries by lower-case name
  std::map<std::string, Picture> pictures;                   // drawn, by lower-case GIF name
  std::array<std::uint32_t, 256> palette{};                  // the main palette, 0xFFRRGGBB
  SectionPictureTable sectionPictures;
};

// A text with its markup as HTML, read as the page drawing reads it: ⌠ the highlight colour,
// ⌡ the base colour, «N. palette colour N, and, where the place draws pictures, »name. the
// picture hung from the bottom of the row at the pen. Other bytes are characters.
std::string MarkupHtml(std::string_view text, bool pictures, const Issue& issue, std::set<std::string>* used = nullptr) {
  constexpr std::uint8_t kBase = 254, kHighlight = 246;
  std::string out, argument;
  std::uint8_t colour = kBase;
  bool open = false;
  const auto paint = [&](std::string_view cp437) {
    if (open && colour == kBase) out += "</span>", open = false;
    if (!open && colour != kBase) out += "<span class=\"c" + std::to_string(colour) + "\">", open = true;
    out += Escape(Cp437ToUtf8(cp437));
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    if (b == markup::kHighlight) {
      colour = kHighlight, ++i;
    } else if (b == markup::kBase) {
      colour = kBase, ++i;
    } else if (b == markup::kColour) {
      i = markup::ReadArgument(text, i + 1, text.size(), argument);
      if (const auto value = ConvertNumber(argument)) colour = static_cast<std::uint8_t>(*value & 0xFF);
    } else if (b == markup::kPicture && pictures) {
      i = markup::ReadArgument(text, i + 1, text.size(), argument);
      const auto found = issue.pictures.find(PictureFile(argument));
      if (found == issue.pictures.end()) continue;  // the magazine draws nothing for it either
      const Picture& p = found->second;
      if (used) used->insert(found->first);
      char columns[16];
      std::snprintf(columns, sizeof columns, "%g", p.width / 8.0);
      // Eight pixels a column, as the article window's font: the picture keeps its place
      // among the characters and its own proportions.
      out += "<span class=\"pic\"><img src=\"" + Escape(p.png) + "\" alt=\"\" width=\"" + std::to_string(p.width) +
             "\" height=\"" + std::to_string(p.height) + "\" style=\"width:" + columns +
             "ch;height:auto\"></span>";
    } else {
      paint(text.substr(i, 1)), ++i;
    }
  }
  if (open) out += "</span>";
  return out;
}

// A menu title: its colour markers act, its picture markers are characters, and its last
// byte is not drawn.
std::string TitleHtml(const std::string& title, const Issue& issue) {
  return MarkupHtml(Trimmed(title.substr(0, title.empty() ? 0 : title.size() - 1)), false, issue);
}

// A menu title as plain text, for the page's <title>: what TitleHtml shows, without colours.
std::string TitleText(const std::string& title) {
  std::string visible, argument;
  const std::string_view text(title.data(), title.empty() ? 0 : title.size() - 1);
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    if (b == markup::kHighlight || b == markup::kBase) {
      ++i;
    } else if (b == markup::kColour) {
      i = markup::ReadArgument(text, i + 1, text.size(), argument);
    } else {
      visible.push_back(text[i++]);
    }
  }
  return Trimmed(Cp437ToUtf8(visible));
}

std::string Page(const std::string& title, const std::string& body) {
  return "<!DOCTYPE html>\n<html lang=\"hu\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n" +
         std::string(kGenerator) + "\n<title>" + Escape(title) +
         "</title>\n<link rel=\"stylesheet\" href=\"zv.css\">\n</head>\n<body class=\"c254\">\n" + body +
         "</body>\n</html>\n";
}

bool Linked(ItemKind kind, bool restrictedShown) {
  return kind == ItemKind::kArticle || kind == ItemKind::kArticleR || (kind == ItemKind::kRestricted && restrictedShown);
}

std::string ArticlePageName(int n) { return "cikk-" + std::to_string(n) + ".html"; }

std::string IndexPage(const Issue& issue, const Credits& credits, bool restrictedShown, std::set<std::string>& used) {
  const std::string masthead = Trimmed(Cp437ToUtf8(credits.masthead));
  std::string body = "<header>\n<h1>" + Escape(masthead) + "</h1>\n<p>" + Escape(Trimmed(Cp437ToUtf8(credits.rights))) +
                     "</p>\n</header>\n<main>\n";
  for (int page = 1; page <= kMenuPages; ++page) {
    const int first = (page - 1) * kMenuRows + 1;
    body += "<section>\n<h2>" + std::to_string(page) + "/" + std::to_string(kMenuPages) + "</h2>\n<ol class=\"menu\" start=\"" +
            std::to_string(first) + "\">\n";
    for (int n = first; n < first + kMenuRows && n <= Catalogue::kEntries; ++n) {
      const ItemKind kind = issue.catalogue.kinds[n];
      const std::string title = TitleHtml(issue.catalogue.titles[n], issue);
      std::string href;
      if (Linked(kind, restrictedShown)) {
        href = ArticlePageName(n);
      } else if (kind == ItemKind::kPicture) {
        const int slot = issue.catalogue.numbers[n];
        const auto found = slot >= 1 && slot <= 15 ? issue.pictures.find(PictureFile(issue.sectionPictures[slot]))
                                                   : issue.pictures.end();
        if (found != issue.pictures.end()) href = found->second.png, used.insert(found->first);
      }
      body += "<li>" + (href.empty() ? "<span>" + title + "</span>" : "<a href=\"" + Escape(href) + "\">" + title + "</a>") +
              (kind == ItemKind::kRestricted && !restrictedShown ? " <small>(kódszó)</small>" : "") + "</li>\n";
    }
    body += "</ol>\n</section>\n";
  }
  body += "</main>\n<footer>\n<p>";
  bool first = true;
  for (const auto& [name, bytes] : issue.entries) {
    if (!name.ends_with(".txt") && !name.ends_with(".diz")) continue;
    body += (first ? "" : " · ") + std::string("<a href=\"") + Escape(name) + "\" type=\"text/plain; charset=utf-8\">" +
            Escape(name) + "</a>";
    first = false;
  }
  body += "</p>\n<p>" + Escape(Trimmed(Cp437ToUtf8(credits.release))) + "</p>\n</footer>\n";
  return Page(masthead, body);
}

std::string ArticlePage(const Issue& issue, int n, int previous, int next, std::set<std::string>& used) {
  std::string nav = "<nav><a href=\"index.html\">Tartalom</a>";
  if (previous) nav += " · <a href=\"" + ArticlePageName(previous) + "\">Előző</a>";
  if (next) nav += " · <a href=\"" + ArticlePageName(next) + "\">Következő</a>";
  nav += "</nav>\n";
  std::string text;
  for (const std::string& line : issue.articles.at(n)) text += MarkupHtml(line, true, issue, &used) + "\n";
  const std::string& title = issue.catalogue.titles[n];
  return Page(TitleText(title), nav + "<h1>" + TitleHtml(title, issue) + "</h1>\n<pre class=\"article\">" + text + "</pre>\n");
}

std::string StyleSheet(const Issue& issue) {
  std::string css =
      "/* The magazine's colours: the main palette, entry by entry. */\n"
      "body { background: #000; margin: 1em auto; max-width: 76ch; padding: 0 1ch;\n"
      "       font-family: \"DejaVu Sans Mono\", monospace; }\n"
      "a { color: inherit; }\n"
      "h1, h2 { font-size: 1em; }\n"
      "ol.menu { padding-left: 5ch; }\n"
      "pre.article { font: inherit; line-height: 1.5; white-space: pre; overflow-x: auto; }\n"
      ".pic { position: relative; }\n"
      ".pic img { position: absolute; left: 0; top: 1.2em; image-rendering: pixelated; }\n"
      "img { image-rendering: pixelated; }\n";
  char rgb[8];
  for (int i = 0; i < 256; ++i) {
    std::snprintf(rgb, sizeof rgb, "#%06x", static_cast<unsigned>(issue.palette[static_cast<std::size_t>(i)] & 0xFFFFFF));
    css += ".c" + std::to_string(i) + " { color: " + rgb + "; }\n";
  }
  return css;
}

// A distribution text as the reader gets it, in UTF-8 with LF and without the blanks that pad
// it to its slot.
std::string DistributionText(const std::vector<std::uint8_t>& bytes) {
  std::string cp437(bytes.begin(), bytes.end());
  cp437.erase(cp437.find_last_not_of(" \r\n") + 1);
  // Line by line: in a line, code page 437 shows bytes 13 and 10 as glyphs.
  std::string text;
  for (std::size_t at = 0; at <= cp437.size();) {
    const std::size_t end = std::min(cp437.find("\r\n", at), cp437.size());
    text += Cp437ToUtf8(cp437.substr(at, end - at)) + "\n";
    at = end + 2;
  }
  return text;
}

// Reads the issue out of the program file as the magazine does, on a machine of its own.
int ReadIssue(const ResourceDirectory& resources, bool restrictedShown, Issue& issue, std::string& error) {
  ScratchDirectory scratch("zv-site");
  if (scratch.path.empty()) {
    error = "no temporary folder for the pictures";
    return kFailedExit;
  }
  VirtualClock clock;
  HeadlessHost host(clock);
  Machine machine(clock, host, scratch.path);
  Zv zv(machine);
  zv.resources = resources;
  FillSectionPictures(zv);
  issue.sectionPictures = zv.sectionPictures;
  std::string writeError;
  const int code = RunGuarded(zv, [&] {
    MeasureProgramFile(zv);
    const auto container = ReadCheckedContainer(zv);
    LoadCatalogue(zv);
    issue.catalogue = zv.catalogue;
    for (int n = 1; n <= Catalogue::kEntries; ++n) {
      if (!Linked(zv.catalogue.kinds[n], restrictedShown)) continue;
      zv.state.currentItem = static_cast<std::uint16_t>(n);
      LoadArticle(zv);
      issue.articles[n].assign(zv.lines.lines.begin() + 1, zv.lines.lines.begin() + 1 + zv.lines.count);
    }
    std::size_t at = 0;
    for (const ResourceEntry& e : zv.resources.entries) {
      if (!e.name.empty())
        issue.entries[Lower(std::string(e.name))].assign(container.begin() + static_cast<std::ptrdiff_t>(at),
                                                         container.begin() + static_cast<std::ptrdiff_t>(at + e.size));
      at += static_cast<std::size_t>(e.size);
    }
    // The resource files where the decoder and the driver look for them, and the graphics
    // mode the magazine draws in: its palette is the driver's until a picture brings one.
    for (const auto& [name, bytes] : issue.entries)
      if (!(std::ofstream(scratch.path / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))) {
        writeError = "cannot write the resource files into " + scratch.path.string();
        return kFailedExit;
      }
    StartGraphics(zv);
    return 0;
  });
  if (code != 0 && !writeError.empty()) {
    error = writeError;
    return code;
  }
  if (code != 0) {
    error = Trimmed(ConsoleText(machine.screen, false));
    std::replace(error.begin(), error.end(), '\n', ' ');
    for (const std::string& d : host.diagnostics()) error += " (" + d + ")";
    return code;
  }

  // The pictures, drawn by the decoder in the main palette, which the background brings.
  std::uint16_t strip = 0;
  GifPicture::open(machine.files, machine.gfx, strip, "zv_alap6.gif", true, 0, 0, false)->draw();
  for (std::size_t i = 0; i < issue.palette.size(); ++i) issue.palette[i] = DacColour(machine.screen.palette[i]);
  for (const auto& [name, bytes] : issue.entries) {
    if (!name.ends_with(".gif")) continue;
    machine.screen.pixels.fill(0);
    auto picture = GifPicture::open(machine.files, machine.gfx, strip, name, false, 0, 0, false);
    picture->draw();
    if (picture->status() != GifStatus::kOk) continue;  // none of a zvpack issue's
    Picture p{PngName(name), std::min<int>(picture->width(), Screen::kWidth), std::min<int>(picture->height(), Screen::kHeight), {}};
    RgbaImage screen;
    RenderPictureRows(machine.screen, 0, p.height, screen);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) p.pixels.push_back(screen.pixels[static_cast<std::size_t>(y) * Screen::kWidth + x]);
    issue.pictures[name] = std::move(p);
  }
  return 0;
}

class SiteWriter {
 public:
  explicit SiteWriter(fs::path dir) : dir_(std::move(dir)) {}

  bool Write(const std::string& name, std::string_view bytes, std::string& error) {
    std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
    if (!(out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) && out.flush())) {
      error = "cannot write " + (dir_ / name).string();
      return false;
    }
    written_.push_back(name);
    return true;
  }
  bool WritePicture(const Picture& p, std::string& error) {
    if (!WritePng(dir_ / p.png, RgbaImage{p.width, p.height, p.pixels}, error)) {
      error = (dir_ / p.png).string() + ": " + error;
      return false;
    }
    written_.push_back(p.png);
    return true;
  }
  bool Finish(std::string& error) {
    std::string list;
    for (const auto& name : written_) list += name + "\n";
    return Write(std::string(kWrittenList), list, error);
  }

 private:
  fs::path dir_;
  std::vector<std::string> written_;
};

// The directory the site goes to: made when missing, used when empty, and when it holds an
// earlier export, that export's files are removed first. Anything else is the reader's.
bool PrepareDirectory(const fs::path& dir, std::string& error) {
  std::error_code ec;
  if (!fs::exists(dir, ec)) {
    if (!fs::create_directories(dir, ec)) {
      error = "cannot make the directory " + dir.string() + ": " + ec.message();
      return false;
    }
    return true;
  }
  if (!fs::is_directory(dir, ec)) {
    error = dir.string() + " is not a directory";
    return false;
  }
  if (fs::is_empty(dir, ec)) return true;
  std::ifstream index(dir / "index.html"), list(dir / kWrittenList);
  const std::string text(std::istreambuf_iterator<char>(index), {});
  if (!list || text.find(kGenerator) == std::string::npos) {
    error = dir.string() + " holds other files; name a new or an empty directory, or an earlier export to replace";
    return false;
  }
  for (std::string name; std::getline(list, name);)
    if (!name.empty() && name.find('/') == std::string::npos && name != "..") fs::remove(dir / name, ec);
  return true;
}

}  // namespace

int ExportSite(const ResourceDirectory& resources, const SiteOptions& options, std::string& error) {
  bool restrictedShown = false;
  if (options.codeWord) {
    // The gate compares the CP437 bytes typed at it with the issue's hash.
    const auto word = Utf8ToCp437(*options.codeWord);
    if (!word || !IsCodeWord(resources.codeWord, *word)) {
      error = "--code-word: that is not this issue's code word; nothing was written";
      return kFailedExit;
    }
    restrictedShown = true;
  }
  Issue issue;
  if (const int code = ReadIssue(resources, restrictedShown, issue, error); code != 0) return code;
  if (!PrepareDirectory(options.dir, error)) return kFailedExit;

  SiteWriter site(options.dir);
  std::set<std::string> used;  // the pictures the pages show
  if (!site.Write("zv.css", StyleSheet(issue), error) ||
      !site.Write("index.html", IndexPage(issue, resources.credits, restrictedShown, used), error))
    return kFailedExit;
  std::vector<int> numbers;
  for (const auto& [n, lines] : issue.articles) numbers.push_back(n);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const int previous = i > 0 ? numbers[i - 1] : 0, next = i + 1 < numbers.size() ? numbers[i + 1] : 0;
    if (!site.Write(ArticlePageName(numbers[i]), ArticlePage(issue, numbers[i], previous, next, used), error)) return kFailedExit;
  }
  for (const std::string& name : used)
    if (!site.WritePicture(issue.pictures.at(name), error)) return kFailedExit;
  for (const auto& [name, bytes] : issue.entries)
    if ((name.ends_with(".txt") || name.ends_with(".diz")) && !site.Write(name, DistributionText(bytes), error))
      return kFailedExit;
  return site.Finish(error) ? 0 : kFailedExit;
}

}  // namespace zv
