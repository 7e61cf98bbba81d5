#include "sound/music.h"

#include <array>

#include "core/exits.h"
#include "core/file_exists.h"
#include "core/screen_layout.h"
#include "platform/dos/cp437.h"
#include "sound/sound_config.h"
#include "sound/volume.h"

namespace zv {
namespace {

constexpr std::array<std::string_view, 5> kBuiltInTracks = {"zv#1-1.mod", "zv#1-2.s3m", "zv#1-3.s3m", "zv#1-4.s3m",
                                                            "zv#1-5.s3m"};
constexpr std::string_view kGodModeTune = "perwarez.s3m";
constexpr int kMostMusicChannels = 16;  // channels 0 and 1 stay for the effects
constexpr int kFadeSteps = 32;
constexpr std::uint8_t kLitLetter = 239;

// The question's text at (x, 160) of the main window; the letters M, S and T light up the
// blanks at the given character positions, 8 pixels each.
void AskFormat(Zv& zv, int x, std::string_view text, std::array<int, 3> blanks, std::string& pageText) {
  Graphics& g = zv.m.gfx;
  UseArea(g, area::kMainWindow);
  g.clearviewport();
  g.setcolor(zv.state.normalColour);
  g.outtextxy(x, 160, text);
  g.setcolor(kLitLetter);
  constexpr std::array<std::string_view, 3> kLetters = {"M", "S", "T"};
  for (std::size_t i = 0; i < blanks.size(); ++i) g.outtextxy(x + 8 * blanks[i], 160, kLetters[i]);
  switch (UpperCase(zv.m.keys.getch())) {
    case 'M': pageText = "mod"; break;
    case 'S': pageText = "s3m"; break;
    case 'T': pageText = "mtm"; break;
    default: break;
  }
  g.clearviewport();
}

}  // namespace

std::string_view BuiltInTrack(int track) { return kBuiltInTracks[static_cast<std::size_t>(track - 1)]; }

std::string UserTrack(int track, std::string_view extension) {
  return "music#" + std::to_string(track) + "." + std::string(extension);
}

SoundModule* PlayMusicFile(Zv& zv, std::string_view name) {
  SoundKit& kit = zv.m.kit;
  SoundBlock header;
  CheckSound(zv, kit.SoundAlloc(ModulePlayer::kHeaderBytes, header));
  SoundFile file;
  CheckSound(zv, kit.SoundFileOpen(name, file));
  CheckSound(zv, kit.SoundFileRead(file, header.bytes()));
  CheckSound(zv, kit.SoundFileClose(file));
  ModulePlayer* player = nullptr;
  for (ModulePlayer& p : kit.players()) {
    if (p.RecognizesHeader(header.bytes())) {
      player = &p;
      break;
    }
  }
  if (!player) {
    CheckSound(zv, kit.SoundFree(header));
    FatalError(zv, "Unknown module format");
  }
  // Counted from the header before anything is loaded: a module of any format with more
  // channels than the music may use stops the same way.
  const int headerChannels = player->HeaderChannels(header.bytes());
  CheckSound(zv, kit.SoundFree(header));
  if (headerChannels > kMostMusicChannels) FatalError(zv, "Too many channels in module");
  SoundModule* module = nullptr;
  CheckSound(zv, player->LoadSong(name, module));
  if (module->channels() > kMostMusicChannels) FatalError(zv, "Too many channels in module");
  CheckSound(zv, player->StartSong(module));
  return module;
}

void DiscardMusic(Zv& zv, SoundModule* module) {
  ModulePlayer& player = *zv.m.kit.CurrentPlayer();
  CheckSound(zv, player.StopSong(module));
  CheckSound(zv, player.FreeSong(module));
}

void FadeOutMusic(Zv& zv) {
  zv.sound.savedVolume = zv.sound.musicVolume;
  for (int i = 0; i < kFadeSteps; ++i) VolumeDown(zv);
  DiscardMusic(zv, zv.sound.currentModule);
  zv.sound.currentModule = nullptr;
}

void FadeInMusic(Zv& zv) {
  for (int i = 0; i < kFadeSteps; ++i) VolumeUpToSaved(zv);
  zv.sound.musicVolume = zv.sound.savedVolume;
}

void SwitchMusic(Zv& zv, int track, std::string_view name) {
  zv.sound.currentTrack = static_cast<std::uint8_t>(track);
  FadeOutMusic(zv);
  zv.sound.currentModule = PlayMusicFile(zv, name);
  FadeInMusic(zv);
}

void AskMusicFormat(Zv& zv, std::string& pageText) {
  AskFormat(zv, 180, "A zene  OD,  3M vagy M M?", {7, 12, 22}, pageText);
}

void AskRestoredMusicFormat(Zv& zv, int track, std::string& pageText) {
  pageText = std::to_string(track);
  const std::string text = "A " + pageText + std::string(". zenének milyen a formátuma  OD,  3M vagy M M?"_cp);
  AskFormat(zv, 120, text, {32, 37, 47}, pageText);
}

void PlayUserMusic(Zv& zv, std::uint8_t key, const std::string& pageText) {
  for (int track = 6; track <= 9; ++track) {
    const std::string name = UserTrack(track, pageText);
    if (FileExists(zv, name) && key == '0' + track) SwitchMusic(zv, track, name);
  }
}

void StartGodModeMusic(Zv& zv) {
  FadeOutMusic(zv);
  zv.sound.currentModule = PlayMusicFile(zv, kGodModeTune);
  CheckSound(zv, zv.m.kit.CurrentPlayer()->SetMusicLevel(64));
}

void SettleGodModeMusic(Zv& zv) {
  SoundKit& kit = zv.m.kit;
  // Position 1 comes once the first order has played. A song of one order, or one that jumps
  // past order 1, never gets there: the wait also ends when the song has come round to its
  // start. The window keeps being shown meanwhile.
  for (;;) {
    int position = 0, loops = 0;
    CheckSound(zv, kit.CurrentPlayer()->ReadSongPosition(position));
    CheckSound(zv, kit.CurrentPlayer()->ReadSongLoops(loops));
    // A closed window's quick exit waits in the buffer: the tune is left to settle by itself.
    if (position == 1 || loops > 0 || zv.m.keys.quitPending()) break;
    zv.m.Tick();
  }
  CheckSound(zv, kit.CurrentPlayer()->SetMusicLevel(0));
  FadeInMusic(zv);
}

}  // namespace zv
