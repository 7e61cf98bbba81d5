#pragma once
// The issue as a web site: `zedo#1.exe --export-html DIR`. Out of the program file's own
// container, read as the magazine reads it (the checked container, the catalogue, the article
// store), it writes static pages that need no script: index.html laid out as the main menu's
// six pages with the titles in their colours, a page for every article with its lines in
// UTF-8, the colour markers in the main palette's colours and the inline pictures at their
// markers, every picture it shows as a PNG drawn by the magazine's own decoder, and the two
// distribution texts in UTF-8. The restricted articles are left out unless the code word is
// given and is the issue's.

#include <filesystem>
#include <optional>
#include <string>

#include "core/resources.h"

namespace zv {

struct SiteOptions {
  std::filesystem::path dir;            // made when missing; else empty or an earlier export
  std::optional<std::string> codeWord;  // UTF-8, as the reader would type it at the gate
};

// Writes the site of the issue `resources` describes; 0 when it is written, otherwise the
// exit code, with `error` saying why in one line (nothing is written then, or only site files).
int ExportSite(const ResourceDirectory& resources, const SiteOptions& options, std::string& error);

}  // namespace zv
