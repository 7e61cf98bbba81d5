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
// A serve tops the queue up this far past what it needs: the serve right after the program's
// wake-up (web_host.cpp) then has nothing to add, even when the browser's timer fired a few
// milliseconds late. With the kit buffer (12 ms) it rounds up to, the queue is on average no
// longer than with the four-buffer chunks queued before, and at most shorter: a key is heard
// no later.
constexpr double kRefillSeconds = 0.015;
// The longest buffer queued at once.
constexpr unsigned kMostQueuedAtOnceMillis = 250;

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
  page.pool = [];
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
// buffer whole, not sample by sample); `peak` is the loudest of them. A buffer whose sound has
// been played is filled again rather than a new one made: a few dozen buffers a second were a
// good part of what the page's music cost, made and collected on the page's one thread.
EM_JS(void, zv_audio_queue, (const float* samples, int frames, int channels, double peak), {
  var page = Module.zvAudio;
  if (!page || !page.out) return;
  var ctx = page.ctx, pool = page.pool, buffer = null;
  // Played out and a render quantum or two behind, so the browser's audio no longer reads it.
  var done = ctx.currentTime - 0.05;
  for (var i = 0; i < pool.length; i++) {
    var old = pool[i];
    if (old.end <= done && old.buffer.length === frames && old.buffer.numberOfChannels === channels) {
      buffer = old.buffer;
      pool.splice(i, 1);
      break;
    }
  }
  if (!buffer) buffer = ctx.createBuffer(channels, frames, page.rate);
  var base = samples >> 2;
  for (var c = 0; c < channels; c++) buffer.copyToChannel(HEAPF32.subarray(base + c * frames, base + (c + 1) * frames), c);
  // The loudest sample played so far, for those who check that it plays.
  page.peak = Math.max(page.peak || 0, peak);
  var source = ctx.createBufferSource();
  source.buffer = buffer;
  source.connect(page.out);
  source.start(page.next);
  page.next += frames / page.rate;
  pool.push({buffer: buffer, end: page.next});
  if (pool.length > 16) pool.shift();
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
  // Heard, the mix is rendered in steps of the kit's buffer, as much as the queue lacks; unheard,
  // it keeps the clock's pace four buffers at a time.
  step_ = BufferFramesFor(format.rate);
  frames_ = step_ * 4;
  const auto most = static_cast<std::size_t>(std::max(frames_, MostFrames()));
  mix_.assign(most * static_cast<std::size_t>(format.frameBytes()), 0);
  samples_.assign(most * static_cast<std::size_t>(format.channels), 0.0f);
  opened_ = clock_.Now();
  framesDone_ = 0;
  return true;
}

void WebAudioOutput::Close() {
  if (!render_) return;
  render_ = nullptr;
  if (audible_) zv_audio_close();
}

unsigned WebAudioOutput::MostFrames() const {
  const unsigned most = static_cast<unsigned>(format_.rate * kMostQueuedAtOnceMillis / 1000);
  return std::max(step_, most / step_ * step_);
}

void WebAudioOutput::RenderFrames(unsigned frames) {
  render_(std::span(mix_.data(), static_cast<std::size_t>(frames) * static_cast<std::size_t>(format_.frameBytes())));
  framesDone_ += frames;
}

bool WebAudioOutput::heard() const { return render_ && audible_ && zv_audio_playing(); }

void WebAudioOutput::Queue(unsigned frames) {
  RenderFrames(frames);
  // The mix's interleaved frames as one run of samples a channel.
  const std::size_t channels = static_cast<std::size_t>(format_.channels);
  float peak = 0;
  auto convert = [&](auto sample) {
    for (std::size_t f = 0, i = 0; f < frames; ++f) {
      for (std::size_t c = 0; c < channels; ++c, ++i) {
        const float v = sample(i);
        samples_[c * frames + f] = v;
        peak = std::max(peak, v < 0 ? -v : v);
      }
    }
  };
  if (format_.bits == 8) {
    convert([&](std::size_t i) { return (static_cast<int>(mix_[i]) - 128) / 128.0f; });
  } else {
    convert([&](std::size_t i) {
      std::int16_t word;
      std::memcpy(&word, &mix_[i * 2], sizeof word);
      return word / 32768.0f;
    });
  }
  zv_audio_queue(samples_.data(), static_cast<int>(frames), format_.channels, peak);
}

void WebAudioOutput::Serve(Micros away) {
  if (!render_) return;
  const std::int64_t due = (clock_.Now() - opened_) * format_.rate / 1'000'000;
  const double ahead = audible_ ? zv_audio_ahead() : -1;
  if (ahead < 0) {
    // Nobody listens (yet): the mix keeps the clock's pace.
    framesDone_ = std::max(framesDone_, due - std::int64_t{format_.rate} * kMostCatchUpMillis / 1000);
    while (framesDone_ + frames_ <= due) RenderFrames(frames_);
    return;
  }
  const double wanted = kAheadSeconds + static_cast<double>(away) / 1'000'000;
  if (ahead < wanted) {
    // What is lacking, and a little more, in as few buffers as the browser can be given: the
    // serve just after the wake-up then finds enough, and a wake-up costs the browser one
    // buffer and one source instead of two or three.
    auto lacking = static_cast<std::int64_t>((wanted + kRefillSeconds - ahead) * format_.rate) + 1;
    while (lacking > 0) {
      const auto steps = (lacking + step_ - 1) / step_;
      const unsigned frames = static_cast<unsigned>(std::min<std::int64_t>(steps * step_, MostFrames()));
      Queue(frames);
      lacking -= frames;
    }
  }
  // Heard from here on: should the browser stop the sound again, the pace goes on from now.
  framesDone_ = std::max(framesDone_, due);
}

}  // namespace zv
