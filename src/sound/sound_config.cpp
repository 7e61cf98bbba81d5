#include "sound/sound_config.h"

#include <string>

#include "core/exits.h"
#include "sound/sound_setup.h"

namespace zv {

namespace {

// A refusal that ZV.CFG as saved would meet again at every start.
constexpr std::string_view kSetupAgain =
    "Delete ZV.CFG to run the sound setup again, or start with --no-sound to read without sound.";

// The saved settings' calls: a refusal says how to get out of it, except the missing file,
// which the next start asks for again of its own accord.
void CheckSavedSettings(Zv& zv, int code) {
  if (code != 0) SoundFailure(zv, code, code == sound_code::kNoSuchFile ? std::string_view{} : kSetupAgain);
}

}  // namespace

void SoundFailure(Zv& zv, int code, std::string_view hint) {
  SoundKit& kit = zv.m.kit;
  std::string account = kit.problemCode() == code ? kit.problem() : std::string();
  kit.CloseSoundSystem();
  zv.m.console.textmode(Console::kC80);
  zv.m.console.WriteLine("MIDAS Error: " + std::string(SoundMessage(code)));
  if (!hint.empty()) account += (account.empty() ? "" : ". ") + std::string(hint);
  if (!account.empty()) zv.m.Diagnose(std::string(kProgramFileName) + ": " + account);
  throw ProgramExit{kFailedExit};
}

void CheckSound(Zv& zv, int code) {
  if (code != 0) SoundFailure(zv, code);
}

namespace {

// --no-sound: the "No Sound" device for this run, whatever ZV.CFG says or whether it is there.
void StartSilently(Zv& zv) {
  SoundKit& kit = zv.m.kit;
  kit.ResetSoundSettings();
  kit.settings().device = sound_device::kNoSound;
  CheckSound(zv, kit.StartSoundSystem());
}

// ZV.CFG, made by the setup on a first run, and the kit started with it.
void StartConfigured(Zv& zv) {
  SoundKit& kit = zv.m.kit;
  int exists = 0;
  CheckSound(zv, kit.SoundFileExists(kSoundConfigFile, exists));
  if (!exists) {
    kit.ResetSoundSettings();
    const int confirmed = RunSoundSetup(zv);
    zv.m.console.textmode(Console::kC80);
    if (confirmed == 1) {
      CheckSound(zv, kit.SaveSoundSettings(kSoundConfigFile));
      zv.m.console.WriteLine("Configuration written to ZV.CFG");
    } else {
      zv.m.console.WriteLine("Configuration NOT saved");
    }
  }
  // After a cancelled setup the file is still missing: "File does not exist" ends the run,
  // and the next start asks again.
  kit.ResetSoundSettings();
  CheckSavedSettings(zv, kit.LoadSoundSettings(kSoundConfigFile));
  CheckSavedSettings(zv, kit.StartSoundSystem());
}

}  // namespace

void StartSound(Zv& zv) {
  SoundKit& kit = zv.m.kit;
  zv.sound.musicVolume = 64;
  if (zv.soundOff) {
    StartSilently(zv);
  } else {
    StartConfigured(zv);
  }
  CheckSound(zv, kit.OpenSoundChannels(kSoundChannels));
  zv.sound.amplificationLevel = 120;
  // The gain's code is not looked at here.
  kit.ActiveSoundDevice()->SetOutputGain(zv.sound.amplificationLevel + 400u);
}

}  // namespace zv
