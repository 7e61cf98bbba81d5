#include "platform/web/web_audio.h"

#include <emscripten.h>

#include <algorithm>
#include <cstring>

namespace zv {
namespace {

// Sound queued ahead of what the browser plays, besides the time until the program is back:
// enough for a timer that fires late on a busy machine and for the browser's clock, which
// moves on by whole output buffers.
constexpr double kAheadSeconds = 0.1;
// After a pause (a hidden page is woken rarely), no more than this is caught up at once.
constexpr std::int64_t kMostCatchUpMillis = 500;

}  // namespace

EM_JS(int, zv_audio_available, (), {
  return (typeof AudioContext !== 'undefined' || typeof webkitAudioContext !== 'undefined') ? 1 : 0;
});

// The page's one AudioContext (made on first use, page.js); each opening of the output plays through
// a gain node of its own, so closing it silences what was queued.
EM_JS(int, zv_audio_open, (int rate), {
  var page = Module.zvAudio = Module.zvAudio || {};
  try {
    if (!Module.zvPage.audioContext()) return 0;
  } catch (e) {
    return 0;
  }
  if (page.out) page.out.disconnect();
  page.out = page.ctx.createGain();
  page.out.connect(page.ctx.destination);
  page.next = 0;
  page.rate = rate;
  return 1;
});

EM_JS(void, zv_audio_close, (), {
  var page = Module.zvAudio;
  if (page && page.out) { page.out.disconnect(); page.out = null; }
});

// Seconds queued ahead of what plays now; -1 while the browser keeps the sound stopped.
EM_JS(double, zv_audio_ahead, (), {
  var page = Module.zvAudio;
  if (!page || !page.out || page.ctx.state !== 'running') return -1;
  var ahead = page.next - page.ctx.currentTime;
  if (ahead < 0) { page.next = page.ctx.currentTime + 0.02; ahead = 0.02; }
  return ahead;
});

EM_JS(bool, zv_audio_playing, (), {
  var page = Module.zvAudio;
  return !!(page && page.out && page.ctx.state === 'running');
});

// Queues float samples behind what is queued, one channel after the other (copied into the
// buffer whole, not sample by sample); `peak` is the loudest of them.
EM_JS(void, zv_audio_queue, (const float* samples, int frames, int channels, double peak), {
  var page = Module.zvAudio;
  if (!page || !page.out) return;
  var buffer = page.ctx.createBuffer(channels, frames, page.rate);
  var base = samples >> 2;
  for (var c = 0; c < channels; c++) buffer.copyToChannel(HEAPF32.subarray(base + c * frames, base + (c + 1) * frames), c);
  // The loudest sample played so far, for those who check that it plays.
  page.peak = Math.max(page.peak || 0, peak);
  var source = page.ctx.createBufferSource();
  source.buffer = buffer;
  source.connect(page.out);
  source.start(page.next);
  page.next += frames / page.rate;
});

bool WebAudioOutput::Detect() { return !audible_ || zv_audio_available() != 0; }

bool WebAudioOutput::Open(const AudioFormat& format, Render render, std::string& error) {
  Close();
  if (format.rate == 0 || format.frameBytes() <= 0) {
    error = "no frames to play";
    return false;
  }
  if (audible_ && !zv_audio_open(static_cast<int>(format.rate))) {
    error = "the browser offers no Web Audio";
    return false;
  }
  format_ = format;
  render_ = std::move(render);
  // Four of the kit's buffers a chunk: a few dozen sources a second for the browser to keep.
  frames_ = BufferFramesFor(format.rate) * 4;
  mix_.assign(static_cast<std::size_t>(frames_) * static_cast<std::size_t>(format.frameBytes()), 0);
  samples_.assign(static_cast<std::size_t>(frames_) * static_cast<std::size_t>(format.channels), 0.0f);
  opened_ = clock_.Now();
  framesDone_ = 0;
  return true;
}

void WebAudioOutput::Close() {
  if (!render_) return;
  render_ = nullptr;
  if (audible_) zv_audio_close();
}

void WebAudioOutput::RenderChunk() {
  render_(mix_);
  framesDone_ += frames_;
}

bool WebAudioOutput::heard() const { return render_ && audible_ && zv_audio_playing(); }

void WebAudioOutput::Serve(Micros away) {
  if (!render_) return;
  const std::int64_t due = (clock_.Now() - opened_) * format_.rate / 1'000'000;
  double ahead = audible_ ? zv_audio_ahead() : -1;
  if (ahead < 0) {
    // Nobody listens (yet): the mix keeps the clock's pace.
    framesDone_ = std::max(framesDone_, due - std::int64_t{format_.rate} * kMostCatchUpMillis / 1000);
    while (framesDone_ + frames_ <= due) RenderChunk();
    return;
  }
  const double wanted = kAheadSeconds + static_cast<double>(away) / 1'000'000;
  while (ahead < wanted) {
    RenderChunk();
    // The mix's interleaved frames as one run of samples a channel.
    const std::size_t count = samples_.size(), channels = static_cast<std::size_t>(format_.channels);
    float peak = 0;
    for (std::size_t i = 0; i < count; ++i) {
      float v;
      if (format_.bits == 8) {
        v = (static_cast<int>(mix_[i]) - 128) / 128.0f;
      } else {
        std::int16_t word;
        std::memcpy(&word, &mix_[i * 2], sizeof word);
        v = word / 32768.0f;
      }
      samples_[(i % channels) * frames_ + i / channels] = v;
      peak = std::max(peak, v < 0 ? -v : v);
    }
    zv_audio_queue(samples_.data(), static_cast<int>(frames_), format_.channels, peak);
    ahead += static_cast<double>(frames_) / format_.rate;
  }
  // Heard from here on: should the browser stop the sound again, the pace goes on from now.
  framesDone_ = std::max(framesDone_, due);
}

}  // namespace zv
