#include "platform/sdl/quiet_alsa.h"

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>
#include <string_view>

namespace zv {
namespace {

// ALSA's error handler: file, line, function, error code, then a printf format and its values.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void Unheard(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAlsa() {
  static std::once_flag once;
  std::call_once(once, [] {
    const char* debug = std::getenv("ZV_DEBUG");
    if (debug && std::string_view(debug) == "1") return;
    // The library SDL loads itself, by the same name: the handler set here is the one it
    // meets. It stays loaded for the rest of the run, as the handler must.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&Unheard);
  });
}

}  // namespace zv
