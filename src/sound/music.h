#pragma once
// The background music: one module loaded and playing from start-up to shutdown, changed with
// a fade-out of the old module and a fade-in of the new one. Tracks 1-5 are built in, 6-9
// are the reader's own files "music#6." … "music#9." with the extension asked for.

#include <string>
#include <string_view>

#include "core/zv.h"

namespace zv {

// The built-in file of track 1-5.
std::string_view BuiltInTrack(int track);
// The reader's file of track 6-9 with the given extension.
std::string UserTrack(int track, std::string_view extension);

// Recognises the file's format by its first 1084 bytes, loads it and starts it at level 64.
// "Unknown module format" and "Too many channels in module" (more than 16) are fatal stops.
SoundModule* PlayMusicFile(Zv& zv, std::string_view name);
// The line the magazine would stop with if it played this file as music ("MIDAS Error: ...",
// "Error: Unknown module format", "Error: Too many channels in module"); empty when it plays.
// The file is loaded and let go again, the music playing goes on: a page can refuse a file
// before the reader's track is replaced by it.
std::string MusicFileProblem(Zv& zv, std::string_view name);
void DiscardMusic(Zv& zv, SoundModule* module);
// Fades the volume down to 0 in 32 steps of 20 ms, remembering it, and discards the module.
void FadeOutMusic(Zv& zv);
// Fades the volume back up to the one the last fade-out remembered.
void FadeInMusic(Zv& zv);
// The music change behind the keys; the track that plays restarts.
void SwitchMusic(Zv& zv, int track, std::string_view name);

// The format question of keys 6-9 in the main window. M, S or T (either case) puts "mod",
// "s3m" or "mtm" into `pageText`; any other key leaves it. The window is left cleared for the
// caller to redraw.
void AskMusicFormat(Zv& zv, std::string& pageText);
// The same question for the track `track` after GOD mode, with its own prompt.
void AskRestoredMusicFormat(Zv& zv, int track, std::string& pageText);

// The music step at the end of every pass of the menu and the viewer, whatever the key: for
// N = 6 … 9, when the file "music#N." with the page text as extension is there for the
// reader and the key is N, the music switches to it.
void PlayUserMusic(Zv& zv, std::uint8_t key, const std::string& pageText);

// GOD mode's tune: faded in over the reader's music at full level whatever the volume.
void StartGodModeMusic(Zv& zv);
// Waits until the GOD-mode tune's first order has played, then fades it in again from
// silence up to the reader's volume.
void SettleGodModeMusic(Zv& zv);

}  // namespace zv
