#include "ui/music_keys.h"

#include "content/page_render.h"
#include "sound/music.h"

namespace zv {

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
    zv.sound.currentModule = PlayMusicFile(zv, UserTrack(track, pageText));
  }
  FadeInMusic(zv);
}

}  // namespace zv
