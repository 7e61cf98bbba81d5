#pragma once
// ALSA's library writes its complaints straight to standard error: on a machine without a
// sound card every start printed some eight lines of "ALSA lib ... cannot find card '0'" before
// SDL said in its own words that no output opens. They go nowhere unless ZV_DEBUG=1.

namespace zv {

// Before SDL's audio first starts; harmless to call again, and where ALSA is not installed.
void QuietAlsa();

}  // namespace zv
