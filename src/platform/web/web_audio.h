#pragma once
// The web page's sound output: the kit's mix played through Web Audio. A page has no thread to
// call the mix from, so the host serves the output where the program waits (Host::Pump): it
// renders what the browser will play next and queues it a little ahead. Until the page has
// been touched the browser keeps its sound stopped; the mix is then rendered at the pace of
// the clock and thrown away, so the songs move on as if heard. Without sound (`audible`
// false) that is all it does: the "No Sound" device's timer.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/dos/clock.h"
#include "platform/kit/sound_output.h"

namespace zv {

class WebAudioOutput final : public SoundOutput {
 public:
  WebAudioOutput(Clock& clock, bool audible) : clock_(clock), audible_(audible) {}
  ~WebAudioOutput() override { Close(); }
  WebAudioOutput(const WebAudioOutput&) = delete;
  WebAudioOutput& operator=(const WebAudioOutput&) = delete;

  bool Detect() override;
  bool Open(const AudioFormat& format, Render render, std::string& error) override;
  void Close() override;
  unsigned bufferFrames() const override { return frames_; }

  // Renders what is due: what the browser plays next, or what the clock says has passed.
  // `away`: how long the program may be away before it serves again.
  void Serve(Micros away);
  // Whether what is rendered is being played (the browser lets the page sound).
  bool heard() const;

 private:
  void RenderFrames(unsigned frames);
  // Renders `frames` and queues them for the browser as one buffer.
  void Queue(unsigned frames);
  unsigned MostFrames() const;

  Clock& clock_;
  const bool audible_;
  AudioFormat format_;
  Render render_;
  unsigned step_ = 0;    // the kit's buffer
  unsigned frames_ = 0;  // rendered at a time while nobody listens
  Micros opened_ = 0;
  std::int64_t framesDone_ = 0;  // since Open
  std::vector<std::uint8_t> mix_;
  std::vector<float> samples_;
};

}  // namespace zv
