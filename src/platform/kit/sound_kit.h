#pragma once
// The sound kit: devices, module players, samples, files and memory, each call returning the
// kit's code (sound_codes.h). Playback runs on the output's thread, the place of the DOS
// kit's timer interrupt; the program's thread reaches it only through these calls, which
// take the kit's lock.
//
//   kit.ResetSoundSettings(); kit.LoadSoundSettings("ZV.CFG"); kit.StartSoundSystem();
//   SoundDevice* device = kit.ActiveSoundDevice(); kit.OpenSoundChannels(18);
//   ModulePlayer& mod = kit.player(ModulePlayer::Kind::kMod);
//   SoundModule* song; mod.LoadSong("zv#1-1.mod", song); mod.StartSong(song);

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/files.h"
#include "platform/kit/sound_codes.h"
#include "platform/kit/sound_devices.h"
#include "platform/kit/sound_mixer.h"
#include "platform/kit/sound_module.h"
#include "platform/kit/sound_output.h"

namespace zv {

class SoundKit;
class ModulePlayer;

// A file opened by SoundFileOpen.
class SoundFile {
 public:
  bool open() const { return file_.open(); }

 private:
  friend class SoundKit;
  DosFile file_;
};

// Memory from SoundAlloc, given back with SoundFree.
class SoundBlock {
 public:
  std::span<std::uint8_t> bytes() { return {data_.get(), size_}; }
  std::size_t size() const { return size_; }
  bool allocated() const { return allocated_; }

 private:
  friend class SoundKit;
  std::unique_ptr<std::uint8_t[]> data_;
  std::size_t size_ = 0;
  bool allocated_ = false;
};

// A loaded module; the kit owns it until FreeSong.
class SoundModule {
 public:
  int channels() const { return module_.channels(); }

 private:
  friend class SoundKit;
  friend class ModulePlayer;
  explicit SoundModule(ModulePlayer& player) : player_(player) {}
  ModulePlayer& player_;
  LoadedModule module_;
};

// One of the three module players, asked in the order S3M, MOD, MTM.
class ModulePlayer {
 public:
  enum class Kind { kS3m, kMod, kMtm };
  static constexpr std::size_t kHeaderBytes = 1084;  // enough to reach the MOD tag at 1080

  ModulePlayer(SoundKit& kit, Kind kind) : kit_(kit), kind_(kind) {}
  Kind kind() const { return kind_; }

  // Whether the first bytes of a file are this player's: "SCRM" at 44, a MOD tag at 1080
  // ("M.K.", "M!K!", "FLT4", "FLT8", "1CHN"-"9CHN", "10CH"-"32CH"), "MTM" at 0.
  bool RecognizesHeader(std::span<const std::uint8_t> header) const;
  // The channels a module of this player's format says it has, read from its header (which
  // RecognizesHeader took): the MOD tag, the MTM's channel count, the S3M's channels in use.
  int HeaderChannels(std::span<const std::uint8_t> header) const;
  // Reads and loads the whole file; `module` tells its channel count.
  int LoadSong(std::string_view name, SoundModule*& module);
  // Plays the module on the last n open channels, the whole song looping, at master level
  // 64; this player becomes the current player. A song that was playing stops.
  int StartSong(SoundModule* module);
  int StopSong(SoundModule* module);
  int FreeSong(SoundModule* module);
  // Master level 0-64; more counts as 64.
  int SetMusicLevel(int level);
  // The position in the song's order list, 0 first.
  int ReadSongPosition(int& position);
  // How often the playing song has come round to its start.
  int ReadSongLoops(int& loops);
  // The master level last set.
  int musicLevel() const { return level_; }

 private:
  friend class SoundKit;
  SoundKit& kit_;
  Kind kind_;
  int level_ = 64;
};

// One of the five devices; the device calls work on the active one.
class SoundDevice {
 public:
  SoundDevice(SoundKit& kit, std::int16_t number) : kit_(kit), number_(number) {}
  std::int16_t number() const { return number_; }
  const DeviceInfo& info() const { return kSoundDevices[static_cast<std::size_t>(number_)]; }

  // Scales the whole mix by value/64, with clipping.
  int SetOutputGain(unsigned value);
  // type 1: 8-bit unsigned samples. With `copy` the kit keeps its own copy; without, the
  // caller's bytes are played and must live until RemoveSample. Handles run from 1 to 256.
  int AddSample(std::span<const std::uint8_t> data, int type, std::uint32_t length, std::uint32_t loopStart,
                std::uint32_t loopEnd, int volume, bool loop, bool copy, std::uint16_t& handle);
  int RemoveSample(std::uint16_t handle);
  int AssignSample(int channel, std::uint16_t handle);
  int SetChannelLevel(int channel, int level);  // 0-64
  int SetChannelPan(int channel, int pan);      // -64 left, 0 centre, 64 right
  // Plays the assigned sample from its start at `rate` Hz (once, unless it loops).
  int StartChannel(int channel, std::uint32_t rate);

 private:
  SoundKit& kit_;
  std::int16_t number_;
};

class SoundKit {
 public:
  static constexpr int kSampleType8Bit = 1;
  static constexpr std::size_t kConventionalMemory = 640 * 1024;

  // hostOutput: where the card devices play (the front end's); nullptr when the machine has
  // none, and then only "No Sound" starts.
  SoundKit(Files& files, SoundOutput* hostOutput);
  ~SoundKit();
  SoundKit(const SoundKit&) = delete;
  SoundKit& operator=(const SoundKit&) = delete;
  // Where "No Sound" runs, for a machine with no threads that paces the timer itself (the web
  // page); before the sound system starts.
  void UseTimerOutput(std::unique_ptr<SoundOutput> output) { timerOutput_ = std::move(output); }

  // Settings: device detected, card, port, IRQ, DMA at the device's default, 44100 Hz, mode 0.
  void ResetSoundSettings();
  // 23 when the file is missing, 29 when it is shorter than 14 bytes, 22 for values no
  // device can start with (problem() says which).
  int LoadSoundSettings(std::string_view name);
  int SaveSoundSettings(std::string_view name);
  SoundSettings& settings() { return settings_; }
  // The card in the machine: Sound Blaster 16 at its defaults when the host output opens,
  // else No Sound.
  DetectedCard DetectCard();

  // Starts the configured device (or the first that detects) and playback. 21 when the
  // device cannot start (problem() says why).
  int StartSoundSystem();
  SoundDevice* ActiveSoundDevice();
  int OpenSoundChannels(int count);
  // Stops all, frees samples and device; harmless in any state.
  void CloseSoundSystem();

  bool running() const { return running_; }
  // The card the active device runs, with its resources.
  const DetectedCard& activeCard() const { return activeCard_; }
  // What the kit mixes: the card's format, or for No Sound the same at kSilentRate.
  const AudioFormat& format() const { return format_; }
  static constexpr unsigned kSilentRate = 4000;
  // What the mixer holds, for those who watch the kit: the output gain, whether a channel's
  // sample plays, how many samples are loaded.
  std::uint16_t outputGain() const;
  bool ChannelPlaying(int channel) const;
  int samplesInUse() const;
  // Why the last refusal happened, when its code does not say it all, and that refusal's code.
  const std::string& problem() const { return problem_; }
  int problemCode() const { return problemCode_; }

  // The players in the order they are asked: S3M, MOD, MTM.
  std::array<ModulePlayer, 3>& players() { return players_; }
  ModulePlayer& player(ModulePlayer::Kind kind) { return players_[static_cast<std::size_t>(kind)]; }
  ModulePlayer* CurrentPlayer() { return currentPlayer_; }

  // Files and memory, so that their failures carry the kit's codes.
  int SoundFileExists(std::string_view name, int& exists);
  int SoundFileOpen(std::string_view name, SoundFile& file);
  int SoundFileSize(SoundFile& file, std::uint32_t& size);
  int SoundFileRead(SoundFile& file, std::span<std::uint8_t> buffer);
  int SoundFileClose(SoundFile& file);
  int SoundAlloc(std::size_t size, SoundBlock& block);
  int SoundFree(SoundBlock& block);

 private:
  friend class ModulePlayer;
  friend class SoundDevice;

  int Refuse(int code, std::string problem);
  // The code for a channel call: 20 before channels are open, 18 outside them or on the
  // channels the music holds.
  int CheckChannel(const SoundDevice& device, int channel) const;
  bool OwnsModule(const SoundModule* module) const;
  void Render(std::span<std::uint8_t> out);

  Files& files_;
  SoundOutput* hostOutput_;
  std::unique_ptr<SoundOutput> timerOutput_;
  SoundOutput* output_ = nullptr;  // open while running

  mutable std::mutex mutex_;  // between the program's thread and the output's
  SoundSettings settings_;
  bool running_ = false;
  SoundDevice* active_ = nullptr;
  DetectedCard activeCard_;
  AudioFormat format_;
  int openChannels_ = 0;
  SoundMixer mixer_;
  std::array<SoundDevice, sound_device::kCount> devices_;
  std::array<ModulePlayer, 3> players_;
  ModulePlayer* currentPlayer_ = nullptr;
  std::vector<std::unique_ptr<SoundModule>> modules_;
  SoundModule* playing_ = nullptr;
  int firstMusicChannel_ = 0;
  std::atomic<int> musicPosition_ = 0;
  std::atomic<int> musicLoops_ = 0;
  std::array<std::int16_t, 2 * SoundMixer::kChunkFrames> musicBuffer_{};
  std::size_t memoryInUse_ = 0;
  std::string problem_;
  int problemCode_ = 0;
};

}  // namespace zv
