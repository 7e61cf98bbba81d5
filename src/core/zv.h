#pragma once
// The reader's context: the machine the magazine runs on and the state of the run. Every
// procedure of the magazine takes it by reference.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/resources.h"
#include "platform/host/machine.h"

namespace zv {

struct ReaderState {
  std::uint16_t currentItem = 1;      // catalogue number under the selection bar, 1 to 119
  std::uint16_t firstItem = 1;        // top item of the menu page shown
  std::uint8_t pageNumber = 1;        // the menu page shown, 1 to 6
  std::int16_t barOffset = 0;         // y of the selection bar in the list, 0 to 190 in steps of 10
  std::uint16_t barInset = 1;         // added to 350 for the bar's right edge
  std::uint8_t normalColour = 254;
  std::uint8_t highlightColour = 246;
  std::uint8_t frameColour = 109;
  bool pageWipe = true;
  bool driveLights = false;
  bool diskActivity = false;
  std::uint8_t driveLightPattern = 0;
  bool godMode = false;
  std::uint16_t progress = 0;         // columns of the loading screen's progress line
  std::uint16_t paletteStrip = 0;     // columns of the loading screen's palette strip drawn so far
  std::int16_t firstLine = 1;         // the article line at the top of the viewer's page
};

struct SoundState {
  std::uint8_t currentTrack = 1;           // the track chosen last, 1 to 9
  std::uint16_t musicVolume = 64;          // the music's master level, 0 to 64
  std::uint16_t savedVolume = 0;           // the volume before the last fade-out
  std::uint16_t amplificationLevel = 120;  // 10 to 640; the device's gain is this + 400
  std::int16_t soundError = 0;             // the code of the last failing volume call
  // The module playing. Its player, which recognised it, is the kit's current player
  // (m.kit.CurrentPlayer()), and the device the sound calls go to the kit's active one.
  SoundModule* currentModule = nullptr;
  std::uint16_t clickSample = 0;           // the page-turn click, once loaded (handles run from 1)
  std::uint16_t exitSample = 0;            // the exit sequence's sound, once loaded
  std::int16_t effectChannel = 0;          // 0 or 1, the channel of the next effect
};

// The kind letter of a catalogue entry. The catalogue may hold any other letter; the menu
// opens nothing for it.
enum class ItemKind : char {
  kArticle = 'C',
  kRestricted = 'B',  // shown only past the warning and the code word
  kPicture = 'P',     // a section picture; its number is a slot of the picture table
  kArticleR = 'R',    // an article too, as the menu treats it
};

// The table of contents: 119 entries of title, kind and number.
struct Catalogue {
  static constexpr int kEntries = 119;
  static constexpr std::size_t kTitleLength = 44;
  // Indexed by the catalogue number, 1 to 119; 0 is unused.
  std::array<std::string, kEntries + 1> titles;  // the 44-byte field, trailing blanks and all
  std::array<ItemKind, kEntries + 1> kinds{};
  // For a picture its slot, for every other kind the length of its text in the article store.
  std::array<std::int16_t, kEntries + 1> numbers{};
};

// The line buffer the article page and the export work from: 328 short lines of up to 76
// characters, and the number of lines of the article.
struct LineBuffer {
  static constexpr int kLines = 328;
  static constexpr std::size_t kLineLength = 76;
  std::array<std::string, kLines + 1> lines;  // lines 1 to 328; line 0 is unused
  std::int16_t count = 0;                      // the article's lines, at most 327 (the end mark is not one)

  void Clear() {
    for (auto& line : lines) line.clear();
    count = 0;
  }
};

// Picture names of the catalogue's picture items, by slot 1-15 (slot 0 unused).
using SectionPictureTable = std::array<std::string, 16>;

struct Zv {
  explicit Zv(Machine& machine) : m(machine) {}

  Machine& m;
  std::vector<std::string> args;  // the command line after the program name, host options taken out
  // The front end's choice of the item under the bar when the menu first shows (a link to an
  // article); 0 is the magazine's own start, the first item.
  int startItem = 0;
  // --no-sound: this run plays as with the "No Sound" device, and ZV.CFG is neither read nor
  // written (a first run asks nothing).
  bool soundOff = false;
  ReaderState state;
  SoundState sound;
  SectionPictureTable sectionPictures;
  ResourceDirectory resources;
  Catalogue catalogue;
  LineBuffer lines;
};

}  // namespace zv
