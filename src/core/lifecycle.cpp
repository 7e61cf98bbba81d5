/*
 * Runs the magazine from start to exit code: RunProgram hands StartUpAndRun to RunGuarded, which
 * turns the exceptions that end a run early into codes. The start-up runs the resource phase,
 * starts sound and graphics, loads the catalogue and resets the reader state before the main menu
 * takes over. When the menu returns, graphics are closed, text mode is set and the sound is
 * closed, in that order. The fatal stops close the sound themselves and then throw ProgramExit, so
 * nothing after them in the start-up runs.
 */
#include "core/lifecycle.h"

#include <string>

#include "content/catalogue.h"
#include "content/screen_layout.h"
#include "core/resources.h"
#include "gif/show_picture.h"
#include "platform/cp437.h"
#include "sound/sound_config.h"
#include "ui/main_menu.h"

namespace zv {
namespace {

// The catalogue and the articles are read out of the program file under its fixed name.
constexpr std::string_view kProgramFileName = "zedo#1.exe";

constexpr std::array<std::string_view, 16> kSectionPictures = {
    "",        "a_mult",   "jatek",   "mr_x",    "inpho",    "war_had", "ubul",  "tp-hiba",
    "verskot", "villam",   "hirdet",  "joestet", "homokora", "olvasok", "opti",  "porsica"};

// Graphics mode 2 of the 256-colour driver: 640x480.
void StartGraphics(Zv& zv) {
  int driver = zv.m.gfx.installuserdriver("SVGA256");
  int mode = 2;
  zv.m.gfx.initgraph(driver, mode, "");
  if (zv.m.gfx.graphresult() != 0) FatalMessage(zv, "Grafikus hiba."_cp);
}

}  // namespace

bool IntroSkipped(const Zv& zv) { return !zv.args.empty() && zv.args[0] == "-n"; }

void FillSectionPictures(Zv& zv) {
  // Slot 0 is skipped and keeps what it held; the names go to slots 1 to 15, so zv.sectionPictures
  // must reach slot 15.
  for (std::size_t slot = 1; slot < kSectionPictures.size(); ++slot)
    zv.sectionPictures[slot] = std::string(kSectionPictures[slot]);
}

void ResetReaderState(Zv& zv) {
  ReaderState& s = zv.state;
  s.godMode = false;
  s.diskActivity = false;
  s.driveLights = false;
  s.pageWipe = true;
  s.driveLightPattern = 0;
  // The item, the page and the bar must agree: menu row r is drawn at 10 * r + 10 and the bar's
  // title at barOffset + 10, so item 1 in the top row of page 1 needs offset 0.
  s.currentItem = 1;
  s.firstItem = 1;
  s.barInset = 1;
  s.barOffset = 0;
  s.normalColour = 254;
  s.frameColour = 109;
  s.highlightColour = 246;
  s.pageNumber = 1;
  zv.sound.currentTrack = 1;
}

void CloseSoundSystem(Zv& zv) { zv.m.kit.CloseSoundSystem(); }

void FatalError(Zv& zv, std::string_view text) {
  zv.m.console.WriteLine(std::string("Error: ") + std::string(text));
  CloseSoundSystem(zv);
  throw ProgramExit{0};
}

void FatalMessage(Zv& zv, std::string_view text) {
  zv.m.console.WriteLine(text);
  CloseSoundSystem(zv);
  throw ProgramExit{0};
}

int StartUpAndRun(Zv& zv) {
  Machine& m = zv.m;
  // The resource phase compares this size with the sum of the entries, so the measuring has to
  // come first; with no entries the sum is 0 and the file is not opened here.
  if (!zv.resources.entries.empty()) MeasureProgramFile(zv);
  RunResourcePhase(zv);                                // 1
  // Step 2 (intro) and steps 6-8 (first track, preferences, click) arrive with their screens.
  StartSound(zv);                                      // 3-5
  zv.sound.effectChannel = 0;

  StartGraphics(zv);                                   // 9
  ShowLoadingScreen(zv);                               // 10
  zv.state.progress = 0;                               // 11
  LoadCatalogue(zv, kProgramFileName);
  zv.state.progress = 0;
  FillSectionPictures(zv);                             // 12
  // The background, whose colour table is the palette of the whole main phase.
  ShowPicture(zv, "zv_alap6.gif", true, 0, 0, false);  // 13
  // The second pair of calls replaces this one: text is left in style 0, size 1, with
  // justification 0, 0.
  m.gfx.settextstyle(1, 0, 5);                         // 14
  m.gfx.settextjustify(1, 1);
  m.gfx.settextstyle(0, 0, 1);
  m.gfx.settextjustify(0, 0);
  m.keys.SetBreakChecking(false);                      // 15
  ResetReaderState(zv);                                // 16
  zv.lines.Clear();                                    // 18
  UseArea(m.gfx, area::kWholeScreen);                 // 19
  UseArea(m.gfx, area::kMenuList);                    // 20
  RunMainMenu(zv);                                     // 21
  m.gfx.closegraph();                                  // 23
  m.console.textmode(Console::kC80);                   // 25
  CloseSoundSystem(zv);                                // 26
  m.delay(100);                                        // 27
  return 0;                                            // 28
}

int RunProgram(Zv& zv) {
  return RunGuarded(zv, [&zv] { return StartUpAndRun(zv); });
}

int RunGuarded(Zv& zv, const std::function<int()>& body) {
  try {
    return body();
  } catch (const ProgramExit& e) {
    return e.code;
  } catch (const RunTimeError& e) {
    CloseSoundSystem(zv);
    // A line left half written is ended first, so that the report starts in column 1.
    if (zv.m.console.wherex() != 1) zv.m.console.WriteLine();
    zv.m.console.WriteLine("Runtime error " + std::to_string(e.code) + " at " + e.location);
    return e.code;
  } catch (const HostQuit&) {
    // The window was closed where the program has no way out of its own.
    CloseSoundSystem(zv);
    return 0;
  }
}

}  // namespace zv
