#include "ui/restricted_gate.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "content/page_render.h"
#include "content/screen_text.h"
#include "core/screen_layout.h"
#include "platform/dos/cp437.h"

namespace zv {
namespace {

struct WarningText {
  int x, y;
  std::uint8_t colour;
  std::string_view text;
};

// Rows 125 and 165 hold two texts each: the blanks of the colour-251 one leave room for the
// white words, so each row reads as one sentence whose end stands out.
constexpr std::array<WarningText, 12> kWarning = {{
    {265, 105, 239, "DANGER!!"},
    {65, 125, 251, "                               blorvikiumok:"},
    {65, 125, 15, "A cikk elolvasásához szükséges"_cp},
    {65, 135, 15, "-biztonsági övek bekapcsolása és katéter használata kötelezô"_cp},
    {65, 145, 15, "-nézz jól körbe, nehogy meglássa valaki, hogy miket olvasol!"_cp},
    {65, 155, 15, "-gyengébb idegzetûek hagyják el a helyiséget"_cp},
    {65, 165, 251, "          felelôsséget nem vállalunk!"_cp},
    {65, 165, 15, "A cikkért"_cp},
    {65, 175, 15, "Ha valami csúnyát olvasol -esetleg magadról-,"_cp},
    {65, 185, 251, "MI MINDENT LETAGADUNK!"},
    {65, 195, 15, "Vállalod a felelôsséget? (igen,i,y/bármi más)"_cp},
    {235, 205, 15, "Most Te jössz: "_cp},
}};

constexpr std::array<std::string_view, 6> kYes = {"IGEN", "I", "Y", "igen", "i", "y"};
constexpr std::size_t kAnswerLength = 20;  // later characters are dropped
constexpr std::uint8_t kAnswerColour = 17;
constexpr unsigned kMessageMillis = 2000;

// Bytes up to Enter, not echoed: Backspace and the two bytes of an extended key are part of
// the answer like any other.
std::string ReadAnswer(Zv& zv) {
  std::string answer;
  for (std::uint8_t b = zv.m.keys.getch(); b != key::kEnter; b = zv.m.keys.getch())
    if (answer.size() < kAnswerLength) answer.push_back(static_cast<char>(b));
  return answer;
}

struct Message {
  int x, y;
  std::string_view text;
};

// The warning as it reads: the texts of one row laid over each other, as they are drawn.
std::vector<std::string> WarningLines() {
  struct Row {
    int y, x;
    std::string text;
  };
  std::vector<Row> rows;
  for (const WarningText& w : kWarning) {
    if (rows.empty() || rows.back().y != w.y) rows.push_back({w.y, w.x, ""});
    std::string& row = rows.back().text;
    const auto at = static_cast<std::size_t>(w.x - rows.back().x) / 8;
    if (row.size() < at + w.text.size()) row.resize(at + w.text.size(), ' ');
    for (std::size_t i = 0; i < w.text.size(); ++i)
      if (w.text[i] != ' ') row[at + i] = w.text[i];
  }
  std::vector<std::string> lines;
  for (Row& row : rows) lines.push_back(std::move(row.text));
  return lines;
}

void Tell(Zv& zv, std::string heading, const std::vector<std::string>& cp437Lines) {
  const std::vector<std::string_view> views(cp437Lines.begin(), cp437Lines.end());
  TellScreen(zv, std::move(heading), views);
}

// A refusal shown for two seconds in white.
void Refuse(Zv& zv, std::initializer_list<Message> lines) {
  Graphics& g = zv.m.gfx;
  g.setcolor(15);
  UseArea(g, area::kMainWindow);
  g.clearviewport();
  std::vector<std::string> told;
  for (const Message& m : lines) {
    g.outtextxy(m.x, m.y, m.text);
    told.emplace_back(m.text);
  }
  Tell(zv, "Zárolt cikk", told);
  zv.m.delay(kMessageMillis);
  g.clearviewport();
}

}  // namespace

void RestrictedArticleGate(Zv& zv) {
  Graphics& g = zv.m.gfx;
  UseArea(g, area::kMainWindow);
  g.clearviewport();
  for (const WarningText& w : kWarning) {
    g.setcolor(w.colour);
    g.outtextxy(w.x, w.y, w.text);
  }
  g.setcolor(kAnswerColour);
  Tell(zv, "Zárolt cikk", WarningLines());
  const std::string yes = ReadAnswer(zv);
  if (std::find(kYes.begin(), kYes.end(), yes) == kYes.end()) {
    Refuse(zv, {{240, 155, "Rossz válasz!"_cp}});
  } else {
    g.clearviewport();
    g.outtextxy(260, 155, "A kód: "_cp);
    Tell(zv, "Zárolt cikk", {std::string("A kód:"_cp)});
    if (IsCodeWord(zv.resources.codeWord, ReadAnswer(zv))) {
      zv.state.godMode = true;
      UseArea(g, area::kMainWindow);
      return;
    }
    Refuse(zv, {{200, 145, "GOD mode is not activate!"}, {190, 155, "Maradunk a szelíd üzemmódban."_cp}});
  }
  g.setcolor(zv.state.normalColour);
  DrawMenuPage(zv);
  DrawSelectionBar(zv, zv.state.frameColour);
}

}  // namespace zv
