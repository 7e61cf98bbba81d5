#include "content/catalogue.h"

#include <string>

#include "content/number.h"
#include "core/exits.h"
#include "platform/dos/cp437.h"

namespace zv {
namespace {

// The scale under a panel: ticks every 40 pixels, their labels every 39.
void DrawScale(Graphics& g, int tickFrom, int tickTo, int labelY) {
  g.settextstyle(0, 0, 1);
  for (int i = 0; i <= 9; ++i) {
    const std::string label = std::to_string(10 * i);
    g.line(220 + 40 * i, tickFrom, 220 + 40 * i, tickTo);
    g.outtextxy(217 + 39 * i, labelY, label);
  }
}

// The phases of the loading screen's drawing, in order; W and H are the screen's last column
// and row. The lines are drawn with no pause but the drawing pace, the edges with one.

// The left and right edges grow from the middle.
void GrowSideEdges(Machine& m, int W, int H) {
  Graphics& g = m.gfx;
  for (int t = 1; t <= H / 2; ++t) {
    g.putpixel(0, H / 2 - t, 15), g.putpixel(0, H / 2 + t, 15);
    g.putpixel(W, H / 2 - t, 15), g.putpixel(W, H / 2 + t, 15);
    m.delay(4);
  }
}

// Two white lines close in from the edges, each erasing two columns behind it.
void CloseInFromTheEdges(Graphics& g, int W, int H) {
  for (int t = W; t >= W / 2; --t) {
    g.setcolor(15);
    g.line(W - t, 0, W - t, H), g.line(t, 0, t, H);
    g.setcolor(0);
    g.line(W - t - 2, 0, W - t - 2, H), g.line(t + 2, 0, t + 2, H);
  }
}

// The middle line is erased from both ends.
void EraseTheMiddleLine(Machine& m, int W, int H) {
  Graphics& g = m.gfx;
  for (int t = 0; t <= H / 2; ++t) {
    g.putpixel(W / 2, t, 0), g.putpixel(W / 2 + 1, t, 0);
    g.putpixel(W / 2, H - t, 0), g.putpixel(W / 2 + 1, H - t, 0);
    m.delay(4);
  }
}

// A line grows from the middle, splits and moves to the top and the bottom, leaving a frame at
// the edges.
void OpenTheOuterFrame(Graphics& g, int W, int H) {
  g.setcolor(15);
  for (int t = 1; t <= W / 2; ++t) g.line(W / 2 - t, H / 2, W / 2 + t, H / 2);
  for (int t = 1; t <= H / 2; ++t) {
    g.setcolor(15);
    g.rectangle(0, H / 2 - t, W, H / 2 - t), g.rectangle(0, H / 2 + t, W, H / 2 + t);
    g.setcolor(0);
    g.line(2, H / 2 - t + 2, W - 2, H / 2 - t + 2), g.line(2, H / 2 + t - 2, W - 2, H / 2 + t - 2);
  }
}

// The same again, 4 pixels inside the first frame.
void OpenTheInnerFrame(Graphics& g, int W, int H) {
  g.setcolor(15);
  for (int t = 1; t <= W / 2 - 4; ++t) g.line(W / 2 - t, H / 2, W / 2 + t, H / 2);
  for (int t = 1; t <= H / 2 - 4; ++t) {
    g.setcolor(15);
    g.rectangle(4, H / 2 - t, W - 4, H / 2 - t), g.rectangle(4, H / 2 + t, W - 4, H / 2 + t);
    g.setcolor(0);
    g.rectangle(6, H / 2 - t + 2, W - 6, H / 2 - t + 2), g.rectangle(6, H / 2 + t - 2, W - 6, H / 2 + t - 2);
  }
}

// Two rules grow from the middle, under the heading and over the bottom edge.
void GrowTheRules(Graphics& g, int W, int H) {
  g.setcolor(15);
  for (int t = 1; t <= W / 2 - 4; ++t) {
    g.line(W / 2 - t, 60, W / 2 + t, 60);
    g.line(W / 2 - t, H - 20, W / 2 + t, H - 20);
  }
}

// The heading and the two panels, titles and palette, with their scales.
void DrawHeadingAndPanels(Graphics& g, int W) {
  g.setcolor(14);
  g.settextstyle(7, 0, 6);
  g.outtextxy(100, 5, "Loading ZV data...");
  g.setcolor(15);
  g.settextstyle(5, 0, 4);
  g.outtextxy(30, 80, "Cikkek címei "_cp);
  int h = g.textheight("h");
  g.rectangle(24, 92, W - 24, 84 + h);
  g.settextstyle(0, 0, 1);
  const int h8 = g.textheight("h");
  DrawScale(g, 112 + h8, 107 + h8, 115 + h8);
  g.settextstyle(5, 0, 4);
  g.outtextxy(30, 160, "Paletta ");
  h = g.textheight("h");
  g.rectangle(24, 172, W - 24, 164 + h);
  DrawScale(g, 193 + h8, 188 + h8, 194 + h8);
}

}  // namespace

void ShowLoadingScreen(Zv& zv) {
  Machine& m = zv.m;
  Graphics& g = m.gfx;
  const int W = g.getmaxx(), H = g.getmaxy();
  GrowSideEdges(m, W, H);
  CloseInFromTheEdges(g, W, H);
  EraseTheMiddleLine(m, W, H);
  OpenTheOuterFrame(g, W, H);
  OpenTheInnerFrame(g, W, H);
  GrowTheRules(g, W, H);
  DrawHeadingAndPanels(g, W);
}

void AdvanceProgress(Zv& zv, std::uint8_t n) {
  for (int k = zv.state.progress; k <= zv.state.progress + n; ++k) zv.m.gfx.line(220 + k, 100, 220 + k, 110);
  zv.state.progress = static_cast<std::uint16_t>(zv.state.progress + n);
}

void LoadCatalogue(Zv& zv) {
  DosFile file;
  if (Files::TryOpenPath(zv.resources.programFilePath, DosFile::Mode::kRead, file) != DosError::kNone)
    FatalMessage(zv, std::string(kProgramFileName) + std::string("file-t nem tudtam megnyitni."_cp));
  file.Seek(zv.resources.EntryOffset(2));
  BufferedReader in(file);
  Catalogue& c = zv.catalogue;
  for (int n = 1; n <= Catalogue::kEntries; ++n) {
    std::string title;
    for (std::size_t i = 0; i < Catalogue::kTitleLength; ++i) title.push_back(static_cast<char>(in.ReadByte()));
    c.titles[n] = title;
    std::uint8_t last = 0;
    for (int i = 0; i < 12; ++i) last = in.ReadByte();
    if (last != '"') FatalMessage(zv, "Súlyos hiba!"_cp);
    c.kinds[n] = static_cast<ItemKind>(in.ReadByte());
    std::string number;
    for (std::uint8_t b = in.ReadByte(); b != '"'; b = in.ReadByte())
      if (b != ' ') number.push_back(static_cast<char>(b));
    const auto value = ConvertNumber(number);
    if (!value) FatalMessage(zv, "Súlyos hiba!"_cp);
    c.numbers[n] = static_cast<std::int16_t>(*value & 0xFFFF);
    in.ReadByte(), in.ReadByte();
    AdvanceProgress(zv, 3);
  }
  AdvanceProgress(zv, 34);
  file.Close();
}

}  // namespace zv
