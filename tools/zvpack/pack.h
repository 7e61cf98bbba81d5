#pragma once
// zvpack: turns an issue folder into the resource container the program carries, and the
// resource directory the program is compiled with. Authors' mistakes are reported with
// file:line and a plain message; nothing is written while any is left.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/code_word.h"
#include "core/credits.h"

namespace zv::pack {

struct Diagnostic {
  std::string where;  // "catalogue:12", "articles/x.txt:3", "manifest:7"
  std::string message;
  bool warning = false;
  std::string Text() const { return where + ": " + (warning ? "warning: " : "") + message; }
};

struct ManifestEntry {
  std::string name;    // "-" for an entry the program reads in place
  std::string source;  // a path in the issue folder, "build:<path>", "catalogue" or "store"
  std::optional<std::int32_t> slot;
  int line = 0;
};

struct CatalogueItem {
  char kind = 'C';
  int slot = 0;         // for 'P'
  std::string article;  // for the others: the text file, relative to the issue folder
  std::string title;    // CP437
  int line = 0;
};

// The issue's credits in CP437, one text for each of kCreditFields, in its order.
using CreditTexts = std::array<std::string, 7>;

// The lines of the credits file: each key once, in any order. A box row is written between two
// bars, so that its blanks survive an editor, and must fill its place exactly; the release line
// stands as it is, at most as wide as the help page.
struct CreditField {
  std::string_view key;
  std::string_view Credits::*member;
  std::size_t width;
  bool boxRow;
  std::string_view what;  // for the messages
};
inline constexpr std::array<CreditField, 7> kCreditFields = {{
    {"masthead", &Credits::masthead, Credits::kBoxWidth, true, "the outer box"},
    {"rights", &Credits::rights, Credits::kBoxWidth, true, "the outer box"},
    {"editor", &Credits::editor, Credits::kStaffWidth, true, "the staff box"},
    {"roles", &Credits::roles, Credits::kStaffWidth, true, "the staff box"},
    {"address", &Credits::address, Credits::kStaffWidth, true, "the staff box"},
    {"contact", &Credits::contact, Credits::kBoxWidth, true, "the outer box"},
    {"release", &Credits::release, Credits::kReleaseWidth, false, "the help page"},
}};

// The credits as the program holds them, viewing `texts`.
inline Credits CreditsOf(const CreditTexts& texts) {
  Credits credits;
  for (std::size_t k = 0; k < kCreditFields.size(); ++k) credits.*kCreditFields[k].member = texts[k];
  return credits;
}

struct Options {
  std::filesystem::path issue;      // holds manifest, catalogue, articles and the files
  std::filesystem::path generated;  // where build: sources are found
  bool strict = false;              // every warning is an error
};

struct Packed {
  std::vector<std::uint8_t> container;
  struct Entry {
    std::string name;  // empty for the catalogue and the store
    std::int32_t size = 0;
    std::uint32_t crc = 0;  // EntryChecksum of its bytes, checked before anything is copied out
  };
  std::vector<Entry> directory;
  CodeWord codeWord;  // the hash of the issue's code word, never the word itself
  CreditTexts credits;
};

constexpr int kArticleColumns = 72;

std::vector<ManifestEntry> ReadManifest(const std::filesystem::path& file, std::vector<Diagnostic>& diags);
std::vector<CatalogueItem> ReadCatalogue(const std::filesystem::path& issue, std::vector<Diagnostic>& diags);
// The issue's settings file: "key = value" lines, # comments. It names the code word of the
// restricted articles (code-word, at most 20 CP437 characters) and the salt of its hash
// (code-word-salt, 32 hexadecimal digits, fixed so that every build packs the same bytes).
std::optional<CodeWord> ReadSettings(const std::filesystem::path& file, std::vector<Diagnostic>& diags);
// The issue's credits file: "key = |text|" lines (kCreditFields), # comments.
std::optional<CreditTexts> ReadCredits(const std::filesystem::path& file, std::vector<Diagnostic>& diags);

// An article as the store holds it: CP437, CR LF, the "$Cikkeleje" line at its end.
std::optional<std::string> ConvertArticle(const std::filesystem::path& issue, const std::string& file,
                                          const std::vector<std::string>& pictures, std::vector<Diagnostic>& diags);

// The catalogue text: per item the 44-byte title, 11 blanks, the quoted kind and number, CR LF
// between lines. `padTo` spreads blanks into the number fields until the text is that long.
std::string CatalogueText(const std::vector<CatalogueItem>& items, const std::vector<std::int32_t>& numbers,
                          std::optional<std::size_t> padTo);

// Pads an entry to its slot the way its kind allows.
std::vector<std::uint8_t> PadEntry(const std::string& name, std::vector<std::uint8_t> bytes, std::size_t slot);

std::optional<Packed> PackIssue(const Options& options, std::vector<Diagnostic>& diags);

// The C++ source of the resource directory.
std::string DirectorySource(const Packed& packed);

}  // namespace zv::pack
