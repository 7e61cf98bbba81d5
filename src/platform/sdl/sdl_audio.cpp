/*
 * Plays sound by letting SDL pull bytes from a render function the caller hands over. Opening
 * starts the audio subsystem on first use, stores the function and unpauses the device; closing
 * stops the callback before the function is dropped. A device number of zero means closed, while
 * the subsystem stays up until destruction.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <span>

#include "platform/sdl/quiet_alsa.h"

namespace zv {

SdlAudioOutput::~SdlAudioOutput() {
  Close();
  // SDL counts the starts of a subsystem, so the single successful start is paired with a single
  // quit.
  if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioOutput::Init(std::string& error) {
  if (!initialised_) QuietAlsa();
  if (!initialised_ && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  initialised_ = true;
  return true;
}

bool SdlAudioOutput::Detect() {
  if (device_ != 0) return true;
  std::string error;
  if (!Init(error)) return false;
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(BufferFramesFor(44100));
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID probe = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (probe == 0) return false;
  SDL_CloseAudioDevice(probe);
  return true;
}

void SdlAudioOutput::Callback(void* self, std::uint8_t* stream, int length) {
  static_cast<SdlAudioOutput*>(self)->render_(std::span(stream, static_cast<std::size_t>(length)));
}

bool SdlAudioOutput::Open(const AudioFormat& format, Render render, std::string& error) {
  // The old device goes first, so its callback cannot be running while render_ is replaced below.
  Close();
  if (!Init(error)) return false;
  // In place before the device is unpaused, because from then on SDL's own thread calls it.
  render_ = std::move(render);
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(format.rate);
  want.format = format.bits == 8 ? AUDIO_U8 : AUDIO_S16SYS;
  want.channels = static_cast<Uint8>(format.channels);
  want.samples = static_cast<Uint16>(BufferFramesFor(format.rate));
  want.callback = &SdlAudioOutput::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to what the hardware takes, so the mix keeps its format.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    error = SDL_GetError();
    render_ = nullptr;
    return false;
  }
  frames_ = have.samples;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioOutput::Close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // waits for a callback that is running
  device_ = 0;
  render_ = nullptr;
}

}  // namespace zv
