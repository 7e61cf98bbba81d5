#pragma once
// How the two loops of the main phase, the menu and the article viewer, act on a key: each has
// a table of rows (a key, how it is matched, what it does) that runs in order after every byte
// read. The rows both loops have are written here once.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/export.h"
#include "core/file_exists.h"
#include "core/zv.h"
#include "platform/dos/keyboard.h"
#include "sound/volume.h"
#include "ui/clock_and_lights.h"
#include "ui/colour_settings.h"
#include "ui/help.h"
#include "ui/music_keys.h"
#include "ui/preferences.h"
#include "ui/quick_exit.h"

namespace zv {

// A byte matches a key row exactly, or after conversion to upper case.
enum class Match { kExact, kUpperCase };
constexpr bool Matches(std::uint8_t key, std::uint8_t row, Match match) {
  return (match == Match::kUpperCase ? UpperCase(key) : key) == row;
}

// A row whose key is kEveryPass runs in every pass, wherever it stands in the table.
constexpr std::uint8_t kEveryPass = 0;

// What a loop's pass works on: the context, the byte read, the page text (the page number's
// digits, rewritten at the top of every pass; the music's format question leaves its answer
// there for the rest of the pass) and the flag that ends the loop. A loop that keeps more
// derives its own pass from it.
struct KeyPass {
  explicit KeyPass(Zv& context) : zv(context) {}
  Zv& zv;
  std::uint8_t key = 0;
  std::string pageText;
  bool done = false;
};

// One row of a loop's key table.
template <class Pass>
struct KeyRow {
  std::uint8_t key;
  Match match;
  void (*act)(Pass&);
};

// The rows after a pass's key has been read, in their order.
template <class Pass, std::size_t N>
void RunKeyRows(const std::array<KeyRow<Pass>, N>& rows, Pass& pass) {
  for (const KeyRow<Pass>& row : rows)
    if (row.key == kEveryPass || Matches(pass.key, row.key, row.match)) row.act(pass);
}

// The rows both loops share; each loop places them in its own order.
template <class Pass>
inline constexpr KeyRow<Pass> kDriveLightsRow{
    'V', Match::kUpperCase, [](Pass& p) { p.zv.state.driveLights = !p.zv.state.driveLights; }};
template <class Pass>
inline constexpr KeyRow<Pass> kDiskActivityRow{
    'W', Match::kUpperCase, [](Pass& p) { p.zv.state.diskActivity = !p.zv.state.diskActivity; }};
template <class Pass>
inline constexpr KeyRow<Pass> kPageWipeRow{
    'T', Match::kUpperCase, [](Pass& p) { p.zv.state.pageWipe = !p.zv.state.pageWipe; }};
template <class Pass>
inline constexpr KeyRow<Pass> kQuickExitRow{scan::kShiftTab, Match::kExact, [](Pass& p) { QuickExit(p.zv); }};
template <class Pass>
inline constexpr KeyRow<Pass> kLeaveRow{key::kEsc, Match::kExact, [](Pass& p) { p.done = true; }};
// The preferences saved (B), and read back (R) when the file is there, after which `Redraw`
// draws the loop's page again in the colours read.
template <class Pass>
inline constexpr KeyRow<Pass> kSavePreferencesRow{'B', Match::kUpperCase, [](Pass& p) { SavePreferences(p.zv); }};
template <class Pass, void (*Redraw)(Zv&)>
inline constexpr KeyRow<Pass> kLoadPreferencesRow{'R', Match::kUpperCase, [](Pass& p) {
                                                    if (!FileExists(p.zv, kPreferencesFile)) return;
                                                    LoadPreferences(p.zv);
                                                    Redraw(p.zv);
                                                  }};
// The blinking of the drive lights in every pass while they are switched on.
template <class Pass>
inline constexpr KeyRow<Pass> kBlinkRow{kEveryPass, Match::kExact, [](Pass& p) {
                                          if (p.zv.state.driveLights) BlinkDriveLights(p.zv);
                                        }};
// The help and the colour screen, after which `Redraw` draws the loop's page again.
template <class Pass, void (*Redraw)(Zv&)>
inline constexpr KeyRow<Pass> kHelpRow{scan::kF1, Match::kExact, [](Pass& p) {
                                         ShowHelp(p.zv);
                                         Redraw(p.zv);
                                       }};
template <class Pass, void (*Redraw)(Zv&)>
inline constexpr KeyRow<Pass> kColourScreenRow{'S', Match::kUpperCase, [](Pass& p) {
                                                 RunColourSettings(p.zv);
                                                 Redraw(p.zv);
                                               }};
// The volume and amplification keys, which both loops take in this order.
template <class Pass>
inline constexpr KeyRow<Pass> kVolumeUpRow{'+', Match::kExact, [](Pass& p) { VolumeUp(p.zv); }};
template <class Pass>
inline constexpr KeyRow<Pass> kVolumeDownRow{'-', Match::kExact, [](Pass& p) { VolumeDown(p.zv); }};
template <class Pass>
inline constexpr KeyRow<Pass> kAmplificationUpRow{'*', Match::kExact, [](Pass& p) { AmplificationUp(p.zv); }};
template <class Pass>
inline constexpr KeyRow<Pass> kAmplificationDownRow{'/', Match::kExact, [](Pass& p) { AmplificationDown(p.zv); }};
// The music keys and the reader's own music, in every pass; `Redraw` draws the loop's page
// again after the format question.
template <class Pass, void (*Redraw)(Zv&)>
inline constexpr KeyRow<Pass> kMusicRow{
    kEveryPass, Match::kExact, [](Pass& p) { ChooseMusic(p.zv, p.key, p.pageText, Redraw); }};

}  // namespace zv
