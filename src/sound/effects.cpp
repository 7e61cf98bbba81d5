/*
 * Loads one-shot samples into the active sound device, plays them by handle and removes them
 * again. LoadEffect's handle serves PlayEffect until DropEffect gives it up. The shutdown drops
 * the handles kept in zv.sound, so no effect may be played after it.
 */
#include "sound/effects.h"

#include "sound/music.h"
#include "sound/sound_config.h"

namespace zv {
namespace {

constexpr std::uint32_t kLargestSample = 65519;
constexpr std::uint32_t kEffectRate = 11025;
constexpr int kEffectVolume = 40;

}  // namespace

std::uint16_t LoadEffect(Zv& zv, std::string_view name) {
  SoundKit& kit = zv.m.kit;
  SoundFile file;
  CheckSound(zv, kit.SoundFileOpen(name, file));
  std::uint32_t size = 0;
  CheckSound(zv, kit.SoundFileSize(file, size));
  // Tested before the buffer is allocated: 65519 bytes pass, 65520 do not.
  if (size > kLargestSample) SoundFailure(zv, sound_code::kBadInstrument);
  SoundBlock block;
  CheckSound(zv, kit.SoundAlloc(size, block));
  CheckSound(zv, kit.SoundFileRead(file, block.bytes()));
  CheckSound(zv, kit.SoundFileClose(file));
  std::uint16_t handle = 0;
  CheckSound(zv, zv.m.kit.ActiveSoundDevice()->AddSample(block.bytes(), SoundKit::kSampleType8Bit, size, 0, 0, 64, false, true,
                                           handle));
  CheckSound(zv, kit.SoundFree(block));
  return handle;
}

void PlayEffect(Zv& zv, std::uint16_t handle, std::uint32_t rate, int volume, int panning) {
  SoundDevice& device = *zv.m.kit.ActiveSoundDevice();
  const int channel = zv.sound.effectChannel;
  CheckSound(zv, device.AssignSample(channel, handle));
  CheckSound(zv, device.SetChannelLevel(channel, volume));
  CheckSound(zv, device.SetChannelPan(channel, panning));
  CheckSound(zv, device.StartChannel(channel, rate));
  // The next effect takes the other channel (0 gives 1, 1 gives 0), so it does not replace the one
  // just started.
  zv.sound.effectChannel = static_cast<std::int16_t>(channel + 1 == 2 ? 0 : channel + 1);
}

void DropEffect(Zv& zv, std::uint16_t handle) { CheckSound(zv, zv.m.kit.ActiveSoundDevice()->RemoveSample(handle)); }

void PlayClick(Zv& zv) { PlayEffect(zv, zv.sound.clickSample, kEffectRate, kEffectVolume, 0); }

void ShutDownSound(Zv& zv) {
  SoundState& s = zv.sound;
  // Music and samples go before the kit closes, since removing them needs its current player and
  // active device.
  DiscardMusic(zv, s.currentModule);
  s.currentModule = nullptr;
  // Handle 0 means no exit sample is loaded; the click sample has no such test and must be loaded
  // by now.
  if (s.exitSample != 0) DropEffect(zv, s.exitSample);
  s.exitSample = 0;
  DropEffect(zv, s.clickSample);
  s.clickSample = 0;
  zv.m.kit.CloseSoundSystem();
}

}  // namespace zv
