/*
 * Renders a set of PNG screenshots that show the drawn pictures in place: the main menu, section
 * and article pages, enlargements, the colour page and the intro pictures. The catalogue is read
 * once into parallel lists, from which the screens take their titles, item numbers and article
 * files. A screen starts from a blank 640x480 canvas with the main palette, is built up by pasting
 * decoded GIFs and writing text, and is then saved. The steps share one canvas, so the viewport
 * left by one helper is the one the next draws in.
 */
#include "sheet.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "canvas.h"
#include "content/markup.h"
#include "content/number.h"
#include "gif/gif_picture.h"
#include "palette.h"
#include "pictures.h"
#include "platform/dos/cp437.h"
#include "platform/video/graphics.h"
#include "platform/host/headless_host.h"

namespace zv::art {
namespace {

namespace fs = std::filesystem;

// Coordinates passed to Put, Write and MarkedUp count from the corner of the current viewport. A
// method that needs another window has to set it itself, since helpers such as StatusFields do not
// put the old one back.
class Sheet {
 public:
  // The sheet writes with the 8x8 font only; its machine works in the pictures' folder, so
  // the magazine's own decoder reads them from there.
  Sheet(const fs::path& artDir, const fs::path& issueDir, const fs::path& outDir)
      : issue_(issueDir), out_(outDir), c_(artDir) {
    fs::create_directories(out_);
    // StatusFields, MenuPage and the section lookup index the lists filled here, so this must run
    // before a screen is drawn.
    ReadCatalogue();
  }

  void All() {
    MainScreen();
    // Width marks out the section pictures: 602 pixels fill columns 19 to 620 of the page, where
    // SectionScreen puts them.
    for (const Picture& p : IssuePictures())
      if (p.width == 602) SectionScreen(p.file);
    ArticleScreens();
    StatusZoom();
    Enlarged("zoom-people.png", {{"quv.gif", 3}, {"rux.gif", 3}, {"mirel.gif", 3}, {"pelko.gif", 3}, {"gubor.gif", 3}});
    Enlarged("zoom-things.png", {{"lakat.gif", 3}, {"blorvik.gif", 2}, {"lista.gif", 2}});
    ColourScreen();
    Intro();
  }

 private:
  // A picture drawn by the GIF decoder off the visible screen, to be copied about.
  const Image& Drawn(const std::string& file) {
    auto it = pictures_.find(file);
    if (it == pictures_.end()) {
      const auto saved = c_.screen().pixels;
      const ViewportSettings view = c_.g().getviewsettings();
      // With the window on the full screen, the picture drawn at 0,0 lands where pixel(), read
      // from 0,0 below, expects it, even if the caller was working in a smaller window.
      c_.g().setviewport(0, 0, 639, 479, true);
      std::uint16_t strip = 0;
      auto picture = GifPicture::open(c_.machine().files, c_.machine().gfx, strip, file, false, 0, 0, false);
      picture->draw();
      if (picture->status() != GifStatus::kOk)
        throw std::runtime_error(file + ": " + std::string(GifStatusText(picture->status())));
      Image img(picture->width(), picture->height());
      for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) img.set(x, y, c_.screen().pixel(x, y));
      // The picture is released before the pixels go back, so the restored screen is the last
      // state written.
      picture.reset();
      c_.screen().pixels = saved;
      c_.g().setviewport(view.left, view.top, view.right, view.bottom, view.clip);
      it = pictures_.emplace(file, std::move(img)).first;
    }
    return it->second;
  }

  void Put(const std::string& file, int x, int y) {
    const Image& img = Drawn(file);
    Graphics& g = c_.g();
    for (int py = 0; py < img.height; ++py)
      for (int px = 0; px < img.width; ++px) g.putpixel(x + px, y + py, img.at(px, py));
  }

  void Fresh() {
    c_.Begin(640, 480);
    const auto pal = MainPalette();
    c_.screen().palette = pal;
    // The loading screen leaves its own white and yellow in 14 and 15, as the table has them.
  }

  void Save(const std::string& name) {
    if (!SaveScreenshot(c_.screen(), out_ / name)) throw std::runtime_error("cannot write " + (out_ / name).string());
  }

  // Splits a line at tabs into kind, value and title; blank lines and lines starting with # are
  // skipped. Kind P stores the value as a one-based picture slot and leaves the file name empty;
  // other kinds store it as an article file with slot 0. A P line whose value does not start with
  // a number makes std::stoi throw.
  void ReadCatalogue() {
    std::ifstream in(issue_ / "catalogue");
    if (!in) throw std::runtime_error("no catalogue in " + issue_.string());
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream fields(line);
      std::string kind, what, title;
      std::getline(fields, kind, '\t');
      std::getline(fields, what, '\t');
      std::getline(fields, title);
      auto cp = Utf8ToCp437(title);
      // A title that cannot be converted is kept as read, so the three lists stay the same length
      // and share an index.
      titles_.push_back(cp ? *cp : title);
      files_.push_back(kind == "P" ? std::string() : what);
      slots_.push_back(kind == "P" ? std::stoi(what) : 0);
    }
  }

  // Text the way the magazine writes it: font 0, left and bottom justified.
  void Write(int x, int y, std::string_view text, std::uint8_t colour) {
    Graphics& g = c_.g();
    g.settextstyle(0, 0, 1);
    g.settextjustify(just::kLeft, just::kBottom);
    g.setcolor(colour);
    g.outtextxy(x, y, text);
  }

  // A line with the markup the article pages honour: highlight, colour and picture markers.
  void MarkedUp(int x, int y, std::string_view text, std::uint8_t base) {
    Graphics& g = c_.g();
    g.settextstyle(0, 0, 1);
    g.settextjustify(just::kLeft, just::kBottom);
    g.setcolor(base);
    g.moveto(x, y);
    std::string arg;
    // The loop has no step of its own: each branch must move i on, either by one or to the
    // position ReadArgument returns.
    for (std::size_t i = 0; i < text.size();) {
      const auto b = static_cast<std::uint8_t>(text[i]);
      if (b == markup::kHighlight) {
        g.setcolor(role::kHighlight), ++i;
      } else if (b == markup::kBase) {
        g.setcolor(base), ++i;
      } else if (b == markup::kColour) {
        i = markup::ReadArgument(text, i + 1, text.size(), arg);
        // An argument that is not a number leaves the colour as it was. Larger values keep only
        // their low byte, so 300 would give 44.
        if (const auto colour = ConvertNumber(arg)) g.setcolor(static_cast<std::uint8_t>(*colour & 0xFF));
      } else if (b == markup::kPicture) {
        i = markup::ReadArgument(text, i + 1, text.size(), arg);
        // The picture hangs from the pen, which stays where it is.
        const int px = g.getx(), py = g.gety();
        Put(arg + ".gif", px, py);
        // Put may have to decode the picture, and Drawn then sets the viewport twice, which in BGI
        // sends the pen back to the corner. Without this the rest of the line would start there.
        g.moveto(px, py);
      } else {
        // In BGI outtext moves the pen on only for left-justified horizontal text, so the style
        // and justification set above are what carry the line forward.
        g.outtext(text.substr(i, 1)), ++i;
      }
    }
  }

  // Leaves the viewport on the full screen, which SectionScreen relies on when it places its
  // picture in screen coordinates.
  void SoundBars() {
    Graphics& g = c_.g();
    g.setviewport(0, 0, 639, 479, false);
    for (int i = 0; i <= 64; ++i) c_.Line(2, 448 - i, 15, 448 - i, role::kSoundBar);
    // Both bars have 65 steps, from row 448 up to 384. Here the lowest 13 are lit and the rest are
    // drawn in colour 0.
    for (int i = 0; i <= 64; ++i) c_.Line(623, 448 - i, 637, 448 - i, i <= 12 ? role::kSoundBar : 0);
    g.settextstyle(0, 0, 1);
    g.settextjustify(just::kLeft, just::kTop);
    g.setcolor(15);
    g.outtextxy(5, 415, "6"), g.outtextxy(5, 425, "4");
    g.outtextxy(626, 415, "1"), g.outtextxy(626, 425, "2");
    g.settextjustify(just::kLeft, just::kBottom);
    g.outtextxy(5, 395, "+"), g.outtextxy(5, 445, "-");
    g.outtextxy(626, 395, "*"), g.outtextxy(626, 445, "/");
  }

  // The item number is one-based and must exist in the catalogue. The window ends up on the title
  // field, so callers that go on drawing must set their own.
  void StatusFields(int item, const std::string& counter) {
    Graphics& g = c_.g();
    g.setviewport(86, 464, 125, 477, false);
    Write(10, 11, std::to_string(item) + ".", 15);
    g.setviewport(125, 464, 194, 477, false);
    Write(10, 11, counter, role::kNormalText);
    g.setviewport(210, 464, 550, 477, false);
    std::string t = titles_[item - 1];
    std::string plain;
    // Only the highlight and base markers are dropped, as Write would print them as characters;
    // other bytes pass through.
    for (const char ch : t)
      if (static_cast<std::uint8_t>(ch) != markup::kHighlight && static_cast<std::uint8_t>(ch) != markup::kBase)
        plain += ch;
    Write(3, 11, plain, 15);
  }

  // Shows up to 20 titles, 10 pixels apart. The chosen one, counted from 1, is left out of the
  // loop and drawn last inside its frame: for 3 the frame runs from 20 to 30, with the title at 30
  // and its copy one pixel up and left at 29.
  void MenuPage(int selected) {
    Graphics& g = c_.g();
    g.setviewport(136, 181, 498, 401, false);
    g.clearviewport();
    for (int r = 0; r < 20 && r < static_cast<int>(titles_.size()); ++r) {
      const std::string& t = titles_[r];
      if (r + 1 == selected) continue;
      MarkedUp(10, 10 * r + 10, t.substr(0, t.size()), role::kNormalText);
    }
    const int y = 10 * (selected - 1);
    c_.g().setcolor(role::kFrame);
    g.rectangle(1, y, 351, y + 10);
    const std::string& t = titles_[selected - 1];
    // A title with highlight markers goes through MarkedUp, which interprets them, and gets no
    // shifted copy.
    if (t.find(static_cast<char>(markup::kHighlight)) == std::string::npos) {
      Write(10, y + 10, t, role::kFrame);
      Write(9, y + 9, t, role::kTitleCopy);
    } else {
      MarkedUp(10, y + 10, t, role::kFrame);
    }
  }

  void MainScreen() {
    Fresh();
    Put("zv_alap6.gif", 0, 0);
    SoundBars();
    MenuPage(3);
    StatusFields(3, "1/6");
    Save("00-main-screen.png");
  }

  void SectionScreen(const std::string& file) {
    // The section-picture table: slot k of a picture item shows the k-th name.
    static constexpr const char* kSlots[] = {"a_mult",  "jatek",    "mr_x",    "inpho",  "war_had",
                                             "ubul",    "tp-hiba",  "verskot", "villam", "hirdet",
                                             "joestet", "homokora", "olvasok", "opti",   "porsica"};
    Fresh();
    Put("zv_alap6.gif", 0, 0);
    SoundBars();
    Put(file, 19, 104);
    // Article entries have slot 0, so the empty file name must be tested first, or the table would
    // be read at index -1. Slot 11, for example, gives joestet. If no entry matches, item 1
    // stands; if several do, the last wins.
    int item = 1;
    for (std::size_t i = 0; i < titles_.size(); ++i)
      if (files_[i].empty() && file == std::string(kSlots[slots_[i] - 1]) + ".gif") item = static_cast<int>(i) + 1;
    // Rounds up to the menu page of 20 titles: item 20 is on page 1 and item 21 on page 2.
    StatusFields(item, std::to_string((item + 19) / 20) + "/6");
    Save("sec-" + file.substr(0, file.size() - 4) + ".png");
  }

  // A file that cannot be opened gives an empty list, and ArticleScreens then passes over the
  // article.
  std::vector<std::string> ArticleLines(const std::string& file) {
    std::ifstream in(issue_ / file);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
      auto cp = Utf8ToCp437(line);
      lines.push_back(cp ? *cp : line);
    }
    return lines;
  }

  void ArticleScreens() {
    for (std::size_t i = 0; i < files_.size(); ++i) {
      if (files_[i].empty()) continue;
      const auto lines = ArticleLines(files_[i]);
      int first = -1;
      std::string name;
      for (std::size_t k = 0; k < lines.size() && first < 0; ++k) {
        const auto at = lines[k].find(static_cast<char>(markup::kPicture));
        if (at == std::string::npos) continue;
        first = static_cast<int>(k);
        markup::ReadArgument(lines[k], at + 1, lines[k].size(), name);
      }
      // One screen is made for each picture name, from the first article whose first marker names
      // it.
      if (first < 0 || done_.contains(name)) continue;
      done_.insert({name, true});
      Fresh();
      Put("zv_alap6.gif", 0, 0);
      SoundBars();
      c_.g().setviewport(0, 0, 639, 479, false);
      Put("fel.gif", 0, 462);
      Put("le.gif", 622, 462);
      StatusFields(static_cast<int>(i) + 1, "1/3");
      Graphics& g = c_.g();
      const int top = first / 20 * 20;
      g.setviewport(39, 164, 620, 451, true);
      // The article page's order: the odd rows downwards, then the even rows upwards.
      static constexpr int kOrder[] = {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 18, 16, 14, 12, 10, 8, 6, 4, 2, 0};
      // Order matters where a picture spans several rows: one hanging from row 7 is pasted before
      // the text of rows 9 and 8, which is written over it.
      for (const int r : kOrder) {
        const int n = top + r;
        if (n < static_cast<int>(lines.size())) MarkedUp(0, 10 * r + 10, lines[n], role::kNormalText);
        g.setviewport(39, 164, 620, 451, true);
      }
      Save("art-" + name + ".png");
    }
  }

  // The status line's two ends, four times enlarged: at rest, pressed, and in the viewer.
  void StatusZoom() {
    struct Row {
      std::vector<std::pair<std::string, Point>> over;
      int left;
    };
    const Row rows[] = {
        {{}, 0},
        {{{"balra.gif", {0, 462}}, {"szin.gif", {29, 462}}}, 0},
        {{{"fel.gif", {0, 462}}}, 0},
        {{{"fel_ins.gif", {0, 462}}}, 0},
        {{}, 560},
        {{{"jobbra.gif", {621, 462}}, {"ment.gif", {564, 462}}}, 560},
        {{{"le.gif", {622, 462}}}, 560},
        {{{"le_ins.gif", {622, 462}}}, 560},
    };
    std::vector<Image> strips;
    for (const Row& row : rows) {
      Fresh();
      Put("zv_alap6.gif", 0, 0);
      for (const auto& [file, at] : row.over) Put(file, at.x, at.y);
      Image strip(80, 24);
      // The strip covers the bottom 24 rows of the screen, 456 to 479.
      for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 80; ++x) strip.set(x, y, c_.screen().pixel(row.left + x, 456 + y));
      strips.push_back(strip);
    }
    // The left end on the left half, the right end on the right half.
    Fresh();
    for (std::size_t k = 0; k < strips.size(); ++k) {
      // A strip enlarges to 320x96 and rows are 120 apart, so two columns of four fill 640x480.
      // Strip 5 goes to 320,120.
      const int ox = k < 4 ? 0 : 320, oy = static_cast<int>(k % 4) * 120;
      for (int y = 0; y < 24 * 4; ++y)
        for (int x = 0; x < 80 * 4; ++x) c_.g().putpixel(ox + x, oy + y, strips[k].at(x / 4, y / 4));
    }
    Save("zoom-status.png");
  }

  // Pictures enlarged side by side, rows filled from the left.
  void Enlarged(const std::string& name, const std::vector<std::pair<std::string, int>>& pictures) {
    Fresh();
    int x = 0, y = 0, rowHeight = 0;
    for (const auto& [file, scale] : pictures) {
      const Image& img = Drawn(file);
      // Starts a new row when the picture would pass the right edge. Pictures 100 wide at scale 3
      // start at 0 and 308; a third would reach 916, so it wraps.
      if (x + img.width * scale > 640) x = 0, y += rowHeight + 8, rowHeight = 0;
      for (int py = 0; py < img.height * scale; ++py)
        for (int px = 0; px < img.width * scale; ++px) c_.g().putpixel(x + px, y + py, img.at(px / scale, py / scale));
      x += img.width * scale + 8;
      rowHeight = std::max(rowHeight, img.height * scale);
    }
    Save(name);
  }

  void ColourScreen() {
    Fresh();
    Put("zv_alap6.gif", 0, 0);
    SoundBars();
    c_.g().setviewport(0, 0, 639, 479, false);
    Put("szin.gif", 29, 462);
    Graphics& g = c_.g();
    g.setviewport(19, 104, 620, 461, true);
    g.clearviewport();
    g.setviewport(39, 164, 620, 451, true);
    // Colour n is a one-pixel stripe at column 150 + n, so the letters written below at 150 plus
    // their colour start right above their own stripe.
    for (int col = 1; col <= 255; ++col) {
      g.setcolor(static_cast<std::uint8_t>(col));
      g.line(150 + col, 200, 150 + col, 210);
    }
    const struct {
      const char* marker;
      std::uint8_t colour;
      std::string_view label;
      int y;
    } lines[] = {{"L", role::kFrame, "        Kijelölés színe.      Változtat: 1,Q  Színkód: "_cp, 20},
                 {"N", role::kNormalText, "        Normál szöveg színe.  Változtat: 2,W  Színkód: "_cp, 30},
                 {"K", role::kHighlight, "        Kiemelt szöveg színe. Változtat: 3,E  Színkód: "_cp, 40}};
    for (const auto& l : lines) {
      Write(150 + l.colour, 195, l.marker, l.colour);
      Write(20, l.y, std::string(l.label) + std::to_string(l.colour), l.colour);
    }
    Save("colours.png");
  }

  void Intro() {
    Fresh();
    auto& pal = c_.screen().palette;
    // Fresh reloads the main palette, so these changes must come after it. Components run from 0
    // to 63 as on the VGA; entry 15 is black here and light grey for the second picture.
    pal[12] = {21, 63, 21}, pal[10] = {63, 21, 21}, pal[8] = {0, 0, 0}, pal[9] = {0, 0, 0}, pal[15] = {0, 0, 0};
    Put("blorvik2.gif", 0, 0);
    Save("intro-blorvik2.png");
    Fresh();
    pal[15] = {54, 54, 54}, pal[8] = {26, 26, 26}, pal[9] = {0, 0, 0}, pal[10] = {0, 0, 0}, pal[12] = {0, 0, 0};
    Put("danger.gif", 10, 167);
    Save("intro-danger.png");
  }

  fs::path issue_, out_;
  Canvas c_;
  std::map<std::string, Image> pictures_;
  std::vector<std::string> titles_, files_;
  // One-based section slot, or 0 for an article.
  std::vector<int> slots_;
  // Used as a set: the keys are picture names without .gif, and only their presence is tested.
  std::map<std::string, bool> done_;
};

}  // namespace

// Failures surface as exceptions to the caller; screenshots saved before one stay in the output
// folder.
void MakeContactSheet(const fs::path& artDir, const fs::path& issueDir, const fs::path& outDir) {
  Sheet(artDir, issueDir, outDir).All();
}

}  // namespace zv::art
