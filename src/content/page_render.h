#pragma once
// The three drawings of the magazine's texts: the menu page, the selection bar with the
// status line's fields, and the article page, with their markup bytes.

#include <cstdint>
#include <string>

#include "content/markup.h"

namespace zv {

struct Zv;

void DrawMenuPage(Zv& zv);
void DrawSelectionBar(Zv& zv, std::uint8_t colour);
void DrawArticlePage(Zv& zv);

// The page counter of the status line: the page's digits, "/" and the number of pages.
void DrawPageCounter(Zv& zv, int page, const std::string& pages);

}  // namespace zv
