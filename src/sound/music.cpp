#include "sound/music.h"

#include <array>

#include "core/exits.h"
#include "core/file_exists.h"
#include "core/screen_layout.h"
#include "platform/dos/cp437.h"
#include "platform/kit/sound_codes.h"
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
  // The question as it reads, the lit letters in their blanks.
  std::string asked(text);
  for (std::size_t i = 0; i < blanks.size(); ++i) asked[static_cast<std::size_t>(blanks[i])] = kLetters[i][0];
  zv.m.host.ShowScreenText({"A zene formátuma", {Cp437ToUtf8(asked)}, -1});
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

namespace {

// The player whose header the file has, or none, and the channels the header says the module
// has (counted before anything is loaded, in every format alike); the kit's code of the first
// call that fails.
int RecogniseMusic(SoundKit& kit, std::string_view name, ModulePlayer*& player, int& channels) {
  player = nullptr;
  channels = 0;
  SoundBlock header;
  SoundFile file;
  if (const int code = kit.SoundAlloc(ModulePlayer::kHeaderBytes, header)) return code;
  if (const int code = kit.SoundFileOpen(name, file)) return code;
  if (const int code = kit.SoundFileRead(file, header.bytes())) return code;
  if (const int code = kit.SoundFileClose(file)) return code;
  for (ModulePlayer& p : kit.players()) {
    if (p.RecognizesHeader(header.bytes())) {
      player = &p;
      channels = p.HeaderChannels(header.bytes());
      break;
    }
  }
  return kit.SoundFree(header);
}

constexpr std::string_view kUnknownFormat = "Unknown module format";
constexpr std::string_view kTooManyChannels = "Too many channels in module";

}  // namespace

SoundModule* PlayMusicFile(Zv& zv, std::string_view name) {
  ModulePlayer* player = nullptr;
  int channels = 0;
  CheckSound(zv, RecogniseMusic(zv.m.kit, name, player, channels));
  if (!player) FatalError(zv, kUnknownFormat);
  if (channels > kMostMusicChannels) FatalError(zv, kTooManyChannels);
  SoundModule* module = nullptr;
  CheckSound(zv, player->LoadSong(name, module));
  if (module->channels() > kMostMusicChannels) FatalError(zv, kTooManyChannels);
  CheckSound(zv, player->StartSong(module));
  return module;
}

std::string MusicFileProblem(Zv& zv, std::string_view name) {
  const auto kitLine = [](int code) { return "MIDAS Error: " + std::string(SoundMessage(code)); };
  ModulePlayer* player = nullptr;
  int channels = 0;
  if (const int code = RecogniseMusic(zv.m.kit, name, player, channels)) return kitLine(code);
  if (!player) return "Error: " + std::string(kUnknownFormat);
  if (channels > kMostMusicChannels) return "Error: " + std::string(kTooManyChannels);
  SoundModule* module = nullptr;
  if (const int code = player->LoadSong(name, module)) return kitLine(code);
  const bool tooMany = module->channels() > kMostMusicChannels;
  if (const int code = player->FreeSong(module)) return kitLine(code);
  return tooMany ? "Error: " + std::string(kTooManyChannels) : std::string();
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
