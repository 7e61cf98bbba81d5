/*
 * Builds an issue's container and its directory from the manifest and the files it names.
 * PackIssue reads the manifest, settings and credits first, then makes each entry's bytes, checks
 * them against the slot, pads them and appends them. Problems are gathered in one shared list of
 * diagnostics and work goes on where it can, so a single run reports many of them; a result is
 * returned only if that list holds nothing but warnings. DirectorySource then writes the
 * directory, the hashed code word and the credits as C++ source.
 */
#include "pack.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "content/markup.h"
#include "core/resources.h"
#include "core/zv.h"
#include "page_check.h"
#include "picture_check.h"
#include "platform/dos/cp437.h"

namespace zv::pack {
namespace {

namespace fs = std::filesystem;

// Only ASCII letters change, whatever the locale, so bytes of UTF-8 or CP437 characters pass
// through untouched.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Only the end of s is lowered, so the tail must be given in lower case or it cannot match.
bool EndsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && Lower(s.substr(s.size() - tail.size())) == tail;
}

// Binary mode keeps CR LF and every byte as stored. An empty file gives an empty string, and
// nullopt means that the file could not be opened.
std::optional<std::string> Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Takes lines ending in LF or CR LF. A final newline opens no further line, while blank lines in
// between are kept, so an index plus one is the line number used in diagnostics: "a\n\nb\n" gives
// "a", "" and "b".
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (const char c : text) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Shows the character itself and its code point, at least four digits long, since some characters
// are hard to tell apart or to see.
std::string Describe(char32_t c) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  std::string s;
  AppendUtf8(s, c);
  return "'" + s + "' (" + buf + ")";
}

// UTF-8 to CP437 with the magazine's ő/ű; nullopt, with a diagnostic, when it cannot be held.
std::optional<std::string> ToCp437(const std::string& utf8, const std::string& where, std::vector<Diagnostic>& diags) {
  // If this is still 0 after a failure, no single character is to blame and the text is reported
  // as malformed.
  char32_t bad = 0;
  auto out = Utf8ToCp437(utf8, &bad);
  if (!out)
    diags.push_back({where, bad == 0 ? "the text is not valid UTF-8"
                                     : "character " + Describe(bad) + " does not exist in code page 437"});
  return out;
}

// Only ever lengthens: bytes already longer than the slot stay whole, and the caller must have
// checked the size before.
void Pad(std::vector<std::uint8_t>& bytes, std::size_t slot, std::uint8_t fill) {
  if (bytes.size() < slot) bytes.resize(slot, fill);
}

}  // namespace

// Reads one entry per line: name, source and an optional slot size, separated by blanks. A line
// that cannot be understood is reported and left out, and the rest are still read.
std::vector<ManifestEntry> ReadManifest(const fs::path& file, std::vector<Diagnostic>& diags) {
  std::vector<ManifestEntry> entries;
  const auto text = Slurp(file);
  if (!text) {
    diags.push_back({file.filename().string(), "cannot read the manifest"});
    return entries;
  }
  int lineNumber = 0;
  for (const std::string& line : SplitLines(*text)) {
    ++lineNumber;
    const std::string where = "manifest:" + std::to_string(lineNumber);
    std::istringstream fields(line);
    ManifestEntry e;
    e.line = lineNumber;
    // The extraction fails on a blank line, so blank lines and comments are both skipped here,
    // after being counted.
    if (!(fields >> e.name) || e.name[0] == '#') continue;
    std::string slot, extra;
    if (!(fields >> e.source)) {
      diags.push_back({where, "entry '" + e.name + "' names no source"});
      continue;
    }
    if (fields >> slot) {
      // Nine digits at most keep std::stoi within an int: 999999999 still fits.
      if (slot.find_first_not_of("0123456789") != std::string::npos || slot.size() > 9) {
        diags.push_back({where, "slot size '" + slot + "' is not a number of bytes"});
        continue;
      }
      e.slot = std::stoi(slot);
    }
    if (fields >> extra) diags.push_back({where, "unexpected '" + extra + "' after the slot size"});
    // The two sides must agree: a "-" with an ordinary file is reported, and so is a real name
    // with the catalogue or the store. The entry is kept all the same, so that its content is
    // checked too.
    if ((e.name == "-") != (e.source == "catalogue" || e.source == "store"))
      diags.push_back({where, "only the catalogue and the store are read in place (name -)"});
    entries.push_back(e);
  }
  return entries;
}

// Reads the menu's entries in file order, which is also the order of the article texts in the
// store. Entries with a bad kind, slot or title are dropped after being reported; one whose
// article file is missing stays and is reported again when the article is read.
std::vector<CatalogueItem> ReadCatalogue(const fs::path& issue, std::vector<Diagnostic>& diags) {
  std::vector<CatalogueItem> items;
  const auto text = Slurp(issue / "catalogue");
  if (!text) {
    diags.push_back({"catalogue", "cannot read the catalogue"});
    return items;
  }
  int lineNumber = 0;
  int lastLine = 0;
  for (const std::string& line : SplitLines(*text)) {
    ++lineNumber;
    if (line.empty() || line[0] == '#') continue;
    lastLine = lineNumber;
    const std::string where = "catalogue:" + std::to_string(lineNumber);
    const auto tab1 = line.find('\t');
    // The third field is all that follows the second tab, so a title is not split by further tabs.
    const auto tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string::npos) {
      diags.push_back({where, "expected three fields separated by tabs: kind, slot or article, title"});
      continue;
    }
    CatalogueItem item;
    item.line = lineNumber;
    const std::string kind = line.substr(0, tab1), ref = line.substr(tab1 + 1, tab2 - tab1 - 1);
    if (kind.size() != 1 || std::string_view("PCBR").find(kind[0]) == std::string_view::npos) {
      diags.push_back({where, "unknown kind '" + kind + "' (P picture, C article, B restricted, R article)"});
      continue;
    }
    item.kind = kind[0];
    if (item.kind == 'P') {
      // The tests run from left to right, so std::stoi sees only one or two digits and can neither
      // throw nor overflow.
      if (ref.empty() || ref.size() > 2 || ref.find_first_not_of("0123456789") != std::string::npos ||
          std::stoi(ref) < 1 || std::stoi(ref) > 15) {
        diags.push_back({where, "picture slot '" + ref + "' is outside 1-15"});
        continue;
      }
      item.slot = std::stoi(ref);
    } else {
      item.article = ref;
      if (!fs::is_regular_file(issue / ref)) diags.push_back({where, "article file '" + ref + "' is missing"});
    }
    const auto title = ToCp437(line.substr(tab2 + 1), where, diags);
    if (!title) continue;
    // The length is taken after conversion, where a character is one byte, so accented letters
    // count once and not as their two UTF-8 bytes.
    if (title->size() > Catalogue::kTitleLength) {
      diags.push_back({where, "title is " + std::to_string(title->size()) + " bytes; the title field holds " +
                                  std::to_string(Catalogue::kTitleLength)});
      continue;
    }
    item.title = *title;
    items.push_back(item);
  }
  if (items.size() != static_cast<std::size_t>(Catalogue::kEntries) && lastLine > 0)
    diags.push_back({"catalogue:" + std::to_string(lastLine), "the catalogue has " + std::to_string(items.size()) +
                                                                  " entries; the menu needs exactly " +
                                                                  std::to_string(Catalogue::kEntries)});
  return items;
}

// Turns an article from UTF-8 into the CP437 text of the store, with CR LF line ends and the end
// line added. Text that is too wide or too long only draws warnings; the other findings make the
// result nullopt. The pictures must be lower-case file names, as PackIssue collects them.
std::optional<std::string> ConvertArticle(const fs::path& issue, const std::string& file,
                                          const std::vector<std::string>& pictures, std::vector<Diagnostic>& diags) {
  const auto text = Slurp(issue / file);
  if (!text) {
    diags.push_back({file, "cannot read the article"});
    return std::nullopt;
  }
  // The list is shared with the other readers, so only what is added from here on decides whether
  // this article failed.
  const std::size_t errorsBefore = diags.size();
  std::string out;
  int lineNumber = 0;
  const auto lines = SplitLines(*text);
  for (const std::string& utf8 : lines) {
    ++lineNumber;
    const std::string where = file + ":" + std::to_string(lineNumber);
    const auto line = ToCp437(utf8, where, diags);
    // The dropped line cannot leave a gap in the store, because its diagnostic makes the whole
    // article fail.
    if (!line) continue;
    // The same line is appended as the end mark below, so the text itself must not contain it.
    if (*line == "$Cikkeleje") diags.push_back({where, "the line $Cikkeleje would end the article here"});
    for (std::size_t i = 0; i < line->size(); ++i) {
      // The cast matters where char is signed: a byte above 127 would otherwise compare as a
      // negative number.
      if (static_cast<std::uint8_t>((*line)[i]) != markup::kPicture) continue;
      std::string name;
      markup::ReadArgument(*line, i + 1, line->size(), name);
      // Markers name a picture without its extension and in either case, so the name is lowered
      // and completed before the search.
      if (std::find(pictures.begin(), pictures.end(), Lower(name) + ".gif") == pictures.end())
        diags.push_back({where, "picture marker names '" + name + "', a picture this issue does not carry"});
    }
    // Columns count the visible text alone, while the test after it counts the bytes of the whole
    // line. That second test runs only for a line that fits the window, so a line gets one of the
    // two warnings at most.
    if (const int columns = static_cast<int>(VisibleText(*line).size()); columns > kArticleColumns)
      diags.push_back({where, "line is " + std::to_string(columns) + " columns wide; the article window shows 72", true});
    else if (line->size() > 74)
      diags.push_back({where, "line is " + std::to_string(line->size()) + " bytes; the reader splits lines over 74", true});
    out += *line + "\r\n";
  }
  if (lineNumber > 327)
    diags.push_back({file, std::to_string(lineNumber) + " lines; the reader shows the first 327", true});
  const bool failed = std::any_of(diags.begin() + static_cast<std::ptrdiff_t>(errorsBefore), diags.end(),
                                  [](const Diagnostic& d) { return !d.warning; });
  if (failed) return std::nullopt;
  // The end line belongs to the text and so to the length the catalogue records: an article of the
  // single line "Szia" takes 6 + 12 = 18 bytes.
  return out + "$Cikkeleje\r\n";
}

// Writes one line per item: the title filled up to its field, 11 blanks, then the kind and the
// number in quotes. The numbers must run parallel to the items. With padTo the text grows to
// exactly that size, but one that is already longer is returned as it is.
std::string CatalogueText(const std::vector<CatalogueItem>& items, const std::vector<std::int32_t>& numbers,
                          std::optional<std::size_t> padTo) {
  auto build = [&](std::size_t extra) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
      // The title is filled with blanks to a fixed length, which cuts nothing because
      // ReadCatalogue has refused longer ones.
      std::string title = items[i].title;
      title.resize(Catalogue::kTitleLength, ' ');
      // Blanks inside the number field are dropped by the reader, so the padding goes there.
      const std::size_t blanks = extra / items.size() + (i < extra % items.size() ? 1 : 0);
      // The blanks are shared out evenly and the first items take the remainder: 10 extra bytes
      // over 4 items give 3, 3, 2 and 2.
      out += title + std::string(11, ' ') + '"' + items[i].kind + std::string(blanks, ' ') +
             std::to_string(numbers[i]) + '"';
      if (i + 1 < items.size()) out += "\r\n";
    }
    return out;
  };
  // The first build, without blanks, measures the text, and the second spreads the difference.
  // Each blank adds one byte, so the size comes out exact.
  std::string text = build(0);
  if (padTo && *padTo > text.size()) text = build(*padTo - text.size());
  return text;
}

// Fills an entry up to its slot with a byte that suits its kind, judged by the name's ending. An
// empty name stands for the catalogue or the store, which are text and get blanks. A slot of 0
// adds nothing.
std::vector<std::uint8_t> PadEntry(const std::string& name, std::vector<std::uint8_t> bytes, std::size_t slot) {
  if (EndsWith(name, ".voc") || EndsWith(name, ".wav")) {
    Pad(bytes, slot, 0x80);  // silence for unsigned 8-bit samples: they are played raw
  } else if (EndsWith(name, ".txt") || EndsWith(name, ".diz") || name.empty()) {
    Pad(bytes, slot, ' ');
  } else {
    Pad(bytes, slot, 0);  // GIFs after their trailer, modules after their data, fonts, driver
  }
  return bytes;
}

namespace {

// The catalogue and the article store, made together: the catalogue's numbers are the
// lengths of the texts in the store.
struct Contents {
  std::string catalogue, store;
  // These lines are in CP437 and lack the end line, ready for CheckPages.
  std::map<std::string, std::vector<std::string>> articles;  // each article's lines, by its file
};

// Reads the catalogue, converts its articles and appends each to the store in catalogue order,
// noting its length on the way. The catalogue's text comes last, since it needs all those numbers.
Contents BuildContents(const Options& options, const std::vector<std::string>& pictures,
                       std::optional<std::size_t> catalogueSlot, std::vector<Diagnostic>& diags) {
  const auto items = ReadCatalogue(options.issue, diags);
  Contents c;
  std::vector<std::int32_t> numbers;
  for (const auto& item : items) {
    if (item.kind == 'P') {
      numbers.push_back(item.slot);
      continue;
    }
    const auto text = ConvertArticle(options.issue, item.article, pictures, diags);
    // A failed article still gets a number, because CatalogueText looks numbers up by the item's
    // position.
    numbers.push_back(text ? static_cast<std::int32_t>(text->size()) : 0);
    if (text && text->size() > 65535)
      diags.push_back({item.article, "the text is " + std::to_string(text->size()) +
                                         " bytes; the catalogue's number holds at most 65535"});
    if (!text) continue;
    c.store += *text;
    // An article listed twice is stored twice, but its pages are checked once, since the map is
    // keyed by file.
    auto& lines = c.articles[item.article];
    lines = SplitLines(*text);
    lines.pop_back();  // the end line
  }
  c.catalogue = CatalogueText(items, numbers, catalogueSlot);
  return c;
}

// Takes exactly two digits per byte, in either case, and refuses anything else: "a3" becomes 10 *
// 16 + 3 = 163.
std::optional<std::array<std::uint8_t, CodeWord::kSaltBytes>> HexSalt(const std::string& text) {
  std::array<std::uint8_t, CodeWord::kSaltBytes> salt{};
  if (text.size() != 2 * salt.size()) return std::nullopt;
  for (std::size_t i = 0; i < salt.size(); ++i) {
    unsigned byte = 0;
    for (const char c : text.substr(2 * i, 2)) {
      // std::tolower is undefined for negative values other than EOF, hence the step through
      // unsigned char.
      const auto digit = std::string_view("0123456789abcdef").find(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
      if (digit == std::string_view::npos) return std::nullopt;
      byte = byte * 16 + static_cast<unsigned>(digit);
    }
    salt[i] = static_cast<std::uint8_t>(byte);
  }
  return salt;
}

// Twelve bytes are just enough for a name such as zv_alap6.gif. Quotes and backslashes are
// refused, which also lets DirectorySource write the name into a string literal without escaping
// it.
bool ValidName(const std::string& name) {
  return !name.empty() && name.size() <= 12 &&
         std::none_of(name.begin(), name.end(), [](char c) {
           // Through unsigned char the first test hits only control characters and the blank;
           // bytes above 127 would otherwise be negative and be refused too.
           return static_cast<unsigned char>(c) <= ' ' || std::string_view("\\/:\"*?<>|").find(c) != std::string_view::npos;
         });
}

}  // namespace

// Reads 'key = value' lines for the code word and its salt, and returns what HashCodeWord makes of
// the two. Both are required. If a key is given more than once, the last line counts.
std::optional<CodeWord> ReadSettings(const fs::path& file, std::vector<Diagnostic>& diags) {
  const std::string name = file.filename().string();
  const auto text = Slurp(file);
  if (!text) {
    diags.push_back({name, "missing: the issue's settings name the code word of the restricted articles"});
    return std::nullopt;
  }
  std::optional<std::string> word;
  std::optional<std::array<std::uint8_t, CodeWord::kSaltBytes>> salt;
  int lineNumber = 0;
  for (const std::string& line : SplitLines(*text)) {
    const std::string where = name + ":" + std::to_string(++lineNumber);
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    const auto equals = line.find('=');
    const auto trim = [](std::string s) {
      // On a string of blanks the first erase removes everything, and the second then gets npos +
      // 1, which is 0, and has nothing left to do.
      s.erase(0, s.find_first_not_of(" \t"));
      s.erase(s.find_last_not_of(" \t") + 1);
      return s;
    };
    if (equals == std::string::npos) {
      diags.push_back({where, "expected 'key = value'"});
      continue;
    }
    // The split is at the first '=', so a value may contain further ones.
    const std::string key = trim(line.substr(0, equals)), value = trim(line.substr(equals + 1));
    if (key == "code-word") {
      word = ToCp437(value, where, diags);
      // The word is measured in CP437, one byte per character. A word of the wrong length is
      // reset, so that it counts as missing below.
      if (word && (word->empty() || word->size() > 20)) {
        diags.push_back({where, "the code word has " + std::to_string(word->size()) +
                                    " characters; an answer holds 1 to 20"});
        word.reset();
      }
    } else if (key == "code-word-salt") {
      salt = HexSalt(value);
      if (!salt) diags.push_back({where, "the salt is not 32 hexadecimal digits"});
    } else {
      diags.push_back({where, "unknown setting '" + key + "'"});
    }
  }
  if (!word || !salt) {
    // A missing key is reported only if nothing was said about this file yet; otherwise a rejected
    // value would also be called absent. The prefix matches both the bare name and the name with a
    // line number.
    if (!std::any_of(diags.begin(), diags.end(), [&](const Diagnostic& d) { return d.where.rfind(name, 0) == 0; }))
      diags.push_back({name, std::string("no ") + (word ? "code-word-salt" : "code-word")});
    return std::nullopt;
  }
  auto hashed = HashCodeWord(*word, *salt);
  if (!hashed) diags.push_back({name, "the code word could not be hashed"});
  return hashed;
}

// Reads one line for each of kCreditFields and stores the text in CP437 at the field's own index.
// The fields may come in any order, but each exactly once. A box row must fill its width exactly
// between two bars; other texts need 1 to width characters.
std::optional<CreditTexts> ReadCredits(const fs::path& file, std::vector<Diagnostic>& diags) {
  const std::string name = file.filename().string();
  const auto text = Slurp(file);
  if (!text) {
    diags.push_back({name, "missing: the issue's credits name the magazine and its staff on the closing screen"});
    return std::nullopt;
  }
  const std::size_t errorsBefore = diags.size();
  CreditTexts credits;
  // Holds the line on which each field was first given. Lines count from 1, so 0 means not given
  // yet.
  std::array<int, kCreditFields.size()> givenAt{};
  int lineNumber = 0;
  for (std::string line : SplitLines(*text)) {
    const std::string where = name + ":" + std::to_string(++lineNumber);
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    // Trailing blanks go before the value is cut out, so that the closing bar is the last
    // character; blanks inside the bars survive.
    line.erase(line.find_last_not_of(" \t") + 1);
    const auto equals = line.find('=');
    // Without an '=' this takes the whole line, which the test below reports.
    std::string key = line.substr(0, equals);
    key.erase(key.find_last_not_of(" \t") + 1);
    key.erase(0, key.find_first_not_of(" \t"));
    const auto field = std::find_if(kCreditFields.begin(), kCreditFields.end(), [&](const CreditField& f) { return f.key == key; });
    if (equals == std::string::npos || field == kCreditFields.end()) {
      std::string keys;
      for (const CreditField& f : kCreditFields) keys += (keys.empty() ? "" : ", ") + std::string(f.key);
      diags.push_back({where, equals == std::string::npos ? "expected 'key = |text|'" : "unknown credit '" + key + "' (" + keys + ")"});
      continue;
    }
    const auto k = static_cast<std::size_t>(field - kCreditFields.begin());
    if (givenAt[k]) {
      diags.push_back({where, "'" + key + "' is given twice (first on line " + std::to_string(givenAt[k]) + ")"});
      continue;
    }
    // This is noted before the value is checked, so a field with a faulty value is not also
    // reported as missing at the end.
    givenAt[k] = lineNumber;
    const auto start = line.find_first_not_of(" \t", equals + 1);
    std::string value = start == std::string::npos ? std::string() : line.substr(start);
    if (field->boxRow) {
      // The size test keeps a lone '|' from passing as both the opening and the closing bar.
      if (value.size() < 2 || value.front() != '|' || value.back() != '|') {
        diags.push_back({where, "the " + key + " row is written between two bars: " + key + " = |text|"});
        continue;
      }
      value = value.substr(1, value.size() - 2);
    }
    const auto cp = ToCp437(value, where, diags);
    if (!cp) continue;
    // Widths are compared after conversion, when one byte is one column on the screen.
    if (field->boxRow && cp->size() != field->width) {
      diags.push_back({where, "the " + key + " row is " + std::to_string(cp->size()) + " columns; its place in " +
                                  std::string(field->what) + " holds exactly " + std::to_string(field->width) +
                                  " between the bars"});
      continue;
    }
    if (!field->boxRow && (cp->empty() || cp->size() > field->width)) {
      diags.push_back({where, "the " + key + " line is " + std::to_string(cp->size()) + " columns; " +
                                  std::string(field->what) + " shows 1 to " + std::to_string(field->width)});
      continue;
    }
    credits[k] = *cp;
  }
  for (std::size_t k = 0; k < kCreditFields.size(); ++k)
    if (!givenAt[k]) diags.push_back({name, "no '" + std::string(kCreditFields[k].key) + "' line"});
  // Any new diagnostic spoils the result, so credits that are returned have every field filled in.
  if (diags.size() != errorsBefore) return std::nullopt;
  return credits;
}

// Goes through the manifest in order and appends each entry's padded bytes to the container. An
// entry with a problem is skipped, which leaves the container incomplete, but the diagnostic then
// keeps it from being returned. Checks that need several entries at once, on pages and colours,
// wait until the loop is done.
std::optional<Packed> PackIssue(const Options& options, std::vector<Diagnostic>& diags) {
  const auto manifest = ReadManifest(options.issue / "manifest", diags);
  const auto codeWord = ReadSettings(options.issue / "settings", diags);
  const auto credits = ReadCredits(options.issue / "credits", diags);
  // Collected ahead of the main loop because articles may name pictures that come later in the
  // manifest.
  std::vector<std::string> pictures;
  for (const auto& e : manifest)
    if (EndsWith(e.name, ".gif")) pictures.push_back(Lower(e.name));

  std::optional<Contents> contents;
  Packed packed;
  struct Picture {
    std::string name;
    int line = 0;
    PictureCheck check;
  };
  std::vector<Picture> drawable;
  for (const ManifestEntry& e : manifest) {
    const std::string where = "manifest:" + std::to_string(e.line);
    std::optional<std::string> content;
    if (e.source == "catalogue" || e.source == "store") {
      // Built once, at whichever of the two entries comes first, so that the catalogue's numbers
      // belong to this very store and article problems are not reported twice.
      if (!contents) {
        // The store may precede the catalogue, so the catalogue's slot is looked up here and not
        // taken from the current entry.
        const auto slot = std::find_if(manifest.begin(), manifest.end(), [](const auto& m) { return m.source == "catalogue"; });
        contents = BuildContents(options, pictures, slot == manifest.end() ? std::nullopt : std::optional<std::size_t>(slot->slot),
                                 diags);
      }
      content = e.source == "catalogue" ? contents->catalogue : contents->store;
    } else {
      if (!ValidName(e.name)) {
        diags.push_back({where, "'" + e.name + "' is not a file name the program can copy out"});
        continue;
      }
      // A source starting with "build:" is looked up in the generated directory, with those six
      // characters removed; others are found in the issue.
      content = Slurp(e.source.rfind("build:", 0) == 0 ? options.generated / e.source.substr(6)
                                                       : options.issue / e.source);
      if (!content) {
        diags.push_back({where, "file '" + e.source + "' for " + e.name + " is missing"});
        continue;
      }
      // Conversion comes before the slot check because it changes the size: "a\nb\n" grows from 4
      // to 6 bytes.
      if (EndsWith(e.name, ".txt") || EndsWith(e.name, ".diz")) {
        // Distribution texts are written in UTF-8 with LF and carried as CP437 with CR LF.
        std::string text;
        int lineNumber = 0;
        bool ok = true;
        for (const auto& line : SplitLines(*content)) {
          const auto cp = ToCp437(line, e.source + ":" + std::to_string(++lineNumber), diags);
          ok = ok && cp;
          if (cp) text += *cp + "\r\n";
        }
        if (!ok) continue;
        content = text;
      }
      // The size test comes first, so back() is not called on empty content. The trailer has to be
      // tested before zeros are appended.
      if (EndsWith(e.name, ".gif") &&
          (content->size() < 6 || content->compare(0, 3, "GIF") != 0 || content->back() != 0x3B)) {
        diags.push_back({where, e.source + " is not a GIF file that ends with its trailer"});
        continue;
      }
    }
    const std::string what = e.name == "-" ? "the " + e.source : e.name;
    // This must precede the padding, which never shortens. An entry without a slot has no limit.
    if (e.slot && content->size() > static_cast<std::size_t>(*e.slot)) {
      diags.push_back({where, what + " is " + std::to_string(content->size()) + " bytes, larger than its slot of " +
                                  std::to_string(*e.slot)});
      continue;
    }
    if (EndsWith(e.name, ".gif")) {
      auto check = CheckPicture(*content, e.source);
      if (check.problem) {
        diags.push_back({where, *check.problem});
        continue;
      }
      // The manifest line is kept so that the colour warnings after the loop can point to it.
      drawable.push_back({Lower(e.name), e.line, std::move(check)});
    }
    auto bytes = PadEntry(e.name == "-" ? "" : e.name, std::vector<std::uint8_t>(content->begin(), content->end()),
                          e.slot.value_or(0));
    // Size and checksum cover the padding too. No offset is recorded, so the directory must keep
    // the container's order: after entries of 100 and 50 bytes the next one starts at 150.
    packed.directory.push_back({e.name == "-" ? "" : e.name, static_cast<std::int32_t>(bytes.size()), EntryChecksum(bytes)});
    packed.container.insert(packed.container.end(), bytes.begin(), bytes.end());
  }
  // The pages as the viewer shows them, with the pictures' heights.
  if (contents) {
    std::map<std::string, int> heights;
    // Heights are known only after the loop, as pictures may follow the catalogue in the manifest.
    for (const Picture& p : drawable) heights[p.name] = p.check.height;
    for (const auto& [file, lines] : contents->articles) CheckPages(file, lines, heights, diags);
  }
  // Only the background brings its colours to the screen; every other picture is drawn in them.
  const auto background = std::find_if(drawable.begin(), drawable.end(), [](const Picture& p) { return p.name == "zv_alap6.gif"; });
  for (const Picture& p : drawable) {
    // Without a background there is nothing to compare with, and the background is not compared
    // with itself.
    if (background == drawable.end() || &p == &*background) continue;
    const auto off = ColoursOffPalette(p.check, background->check);
    if (off.empty()) continue;
    std::string list;
    // At most eight colours are listed; the count in the message still gives them all.
    for (std::size_t i = 0; i < off.size() && i < 8; ++i) list += (i ? ", " : "") + std::to_string(off[i]);
    if (off.size() > 8) list += ", ...";
    diags.push_back({"manifest:" + std::to_string(p.line),
                     p.name + " draws with " + std::to_string(off.size()) + " colour" + (off.size() == 1 ? "" : "s") + " (" +
                         list + ") that the main palette of zv_alap6.gif shows otherwise, and the magazine draws it in "
                         "the main palette; " + std::string(kConvertHint),
                     true});
  }
  // Warnings are turned into errors in the caller's own list, so they are also seen as errors
  // there.
  if (options.strict)
    for (Diagnostic& d : diags) d.warning = false;
  if (std::any_of(diags.begin(), diags.end(), [](const Diagnostic& d) { return !d.warning; })) return std::nullopt;
  // Neither optional is tested here: ReadSettings and ReadCredits report a diagnostic whenever
  // they return nullopt, and the check above has then already returned.
  packed.codeWord = *codeWord;
  packed.credits = *credits;
  return packed;
}

// Writes the source text that defines the three Issue functions. Entries keep the order of the
// container.
std::string DirectorySource(const Packed& packed) {
  std::ostringstream out;
  out << "// The resource directory of the issue this program carries. Written by zvpack.\n\n"
         "#include <array>\n\n#include \"core/resources.h\"\n\nnamespace zv {\nnamespace {\n\n"
         "constexpr std::array<ResourceEntry, "
      << packed.directory.size() << "> kEntries = {{\n";
  // std::hex stays in force on the stream, so std::dec must follow the checksum or the next
  // entry's size would come out in hexadecimal.
  for (const auto& e : packed.directory)
    out << "    {\"" << e.name << "\", " << e.size << ", 0x" << std::hex << e.crc << std::dec << "u},\n";
  // The cast prints numbers: a stream would write 8-bit values as characters.
  const auto bytes = [&out](const auto& array) {
    for (std::size_t i = 0; i < array.size(); ++i) out << (i ? ", " : "") << static_cast<int>(array[i]);
  };
  out << "}};\n\n// The code word's salted hash; the word itself is not in the program.\nconstexpr CodeWord kCodeWord{{";
  bytes(packed.codeWord.salt);
  out << "}, {";
  bytes(packed.codeWord.hash);
  out << "}};\n\n// The credits of the closing screen and the help, in code page 437.\nconstexpr Credits kCredits{\n";
  for (std::size_t k = 0; k < kCreditFields.size(); ++k) {
    // The key serves as a member name in a designated initializer, so kCreditFields must list the
    // fields in the order in which Credits declares them.
    out << "    ." << kCreditFields[k].key << " = \"";
    // Octal escapes end after three digits, so no following character can run into one.
    for (const char c : packed.credits[k]) {
      const auto b = static_cast<unsigned char>(c);
      // Quote and backslash would break the literal, and '?' is escaped so that no trigraph can
      // form.
      if (b >= 0x20 && b < 0x7F && c != '"' && c != '\\' && c != '?') {
        out << c;
      } else {
        char escape[8];
        // Byte 0x82 becomes \202; the longest escape, \377, fits the buffer with its terminator.
        std::snprintf(escape, sizeof escape, "\\%03o", b);
        out << escape;
      }
    }
    out << "\",\n";
  }
  out << "};\n\n}  // namespace\n\nstd::span<const ResourceEntry> IssueResourceDirectory() { return kEntries; }\n"
         "const CodeWord& IssueCodeWord() { return kCodeWord; }\n"
         "const Credits& IssueCredits() { return kCredits; }\n\n}  // namespace zv\n";
  return out.str();
}

}  // namespace zv::pack
