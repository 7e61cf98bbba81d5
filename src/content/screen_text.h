#pragma once
// The magazine's screens told to the host as text (see ScreenText in the host's wall): the menu
// page with the title under the bar, the article page, and screens of fixed lines such as the
// help. Each screen tells it just before it waits for a key, so the text is the screen's own
// at every moment the reader could act.

#include <span>
#include <string>
#include <string_view>

namespace zv {

struct Zv;

void TellMenuScreen(Zv& zv);
// page and pages as the viewer's page counter shows them.
void TellArticleScreen(Zv& zv, int page, const std::string& pages);
// heading in UTF-8, the lines in CP437 as the screen draws them.
void TellScreen(Zv& zv, std::string heading, std::span<const std::string_view> cp437Lines);

// A text as it reads: CP437 decoded, the colour switches and colour markers gone, a picture
// marker (where the place draws pictures) as the picture's name in brackets, trailing blanks
// dropped; ô and û, the magazine's ő and ű, read as ő and ű.
std::string ReadableText(std::string_view cp437, bool pictureMarkers);

}  // namespace zv
