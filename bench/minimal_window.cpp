// The peers of the idle measure: the least an SDL window can do, waiting for events; with a
// number of milliseconds as its argument it wakes that often, as a window drawing at 60 Hz
// would with 16; with "sound" it waits for events while an SDL output of the menu's format
// (44.1 kHz, 16-bit stereo, the magazine's buffer size) plays silence, the least a window
// playing music can cost.

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/kit/sound_output.h"

namespace {

void Silence(void*, Uint8* stream, int length) { std::memset(stream, 0, static_cast<std::size_t>(length)); }

}  // namespace

int main(int argc, char** argv) {
  const bool sound = argc > 1 && std::string_view(argv[1]) == "sound";
  const int timeout = argc > 1 && !sound ? std::atoi(argv[1]) : 0;
  if (SDL_Init(SDL_INIT_VIDEO | (sound ? SDL_INIT_AUDIO : 0)) != 0) return 1;
  if (sound) {
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(zv::BufferFramesFor(44100));
    want.callback = &Silence;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) return 1;
    SDL_PauseAudioDevice(device, 0);
  }
  SDL_Window* window = SDL_CreateWindow(sound ? "minimal-sound" : timeout > 0 ? "minimal-timed" : "minimal",
                                        SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 960, 0);
  if (!window) return 1;
  SDL_Event e;
  for (;;) {
    if (timeout > 0 ? SDL_WaitEventTimeout(&e, timeout) == 0 : SDL_WaitEvent(&e) == 0) {
      if (timeout > 0) continue;
      break;
    }
    if (e.type == SDL_QUIT) break;
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
