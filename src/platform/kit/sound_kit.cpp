/*
 * Plays modules and sampled effects through one mixer. Settings choose a device, StartSoundSystem
 * opens an output with Render as its callback, and OpenSoundChannels must follow before a song or
 * an effect can start. The output pulls audio through Render, which mixes the playing module with
 * the effect channels. Callers and Render share the mixer, the format and the playing module under
 * mutex_. A song takes the highest open channels and leaves the lower ones to effects. Failures
 * come back as sound_code numbers, some with a text that Refuse keeps.
 */
#include "platform/kit/sound_kit.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "platform/kit/sound_settings.h"
#include "platform/kit/sound_timer_output.h"

namespace zv {
namespace {

// The kit takes zero-terminated names: whatever follows a 0 byte is not part of the name.
std::string_view CName(std::string_view name) { return name.substr(0, name.find('\0')); }

// The kit's code for a DOS error of an open for reading.
int OpenCode(DosError dosError) {
  // Errors without a case of their own become kCannotOpen. SaveSoundSettings uses this mapping too
  // and rewords the codes that only suit reading.
  switch (dosError) {
    case DosError::kFileNotFound:
      return sound_code::kNoSuchFile;
    case DosError::kPathNotFound:
      return sound_code::kInvalidPath;
    case DosError::kTooManyOpenFiles:
      return sound_code::kTooManyFiles;
    case DosError::kAccessDenied:
      return sound_code::kAccessDenied;
    default:
      return sound_code::kCannotOpen;
  }
}

// A header too short to hold the tag is no match, so callers need no length check. The cast to an
// unsigned byte keeps the comparison independent of whether char is signed.
bool TagIs(std::span<const std::uint8_t> header, std::size_t at, std::string_view tag) {
  return header.size() >= at + tag.size() &&
         std::equal(tag.begin(), tag.end(), header.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char t, std::uint8_t b) { return static_cast<std::uint8_t>(t) == b; });
}

bool IsModTag(std::span<const std::uint8_t> header) {
  // The digit helper below indexes the header without a bounds check and relies on this test.
  if (header.size() < ModulePlayer::kHeaderBytes) return false;
  for (const std::string_view tag : {"M.K.", "M!K!", "FLT4", "FLT8"})
    if (TagIs(header, 1080, tag)) return true;
  const auto digit = [&](std::size_t i) { return header[i] >= '0' && header[i] <= '9'; };
  // "nCHN" for 1 to 9 channels, "nnCH" for 10 to 32.
  if (digit(1080) && header[1080] != '0' && TagIs(header, 1081, "CHN")) return true;
  if (digit(1080) && digit(1081) && TagIs(header, 1082, "CH")) {
    // "16CH" gives 1 * 10 + 6 = 16 and passes; "08CH" gives 8 and "33CH" gives 33, and both are
    // refused.
    const int channels = (header[1080] - '0') * 10 + (header[1081] - '0');
    return channels >= 10 && channels <= 32;
  }
  return false;
}

// The library's own loaders of each player's format; a MOD is Protracker's, or Startrekker's
// for FLT4 and FLT8.
constexpr std::array<std::string_view, 1> kS3mLoaders = {"Scream Tracker 3"};
constexpr std::array<std::string_view, 2> kModLoaders = {"Amiga Protracker/Compatible", "Startrekker"};
constexpr std::array<std::string_view, 1> kMtmLoaders = {"Multitracker"};

std::span<const std::string_view> LoaderNames(ModulePlayer::Kind kind) {
  // There is no default, so a compiler that warns about unhandled enumerators points here when
  // Kind grows. The return after the switch only serves values outside the enum.
  switch (kind) {
    case ModulePlayer::Kind::kS3m:
      return kS3mLoaders;
    case ModulePlayer::Kind::kMod:
      return kModLoaders;
    case ModulePlayer::Kind::kMtm:
      return kMtmLoaders;
  }
  return {};
}

std::string_view FormatName(ModulePlayer::Kind kind) {
  switch (kind) {
    case ModulePlayer::Kind::kS3m:
      return "S3M";
    case ModulePlayer::Kind::kMod:
      return "MOD";
    case ModulePlayer::Kind::kMtm:
      return "MTM";
  }
  return "";
}

}  // namespace

// ---- players ---------------------------------------------------------------------------

bool ModulePlayer::RecognizesHeader(std::span<const std::uint8_t> header) const {
  switch (kind_) {
    case Kind::kS3m:
      return TagIs(header, 44, "SCRM");
    case Kind::kMod:
      return IsModTag(header);
    case Kind::kMtm:
      return TagIs(header, 0, "MTM");
  }
  return false;
}

// Bytes past the end of the header read as 0 instead of running out of the span. The format is not
// checked here: a MOD player answers 4 for any tag it does not know, so the header should have
// passed RecognizesHeader first.
int ModulePlayer::HeaderChannels(std::span<const std::uint8_t> header) const {
  const auto at = [&](std::size_t i) { return i < header.size() ? header[i] : std::uint8_t{0}; };
  switch (kind_) {
    case Kind::kS3m: {
      // 32 channel settings from 64; 255 is a channel not used. The count runs to the last
      // one used, as the player lays them out.
      int channels = 0;
      // Unused channels in the middle count. With channels 0, 1 and 3 in use and 255 everywhere
      // else, the result is 4, not 3.
      for (int i = 0; i < 32; ++i)
        if (at(64 + static_cast<std::size_t>(i)) != 0xFF) channels = i + 1;
      return channels;
    }
    case Kind::kMod: {
      // FLT8 has no digit in front, so without this line it would fall through to the 4 at the
      // end.
      if (TagIs(header, 1080, "FLT8")) return 8;
      const auto digit = [&](std::size_t i) { return at(i) >= '0' && at(i) <= '9' ? at(i) - '0' : -1; };
      // "6CHN" has its letters from 1081 and gives 6; "12CH" has them from 1082 and gives 1 * 10 +
      // 2 = 12.
      if (TagIs(header, 1081, "CHN") && digit(1080) > 0) return digit(1080);
      if (TagIs(header, 1082, "CH") && digit(1080) >= 0 && digit(1081) >= 0) return digit(1080) * 10 + digit(1081);
      return 4;  // M.K., M!K!, FLT4
    }
    case Kind::kMtm:
      return at(33);  // after the tag, version, title and five counts
  }
  return 0;
}

// The caller's pointer is null unless the load succeeds. The kit owns the module through modules_;
// the caller only borrows it until FreeSong. Reading and parsing run without the lock, so a long
// load does not hold up Render.
int ModulePlayer::LoadSong(std::string_view name, SoundModule*& module) {
  module = nullptr;
  kit_.problem_.clear();
  DosFile file;
  if (const DosError error = kit_.files_.TryOpen(CName(name), DosFile::Mode::kRead, file); error != DosError::kNone)
    return OpenCode(error);
  std::vector<std::uint8_t> bytes;
  try {
    bytes.resize(static_cast<std::size_t>(file.Size()));
    // The size was asked for just before, so fewer bytes than that means the file ended early.
    if (file.ReadSome(bytes) != bytes.size()) return sound_code::kEndOfFile;
  } catch (const RunTimeError&) {
    return sound_code::kCannotRead;
  } catch (const std::bad_alloc&) {
    return sound_code::kOutOfMemory;
  }
  // The min keeps first() within the data, as asking a span for more than it holds is undefined. A
  // file shorter than a full header is judged by what it has.
  if (!RecognizesHeader(std::span(bytes).first(std::min(bytes.size(), kHeaderBytes))))
    return kit_.Refuse(sound_code::kBadModule,
                       std::string(CName(name)) + " is no " + std::string(FormatName(kind_)) + " module");
  auto loaded = std::unique_ptr<SoundModule>(new SoundModule(*this));
  if (const int code = loaded->module_.Load(bytes, LoaderNames(kind_)); code != 0) return code;
  // The lock starts only here, where modules_ changes. The raw pointer is taken before the move,
  // which leaves loaded empty.
  std::lock_guard lock(kit_.mutex_);
  module = loaded.get();
  kit_.modules_.push_back(std::move(loaded));
  return sound_code::kOk;
}

int ModulePlayer::StartSong(SoundModule* module) {
  std::lock_guard lock(kit_.mutex_);
  // OwnsModule comes first because it only compares addresses; player_ may be read once the
  // pointer is known to be in the list. A module can be started only by the player that loaded it.
  if (!kit_.OwnsModule(module) || &module->player_ != this) return sound_code::kBadArguments;
  if (!kit_.running_ || kit_.openChannels_ == 0) return sound_code::kChannelsNotOpen;
  const int n = module->channels();
  if (n > kit_.openChannels_) {
    return kit_.Refuse(sound_code::kBadChannel, "a module of " + std::to_string(n) + " channels does not fit into " +
                                                    std::to_string(kit_.openChannels_) + " open channels");
  }
  // One song plays at a time, whichever player it belongs to. If the new one then fails to start,
  // the old one stays stopped.
  if (kit_.playing_) kit_.playing_->module_.Stop();
  kit_.playing_ = nullptr;
  if (!module->module_.Start(kit_.format_.rate)) return sound_code::kBadArguments;
  kit_.playing_ = module;
  // With 8 open channels and a module of 4, music gets 4 to 7 and effects keep 0 to 3.
  kit_.firstMusicChannel_ = kit_.openChannels_ - n;
  // Effects still sounding on the song's channels are cut off. CheckChannel refuses those channels
  // while the song plays, so callers could no longer control them.
  for (int c = kit_.firstMusicChannel_; c < kit_.openChannels_; ++c) kit_.mixer_.StopChannel(c);
  kit_.musicPosition_ = 0;
  kit_.musicLoops_ = 0;
  // Each start returns the player to the full level, so SetMusicLevel has to be called after
  // StartSong to have an effect on that song.
  level_ = 64;
  kit_.currentPlayer_ = this;
  return sound_code::kOk;
}

int ModulePlayer::StopSong(SoundModule* module) {
  std::lock_guard lock(kit_.mutex_);
  if (!kit_.OwnsModule(module) || &module->player_ != this) return sound_code::kBadArguments;
  // Stopping a module that is not playing is no error and leaves another song alone.
  if (kit_.playing_ == module) {
    module->module_.Stop();
    kit_.playing_ = nullptr;
  }
  return sound_code::kOk;
}

int ModulePlayer::FreeSong(SoundModule* module) {
  std::lock_guard lock(kit_.mutex_);
  if (!kit_.OwnsModule(module) || &module->player_ != this) return sound_code::kBadArguments;
  // playing_ must be cleared before the erase destroys the module, or the next Render would call
  // into freed memory. The lock covers both steps.
  if (kit_.playing_ == module) kit_.playing_ = nullptr;
  std::erase_if(kit_.modules_, [module](const auto& m) { return m.get() == module; });
  return sound_code::kOk;
}

int ModulePlayer::SetMusicLevel(int level) {
  std::lock_guard lock(kit_.mutex_);
  // Out-of-range levels are pulled in rather than refused: 80 becomes 64 and -5 becomes 0. The
  // level belongs to the player, and Render uses that of the playing module's player.
  level_ = std::clamp(level, 0, 64);
  return sound_code::kOk;
}

int ModulePlayer::ReadSongPosition(int& position) {
  // Read without the lock: a caller that waits for the song in a tight loop must not keep
  // the mixing thread from the lock.
  const SoundModule* playing = kit_.playing_;
  // Another player's song counts as no song, so the answer is 0 unless a module of this player is
  // the one playing.
  position = playing && &playing->player_ == this ? kit_.musicPosition_.load() : 0;
  return sound_code::kOk;
}

int ModulePlayer::ReadSongLoops(int& loops) {
  // Works without the lock for the same reason as ReadSongPosition, from the counter that Render
  // updates.
  const SoundModule* playing = kit_.playing_;
  loops = playing && &playing->player_ == this ? kit_.musicLoops_.load() : 0;
  return sound_code::kOk;
}

// ---- the device ------------------------------------------------------------------------

int SoundDevice::SetOutputGain(unsigned value) {
  if (kit_.active_ != this) return sound_code::kChannelsNotOpen;
  // The check must come before the cast to 16 bits, which would turn 0x10000 into a gain of 0.
  if (value > 0xFFFF) return sound_code::kBadArguments;
  std::lock_guard lock(kit_.mutex_);
  kit_.mixer_.SetGain(static_cast<std::uint16_t>(value));
  return sound_code::kOk;
}

// Needs the device to be active but no open channels, so samples can be loaded between
// StartSoundSystem and OpenSoundChannels. The handle is 0 when a check here refuses the call.
int SoundDevice::AddSample(std::span<const std::uint8_t> data, int type, std::uint32_t length, std::uint32_t loopStart,
                           std::uint32_t loopEnd, int volume, bool loop, bool copy, std::uint16_t& handle) {
  handle = 0;
  if (kit_.active_ != this) return sound_code::kChannelsNotOpen;
  if (type != SoundKit::kSampleType8Bit) return sound_code::kBadArguments;
  std::lock_guard lock(kit_.mutex_);
  return kit_.mixer_.AddSample(data, length, loopStart, loopEnd, volume, loop, copy, handle);
}

int SoundDevice::RemoveSample(std::uint16_t handle) {
  if (kit_.active_ != this) return sound_code::kChannelsNotOpen;
  std::lock_guard lock(kit_.mutex_);
  return kit_.mixer_.RemoveSample(handle);
}

int SoundDevice::AssignSample(int channel, std::uint16_t handle) {
  std::lock_guard lock(kit_.mutex_);
  // The check runs under the same lock as the mixer call, so a song started by another thread
  // cannot take the channel in between. The other channel methods follow the same pattern.
  if (const int code = kit_.CheckChannel(*this, channel)) return code;
  return kit_.mixer_.AssignSample(channel, handle);
}

int SoundDevice::SetChannelLevel(int channel, int level) {
  std::lock_guard lock(kit_.mutex_);
  if (const int code = kit_.CheckChannel(*this, channel)) return code;
  return kit_.mixer_.SetChannelLevel(channel, level);
}

int SoundDevice::SetChannelPan(int channel, int pan) {
  std::lock_guard lock(kit_.mutex_);
  if (const int code = kit_.CheckChannel(*this, channel)) return code;
  return kit_.mixer_.SetChannelPan(channel, pan);
}

int SoundDevice::StartChannel(int channel, std::uint32_t rate) {
  std::lock_guard lock(kit_.mutex_);
  if (const int code = kit_.CheckChannel(*this, channel)) return code;
  return kit_.mixer_.StartChannel(channel, rate, kit_.format_.rate);
}

// ---- the kit ---------------------------------------------------------------------------

SoundKit::SoundKit(Files& files, SoundOutput* hostOutput)
    : files_(files),
      hostOutput_(hostOutput),
      timerOutput_(std::make_unique<TimerOutput>()),
      devices_{{SoundDevice(*this, 0), SoundDevice(*this, 1), SoundDevice(*this, 2), SoundDevice(*this, 3),
                SoundDevice(*this, 4)}},
      players_{{ModulePlayer(*this, ModulePlayer::Kind::kS3m), ModulePlayer(*this, ModulePlayer::Kind::kMod),
                ModulePlayer(*this, ModulePlayer::Kind::kMtm)}} {}

// The output's callback holds a pointer to this kit, so the output has to be closed before the
// members go. The host output is not owned and must outlive the kit.
SoundKit::~SoundKit() { CloseSoundSystem(); }

// Returns the code so that callers can refuse in one statement. A plain return of a code leaves
// problem_ and problemCode_ as they were, which is why several calls clear problem_ first.
// StartSong calls this with mutex_ held, so it must not take the lock itself.
int SoundKit::Refuse(int code, std::string problem) {
  problem_ = std::move(problem);
  problemCode_ = code;
  return code;
}

void SoundKit::ResetSoundSettings() { settings_ = SoundSettings{}; }

// settings_ is replaced only at the end, after the length and the values have been checked; a
// failed load keeps the settings in force.
int SoundKit::LoadSoundSettings(std::string_view name) {
  problem_.clear();
  DosFile file;
  if (const DosError error = files_.TryOpen(CName(name), DosFile::Mode::kRead, file); error != DosError::kNone)
    return OpenCode(error);
  std::array<std::uint8_t, kSoundSettingsBytes> bytes{};
  std::size_t got = 0;
  try {
    got = file.ReadSome(bytes);
  } catch (const RunTimeError&) {
    return sound_code::kCannotRead;
  }
  // Only a short file is refused. Bytes after the fixed record are not read, so a longer file
  // passes.
  if (got < bytes.size())
    return Refuse(sound_code::kEndOfFile, std::string(CName(name)) + " holds " + std::to_string(got) +
                                              " of its 14 bytes");
  const SoundSettings settings = DecodeSoundSettings(bytes);
  if (const std::string problem = SoundSettingsProblem(settings); !problem.empty())
    return Refuse(sound_code::kBadArguments, std::string(CName(name)) + ": " + problem);
  settings_ = settings;
  return sound_code::kOk;
}

int SoundKit::SaveSoundSettings(std::string_view name) {
  // Through a temporary file and a rename: a full disk or a kill during the save leaves no
  // short ZV.CFG that every later start would refuse.
  const auto bytes = EncodeSoundSettings(settings_);
  const DosError error = files_.TryReplaceWhole(CName(name), bytes);
  if (error == DosError::kNone) return sound_code::kOk;
  if (error == DosError::kDiskWriteError) return sound_code::kDiskFull;
  const int code = OpenCode(error);
  // "No such file" and "unable to open" describe reading, so they become kCannotWrite. Invalid
  // path, access denied and too many files fit a save as well and stay.
  return code == sound_code::kNoSuchFile || code == sound_code::kCannotOpen ? sound_code::kCannotWrite : code;
}

DetectedCard SoundKit::DetectCard() {
  // A running system answers with the card it was started on instead of asking the output again.
  if (running_) return activeCard_;
  if (hostOutput_ && hostOutput_->Detect()) {
    const DeviceInfo& sb = kSoundDevices[sound_device::kSoundBlaster];
    // Any host output that detects is presented as a Sound Blaster. Card types are 1-based, so the
    // size of the list, 5, is its last entry, with port 0x220, IRQ 5 and DMA 1.
    return {sound_device::kSoundBlaster, static_cast<std::int16_t>(sb.cards.size()), sb.defaultPort, sb.defaultIrq,
            sb.defaultDma};
  }
  return DetectedCard{};
}

int SoundKit::StartSoundSystem() {
  problem_.clear();
  if (running_) return Refuse(sound_code::kBadArguments, "the sound system is running already");
  // The start works from a copy and never writes to settings_, so detected values do not end up in
  // a later save.
  const SoundSettings s = settings_;
  if (const std::string problem = SoundSettingsProblem(s); !problem.empty())
    return Refuse(sound_code::kBadArguments, problem);

  // The card: the first device that detects, or the configured one with its card type.
  DetectedCard card;
  if (s.device == sound_device::kDetect) {
    card = DetectCard();
  } else {
    // A configured device is taken without having to be detected; detection is asked only for a
    // missing card type.
    card.device = s.device;
    card.cardType = s.cardType;
    if (card.cardType == -1) {
      const DetectedCard found = DetectCard();
      // A found card type counts only for the same device. If detection reports a Sound Blaster of
      // type 5, a Sound Blaster setting gets 5 and a Pro Audio setting gets 1.
      card.cardType = found.device == s.device ? found.cardType : 1;
    }
  }
  // The device is never kDetect here, since DetectCard has replaced it with a real one; -1 would
  // be a huge index after the cast.
  const DeviceInfo& info = kSoundDevices[static_cast<std::size_t>(card.device)];
  // Resources left at -1 are the device's own; when all three are, it finds them itself,
  // which on this machine gives its defaults too.
  card.port = s.port != -1 ? s.port : info.defaultPort;
  card.irq = s.irq != -1 ? s.irq : info.defaultIrq;
  card.dma = s.dma != -1 ? s.dma : info.defaultDma;

  const bool noSound = card.device == sound_device::kNoSound;
  std::uint16_t mode = s.outputMode;
  // The default is 16-bit stereo, 8 | 2 = 10.
  if (mode == 0) mode = output_mode::k16BitStereo;
  // Gravis has the flags 1 | 2 | 8, so mode 6, 8-bit stereo, leaves the bit 4 over and is refused.
  // No Sound has no flags at all and would refuse every mode, hence the exception.
  if (!noSound && !info.Offers(mode))
    return Refuse(sound_code::kBadArguments, std::string(info.name) + " has no output mode " + std::to_string(mode));
  SoundOutput* output = noSound ? timerOutput_.get() : hostOutput_;
  if (!output)
    return Refuse(sound_code::kHardwareFailure, "this machine has no sound output for the " + std::string(info.name));

  {
    // All of this must be in place before Open, because the output may call Render as soon as it
    // is open and Render reads the format, the mixer and the playing module.
    std::lock_guard lock(mutex_);
    // No Sound mixes for no one: the song and the effects are followed at the lowest rate the
    // module player takes, which moves them on in the same time for a fraction of the work.
    format_ = AudioFormat{noSound ? kSilentRate : s.mixingRate, (mode & output_mode::kStereo) ? 2 : 1,
                          (mode & output_mode::k16Bit) ? 16 : 8};
    mixer_.Reset();
    mixer_.SetGain(64);
    // No channel is open after a start, so songs and effects are refused until OpenSoundChannels.
    openChannels_ = 0;
    playing_ = nullptr;
    activeCard_ = card;
    active_ = &devices_[static_cast<std::size_t>(card.device)];
    running_ = true;
  }
  // Open runs without the lock: Render takes it, and an output that waits for its first audio
  // while opening would otherwise never return.
  std::string error;
  if (!output->Open(
          format_, [this](std::span<std::uint8_t> out) { Render(out); }, error)) {
    std::lock_guard lock(mutex_);
    // Taking back running_ and active_ lets the caller try again; output_ has not been set, so
    // there is nothing to close.
    running_ = false;
    active_ = nullptr;
    return Refuse(sound_code::kHardwareFailure, "the sound output did not open: " + error);
  }
  output_ = output;
  return sound_code::kOk;
}

SoundDevice* SoundKit::ActiveSoundDevice() { return active_; }

// May be called again while the system runs to change the number of channels.
int SoundKit::OpenSoundChannels(int count) {
  problem_.clear();
  if (!running_) return Refuse(sound_code::kBadArguments, "the sound system has not been started");
  if (count < 1 || count > SoundMixer::kMaxChannels)
    return Refuse(sound_code::kBadArguments, std::to_string(count) + " channels; the mixer has 1 to 32");
  std::lock_guard lock(mutex_);
  for (int c = count; c < SoundMixer::kMaxChannels; ++c) mixer_.StopChannel(c);
  openChannels_ = count;
  if (playing_) {
    // A song of 4 channels is stopped when count is 3. Otherwise it keeps to the top: going from 8
    // to 16 channels moves its first channel from 4 to 12.
    if (playing_->channels() > count) {
      playing_->module_.Stop();
      playing_ = nullptr;
    } else {
      firstMusicChannel_ = count - playing_->channels();
    }
  }
  return sound_code::kOk;
}

// Also runs from the destructor, so it has to cope with a system that was never started. Loaded
// modules stay in modules_ and can be started again after the next start.
void SoundKit::CloseSoundSystem() {
  // The output's thread takes the lock to mix: it is stopped before the lock is taken here.
  if (output_) output_->Close();
  output_ = nullptr;
  std::lock_guard lock(mutex_);
  if (playing_) playing_->module_.Stop();
  playing_ = nullptr;
  mixer_.Reset();
  openChannels_ = 0;
  running_ = false;
  active_ = nullptr;
  currentPlayer_ = nullptr;
}

std::uint16_t SoundKit::outputGain() const {
  std::lock_guard lock(mutex_);
  return mixer_.gain();
}

bool SoundKit::ChannelPlaying(int channel) const {
  std::lock_guard lock(mutex_);
  // The range is tested before the mixer is asked, and against the mixer's maximum, not the open
  // channels; a number outside it is simply not playing.
  return channel >= 0 && channel < SoundMixer::kMaxChannels && mixer_.ChannelPlaying(channel);
}

int SoundKit::samplesInUse() const {
  std::lock_guard lock(mutex_);
  return mixer_.samplesInUse();
}


// Takes no lock and expects the caller to hold mutex_. With 8 open channels and a song of 4,
// channels 0 to 3 pass and 4 to 7 are refused until the song ends its hold on playing_.
int SoundKit::CheckChannel(const SoundDevice& device, int channel) const {
  if (active_ != &device || openChannels_ == 0) return sound_code::kChannelsNotOpen;
  if (channel < 0 || channel >= openChannels_) return sound_code::kBadChannel;
  if (playing_ && channel >= firstMusicChannel_) return sound_code::kBadChannel;
  return sound_code::kOk;
}

// Compares addresses without following the pointer, so a null or already freed module gives false.
// The caller must hold mutex_.
bool SoundKit::OwnsModule(const SoundModule* module) const {
  return module && std::any_of(modules_.begin(), modules_.end(), [module](const auto& m) { return m.get() == module; });
}

void SoundKit::Render(std::span<std::uint8_t> out) {
  std::lock_guard lock(mutex_);
  const auto frameBytes = static_cast<std::size_t>(format_.frameBytes());
  while (out.size() >= frameBytes) {
    // Large requests are cut into pieces of at most kChunkFrames, and whole frames only.
    const std::size_t frames = std::min<std::size_t>(out.size() / frameBytes, SoundMixer::kChunkFrames);
    std::span<const std::int16_t> music;
    int level = 0;
    if (playing_) {
      // The module renders two values per frame whatever the output's channel count; Mix gets
      // format_ for the output side. Without a song the span stays empty.
      music = playing_->module_.Render(std::span(musicBuffer_).first(2 * frames));
      level = playing_->player_.level_;
      const LoadedModule::Progress progress = playing_->module_.progress();
      // Published for ReadSongPosition and ReadSongLoops, which do not take the lock. The values
      // move in steps of one chunk.
      musicPosition_ = progress.position;
      musicLoops_ = progress.loops;
    }
    mixer_.Mix(music, level, out.first(frames * frameBytes), format_);
    out = out.subspan(frames * frameBytes);
  }
  // A rest smaller than a frame is filled with silence, which is 128 for unsigned 8-bit samples
  // and 0 for 16-bit. With 4-byte frames, a buffer of 4098 bytes gets 1024 frames and 2 silent
  // bytes.
  std::fill(out.begin(), out.end(), format_.bits == 8 ? std::uint8_t{128} : std::uint8_t{0});
}

// ---- files and memory ------------------------------------------------------------------

int SoundKit::SoundFileExists(std::string_view name, int& exists) {
  DosFile file;
  const DosError error = files_.TryOpen(CName(name), DosFile::Mode::kRead, file);
  exists = error == DosError::kNone;
  // A missing file or path is a successful answer with exists at 0. Other errors, such as access
  // denied, also set 0 but return their code, so exists counts only with kOk.
  if (error == DosError::kNone || error == DosError::kFileNotFound || error == DosError::kPathNotFound)
    return sound_code::kOk;
  return OpenCode(error);
}

int SoundKit::SoundFileOpen(std::string_view name, SoundFile& file) {
  // An open handle must be closed first; opening over it is refused so that the file it holds is
  // not replaced.
  if (file.open()) return sound_code::kBadFileHandle;
  if (const DosError error = files_.TryOpen(CName(name), DosFile::Mode::kRead, file.file_); error != DosError::kNone)
    return OpenCode(error);
  return sound_code::kOk;
}

int SoundKit::SoundFileSize(SoundFile& file, std::uint32_t& size) {
  size = 0;
  if (!file.open()) return sound_code::kBadFileHandle;
  try {
    // Sizes are capped, not wrapped: without the min, a file of 4 GiB plus 1 byte would report 1.
    size = static_cast<std::uint32_t>(std::min<std::int64_t>(file.file_.Size(), 0xFFFFFFFF));
  } catch (const RunTimeError&) {
    return sound_code::kCannotRead;
  }
  return sound_code::kOk;
}

int SoundKit::SoundFileRead(SoundFile& file, std::span<std::uint8_t> buffer) {
  if (!file.open()) return sound_code::kBadFileHandle;
  try {
    // The buffer must be filled whole. Reading in fixed pieces therefore ends in kEndOfFile on a
    // shorter last piece.
    if (file.file_.ReadSome(buffer) != buffer.size()) return sound_code::kEndOfFile;
  } catch (const RunTimeError&) {
    return sound_code::kCannotRead;
  }
  return sound_code::kOk;
}

int SoundKit::SoundFileClose(SoundFile& file) {
  if (!file.open()) return sound_code::kBadFileHandle;
  try {
    file.file_.Close();
  } catch (const RunTimeError&) {
    return sound_code::kCannotRead;
  }
  return sound_code::kOk;
}

int SoundKit::SoundAlloc(std::size_t size, SoundBlock& block) {
  // Reusing a block that is still allocated would drop its memory while its size stayed counted in
  // memoryInUse_.
  if (block.allocated_) return sound_code::kBadMemoryBlock;
  // Compares with what is free instead of adding size to the sum, which could wrap for a huge
  // size. The subtraction cannot go below 0, because memoryInUse_ grows only past this test.
  if (size > kConventionalMemory - memoryInUse_)
    return Refuse(sound_code::kOutOfMemory, std::to_string(size) + " bytes asked for, " +
                                                std::to_string(kConventionalMemory - memoryInUse_) + " free");
  try {
    // A request for 0 bytes still gets one byte behind its pointer, but is counted as 0.
    block.data_ = std::make_unique<std::uint8_t[]>(std::max<std::size_t>(size, 1));
  } catch (const std::bad_alloc&) {
    return sound_code::kOutOfMemory;
  }
  // The block and the count change only once the allocation has succeeded, so a failure leaves
  // both as they were.
  block.size_ = size;
  block.allocated_ = true;
  memoryInUse_ += size;
  return sound_code::kOk;
}

int SoundKit::SoundFree(SoundBlock& block) {
  if (!block.allocated_) return sound_code::kBadMemoryBlock;
  // The size has to be taken off before the block is replaced, which discards size_.
  memoryInUse_ -= block.size_;
  block = SoundBlock{};
  return sound_code::kOk;
}

}  // namespace zv
