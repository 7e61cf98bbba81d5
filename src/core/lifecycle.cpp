#include "core/lifecycle.h"

#include <string>

#include "core/resources.h"
#include "platform/cp437.h"
#include "ui/main_menu.h"

namespace zv {
namespace {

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

void CloseSoundSystem(Zv& zv) {
  if (zv.soundStarted && zv.closeSoundSystem) zv.closeSoundSystem();
  zv.soundStarted = false;
}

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
  if (!zv.resources.entries.empty()) MeasureProgramFile(zv);
  RunResourcePhase(zv);                                // 1
  // Steps 2-8 (intro, sound, first track, preferences, click) arrive with their screens.
  zv.sound.musicVolume = 64;
  zv.sound.amplificationLevel = 120;
  zv.sound.effectChannel = 0;

  StartGraphics(zv);                                   // 9
  zv.state.progress = 0;                               // 11
  FillSectionPictures(zv);                             // 12
  m.gfx.settextstyle(1, 0, 5);                         // 14
  m.gfx.settextjustify(1, 1);
  m.gfx.settextstyle(0, 0, 1);
  m.gfx.settextjustify(0, 0);
  m.keys.SetBreakChecking(false);                      // 15
  ResetReaderState(zv);                                // 16
  m.gfx.setviewport(0, 0, m.gfx.getmaxx(), m.gfx.getmaxy(), false);  // 19
  m.gfx.setviewport(136, 181, 498, 401, false);        // 20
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
