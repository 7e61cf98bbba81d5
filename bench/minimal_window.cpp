// The peers of the idle measure: the least an SDL window can do, waiting for events; with a
// number of milliseconds as its argument it wakes that often, as a window drawing at 60 Hz
// would with 16.

#include <SDL.h>

#include <cstdlib>

int main(int argc, char** argv) {
  const int timeout = argc > 1 ? std::atoi(argv[1]) : 0;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow(timeout > 0 ? "minimal-timed" : "minimal", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, 1280, 960, 0);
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
