#pragma once
// The web page: the emulated screen on a canvas (the 640x480 picture, which the page enlarges
// to fit the window), the page's keys through the same mapping as the SDL window,
// the drive lights beside the canvas, Alt+Enter (or the page's button) for full screen and
// Ctrl+F5 for a PNG of the screen, offered as a download. The program's waits hand control
// back to the browser (Asyncify), so its loops run as they are.

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/host/host.h"
#include "platform/web/web_audio.h"
#include "platform/video/window_picture.h"

namespace zv {

class WebHost final : public Host {
 public:
  // outputs: the sound outputs the page serves while the program waits.
  WebHost(Clock& clock, std::initializer_list<WebAudioOutput*> outputs);

  void Present(const Screen& screen, const PortState& ports) override;
  void Pump(Keyboard& keys, Micros until) override;
  bool MoreInputPossible() const override { return true; }
  // The page ends the program's sleep for every key and every request to stop.
  bool WakesForEveryRequest() const override { return true; }
  void Diagnose(std::string_view utf8) override;
  void Beep() override;
  void ShowScreenText(const ScreenText& text) override;

 private:
  void TakeKeys(Keyboard& keys);
  void Screenshot();
  void Draw(const Screen& screen);

  Clock& clock_;
  std::vector<WebAudioOutput*> outputs_;
  WindowPicture picture_;
  std::vector<std::uint32_t> pixels_;  // the picture as WindowPicture draws it, 0x00RRGGBB
  std::vector<std::uint8_t> rgba_;     // the same as the canvas takes it, R, G, B, A
  const Screen* lastScreen_ = nullptr;
  int lights_ = -1;
  int graphics_ = -1;  // the mode last told to the page
  Micros lastYield_ = 0;
  Micros lastChange_ = 0;  // when the page's picture or lights last changed
  int shots_ = 0;
  ScreenText told_;  // the screen text last given to the page
};

}  // namespace zv
