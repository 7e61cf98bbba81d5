#!/bin/sh
# idle_cpu.sh BUILD-DIR [SECONDS]: the CPU the magazine takes while its menu waits for a key,
# with No Sound and with a Sound Blaster playing the menu's tune (into SDL's dummy output,
# which takes the sound at the card's pace), and its peak memory, against three minimal SDL
# windows side by side under one Xvfb: one waiting for events, one waking at 60 Hz, and one
# waiting for events while SDL's output (the same dummy) plays silence at the music's format and
# buffer size. Each is measured over SECONDS (10 unless told); the ratios are the magazine's
# share over the 60 Hz window's and over the sounding window's: the thread that serves SDL's
# output wakes once a buffer whatever fills it, a cost the menu with music cannot go below.
set -u
build=${1:-build}
seconds=${2:-10}
program="$build/zedo#1.exe" xclose="$build/tests/e2e/xclose" probe="$build/tests/e2e/png_probe"
minimal="$build/bench/minimal_window"
. "$(dirname "$0")/../tests/e2e/lib.sh"

start_xvfb 231 240
"$minimal" 2>"$work/still.err" &
still=$!
"$minimal" 16 2>"$work/peer.err" &
peer=$!
SDL_AUDIODRIVER=dummy "$minimal" sound 2>"$work/sound.err" &
sounding=$!
trap 'kill "$still" "$peer" "$sounding" 2>/dev/null; wait "$still" "$peer" "$sounding"; kill "$xvfb" 2>/dev/null; [ -n "${app:-}" ] && kill "$app" 2>/dev/null; rm -rf "$work"' EXIT
# state PID ERR-FILE: whether a peer window's program still runs, and what it said.
state() { echo "($(kill -0 "$1" 2>/dev/null && echo "still running" || echo "ended")); stderr: $(cat "$2")"; }
wait_for 100 xdotool search --name '^minimal$' || fail "the minimal window did not appear $(state "$still" "$work/still.err")"
wait_for 100 xdotool search --name '^minimal-timed$' ||
  fail "the 60 Hz minimal window did not appear $(state "$peer" "$work/peer.err")"
wait_for 100 xdotool search --name '^minimal-sound$' ||
  fail "the sounding minimal window did not appear $(state "$sounding" "$work/sound.err")"
hz=$(getconf CLK_TCK)
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
share() { echo "scale=2; $1 * 100 / $hz / $seconds" | bc; }
# over OURS THEIRS: the ratio of two tick counts, "-" when the second is none.
over() { [ "$2" -gt 0 ] && echo "scale=2; $1 / $2" | bc || echo "-"; }

# measure LABEL ZV.CFG-BYTES: the menu's share and the peers' over the same seconds.
measure() {
  start_program "$2" SDL_AUDIODRIVER=dummy
  wait_for_menu
  sleep 1
  a=$(ticks "$app") p=$(ticks "$peer") s=$(ticks "$still") u=$(ticks "$sounding")
  sleep "$seconds"
  b=$(ticks "$app") q=$(ticks "$peer") t=$(ticks "$still") v=$(ticks "$sounding")
  ours=$(share $((b - a))) theirs=$(share $((q - p))) least=$(share $((t - s))) playing=$(share $((v - u)))
  echo "idle menu, $1: $ours % of one core; 60 Hz SDL window: $theirs %, ratio $(over $((b - a)) $((q - p))); waiting SDL window: $least %; SDL window playing silence: $playing %, ratio $(over $((b - a)) $((v - u))) (ticks of 1/$hz s over $seconds s)"
  echo "  peak memory: magazine $(awk '/VmHWM/ { print $2 / 1024 " MB" }' "/proc/$app/status"), minimal window $(awk '/VmHWM/ { print $2 / 1024 " MB" }' "/proc/$still/status")"
  close_window
  app=""
}

measure "No Sound" '\004\000\001\000\377\377\377\377\377\377\104\254\000\000'
measure "music playing" '\003\000\377\377\377\377\377\377\377\377\104\254\012\000'
