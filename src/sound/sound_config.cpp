#include "sound/sound_config.h"

#include <string>

#include "sound/sound_setup.h"

namespace zv {

void SoundFailure(Zv& zv, int code) {
  SoundKit& kit = zv.m.kit;
  kit.CloseSoundSystem();
  zv.m.console.textmode(Console::kC80);
  zv.m.console.WriteLine("MIDAS Error: " + std::string(SoundMessage(code)));
  if (kit.problemCode() == code && !kit.problem().empty()) zv.m.console.WriteLine(kit.problem());
  throw ProgramExit{0};
}

void CheckSound(Zv& zv, int code) {
  if (code != 0) SoundFailure(zv, code);
}

void StartSound(Zv& zv) {
  SoundKit& kit = zv.m.kit;
  zv.sound.musicVolume = 64;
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
  CheckSound(zv, kit.LoadSoundSettings(kSoundConfigFile));
  CheckSound(zv, kit.StartSoundSystem());
  zv.soundDevice = kit.ActiveSoundDevice();
  CheckSound(zv, kit.OpenSoundChannels(kSoundChannels));
  zv.sound.amplificationLevel = 120;
  // The gain's code is not looked at here.
  zv.soundDevice->SetOutputGain(zv.sound.amplificationLevel + 400u);
}

}  // namespace zv
