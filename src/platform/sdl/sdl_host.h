#pragma once
// The SDL2 window: the emulated screen in 4:3, at an integer scale or fitted sharply, keys into the BIOS buffer,
// Alt+Enter for full screen and Ctrl+F5 for a screenshot, as DOSBox users know them.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/host/host.h"
#include "platform/video/window_picture.h"
#include "platform/video/render.h"

namespace zv {

// What the window is called and how it shows the picture: the program's choice, not the backend's.
struct WindowSettings {
  std::string title;        // the title bar's text (the drive lights follow it)
  std::string windowClass;  // the class desktops group the window by and find its entry with
  std::string appName;      // the name sound servers and desktops show for the program
  std::filesystem::path screenshotDir = ".";
  Scaling scaling = Scaling::kAuto;
  const RgbaImage* icon = nullptr;  // shown by the window when given
  bool speaker = true;              // the PC speaker's beeps are heard
};

class SdlHost final : public Host {
 public:
  // nullptr, with the reason in `error`, when no window can be opened.
  static std::unique_ptr<SdlHost> Create(Clock& clock, WindowSettings settings, std::string& error);
  ~SdlHost() override;

  void Present(const Screen& screen, const PortState& ports) override;
  void Pump(Keyboard& keys, Micros until) override;
  bool MoreInputPossible() const override { return true; }
  // True once a signal handler has the descriptor below: then a signal, like a key, a close or
  // Ctrl+Break, ends the window's wait.
  bool WakesForEveryRequest() const override;
  void Diagnose(std::string_view utf8) override;
  void Beep() override;
  // The window's inner size in pixels, as a user would drag it.
  void Resize(int width, int height);
  // Where a signal handler writes a byte (write is safe there) to end the window's wait as an
  // event does; -1 when the system gives no pipe or thread for it.
  int SignalWakeDescriptor();

 private:
  struct Impl;
  explicit SdlHost(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace zv
