#include "ui/music_keys.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "content/page_render.h"
#include "core/file_exists.h"
#include "sound/music.h"

namespace zv {
namespace {

constexpr std::array<std::string_view, 3> kUserFormats = {"mod", "s3m", "mtm"};

// Whether the answer to the format question names a file of the reader's that is there: one
// of the three formats, and the file of that extension.
bool NamesUserFile(Zv& zv, int track, const std::string& format) {
  return std::find(kUserFormats.begin(), kUserFormats.end(), format) != kUserFormats.end() &&
         FileExists(zv, UserTrack(track, format));
}

}  // namespace

void ChooseMusic(Zv& zv, std::uint8_t key, std::string& pageText, void (*redraw)(Zv&)) {
  if (key >= '1' && key <= '5') {
    const int track = key - '0';
    SwitchMusic(zv, track, BuiltInTrack(track));
  } else if (key >= '6' && key <= '9') {
    AskMusicFormat(zv, pageText);
    redraw(zv);
  }
  PlayUserMusic(zv, key, pageText);
}

void RestoreMusic(Zv& zv, std::string& pageText) {
  FadeOutMusic(zv);
  const int track = zv.sound.currentTrack;
  if (track <= 5) {
    zv.sound.currentModule = PlayMusicFile(zv, BuiltInTrack(track));
  } else {
    AskRestoredMusicFormat(zv, track, pageText);
    DrawMenuPage(zv);
    DrawSelectionBar(zv, zv.state.frameColour);
    if (NamesUserFile(zv, track, pageText)) {
      zv.sound.currentModule = PlayMusicFile(zv, UserTrack(track, pageText));
    } else {
      // Esc or a format whose file is not there: the kit would stop the run on a file that
      // does not exist, and the reader would lose the article. The first tune it is.
      zv.sound.currentTrack = 1;
      zv.sound.currentModule = PlayMusicFile(zv, BuiltInTrack(1));
    }
  }
  FadeInMusic(zv);
}

}  // namespace zv
