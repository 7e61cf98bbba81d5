#include "app/startup.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "content/catalogue.h"
#include "core/exits.h"
#include "core/file_exists.h"
#include "core/graphics_mode.h"
#include "core/resources.h"
#include "core/screen_layout.h"
#include "gif/show_picture.h"
#include "sequences/exit_animation.h"
#include "sequences/intro.h"
#include "sound/effects.h"
#include "sound/music.h"
#include "sound/sound_config.h"
#include "sound/volume.h"
#include "ui/closing_screen.h"
#include "ui/main_menu.h"
#include "ui/preferences.h"

namespace zv {
namespace {

constexpr std::array<std::string_view, 16> kSectionPictures = {
    "",        "a_mult",   "jatek",   "mr_x",    "inpho",    "war_had", "ubul",  "tp-hiba",
    "verskot", "villam",   "hirdet",  "joestet", "homokora", "olvasok", "opti",  "porsica"};

// The menu as if the reader had walked the bar down to the item: its page, the bar on it.
void SelectStartItem(ReaderState& s, int item) {
  s.currentItem = static_cast<std::uint16_t>(item);
  s.firstItem = static_cast<std::uint16_t>((item - 1) / 20 * 20 + 1);
  s.pageNumber = static_cast<std::uint8_t>((item - 1) / 20 + 1);
  s.barOffset = static_cast<std::int16_t>(10 * (item - s.firstItem));
}

}  // namespace

bool IntroSkipped(const Zv& zv) { return !zv.args.empty() && zv.args[0] == "-n"; }

int TakeStartItem(std::vector<std::string>& args, std::string& error) {
  const auto option = std::find(args.begin(), args.end(), std::string_view("--item"));
  if (option == args.end()) return 0;
  const bool hasValue = option + 1 != args.end();
  const std::string value = hasValue ? option[1] : "";
  args.erase(option, hasValue ? option + 2 : option + 1);
  int item = 0;
  const auto [end, fault] = std::from_chars(value.data(), value.data() + value.size(), item);
  if (fault != std::errc() || end != value.data() + value.size() || item < 1 || item > Catalogue::kEntries) {
    error = "--item wants an item number from 1 to " + std::to_string(Catalogue::kEntries) +
            (hasValue ? ", not \"" + value + "\"" : "");
    return 0;
  }
  return item;
}

void FillSectionPictures(Zv& zv) {
  for (std::size_t slot = 1; slot < kSectionPictures.size(); ++slot)
    zv.sectionPictures[slot] = std::string(kSectionPictures[slot]);
}

void StartUpToMenu(Zv& zv) {
  Machine& m = zv.m;
  // The resource files first: whatever is missing or damaged is copied out of the program.
  if (!zv.resources.entries.empty()) MeasureProgramFile(zv);
  RunResourcePhase(zv);
  if (!IntroSkipped(zv)) RunIntro(zv);
  StartSound(zv);
  zv.sound.currentModule = PlayMusicFile(zv, BuiltInTrack(1));
  // The reader's saved volume takes effect on the first track at once.
  if (FileExists(zv, kPreferencesFile)) LoadPreferences(zv);
  zv.sound.effectChannel = 0;
  zv.sound.clickSample = LoadEffect(zv, "3.voc");

  StartGraphics(zv);
  ShowLoadingScreen(zv);
  zv.state.progress = 0;
  LoadCatalogue(zv);
  zv.state.progress = 0;
  FillSectionPictures(zv);
  // The background, whose colour table is the palette of the whole main phase.
  ShowPicture(zv, "zv_alap6.gif", true, 0, 0, false);
  // The stroked font is loaded once here, so the screens to come find it in memory.
  m.gfx.settextstyle(1, 0, 5);
  m.gfx.settextjustify(1, 1);
  m.gfx.settextstyle(0, 0, 1);
  m.gfx.settextjustify(0, 0);
  // Ctrl+Break no longer ends the program: the reader leaves through the menu.
  m.keys.SetBreakChecking(false);
  zv.state = ReaderState{};
  if (zv.startItem >= 1 && zv.startItem <= Catalogue::kEntries) SelectStartItem(zv.state, zv.startItem);
  zv.sound.currentTrack = 1;
  // The saved colours replace the start values; the volume is applied again.
  if (FileExists(zv, kPreferencesFile)) LoadPreferences(zv);
  zv.lines.Clear();
  UseArea(m.gfx, area::kWholeScreen);
  DrawSoundBars(zv);
  UseArea(m.gfx, area::kMenuList);
}

int StartUpAndRun(Zv& zv) {
  Machine& m = zv.m;
  StartUpToMenu(zv);
  RunMainMenu(zv);
  // The normal way out: the animation, the closing screen, then text mode clears it, the
  // sound is shut down and a moment passes.
  RunExitAnimation(zv);
  m.gfx.closegraph();
  ShowClosingScreen(zv);
  m.console.textmode(Console::kC80);
  ShutDownSound(zv);
  m.delay(100);
  return 0;
}

int RunProgram(Zv& zv) {
  return RunGuarded(zv, [&zv] { return StartUpAndRun(zv); });
}

}  // namespace zv
