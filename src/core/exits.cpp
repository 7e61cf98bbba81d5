#include "core/exits.h"

#include <string>

namespace zv {

void CloseSoundSystem(Zv& zv) { zv.m.kit.CloseSoundSystem(); }

void FatalError(Zv& zv, std::string_view text) {
  zv.m.console.WriteLine(std::string("Error: ") + std::string(text));
  CloseSoundSystem(zv);
  throw ProgramExit{kFailedExit};
}

void FatalMessage(Zv& zv, std::string_view text) {
  zv.m.console.WriteLine(text);
  CloseSoundSystem(zv);
  throw ProgramExit{kFailedExit};
}

int RunGuarded(Zv& zv, const std::function<int()>& body) {
  try {
    return body();
  } catch (const ProgramExit& e) {
    // The stops of the program's own have closed the sound already; Ctrl+Break may come while
    // it plays (the loading screen).
    CloseSoundSystem(zv);
    return e.code;
  } catch (const RunTimeError& e) {
    CloseSoundSystem(zv);
    if (zv.m.console.wherex() != 1) zv.m.console.WriteLine();
    zv.m.console.WriteLine("Runtime error " + std::to_string(e.code) + " at " + e.location);
    if (!e.detail.empty()) zv.m.Diagnose(std::string(kProgramFileName) + ": " + e.detail);
    return e.code;
  } catch (const Signalled& e) {
    CloseSoundSystem(zv);
    return 128 + e.number;
  } catch (const HostQuit&) {
    // The window was closed where the program has no way out of its own.
    CloseSoundSystem(zv);
    return 0;
  }
}

}  // namespace zv
