#!/bin/sh
# idle_cpu.sh BUILD-DIR [SECONDS]: the CPU the magazine takes while its menu waits for a key,
# with No Sound and with a Sound Blaster playing the menu's tune (into SDL's dummy output,
# which takes the sound at the card's pace), and its peak memory, against two minimal SDL
# windows side by side under one Xvfb: one waiting for events, one waking at 60 Hz. Each is
# measured over SECONDS (10 unless told); the ratio is the magazine's share over the 60 Hz
# window's.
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
trap 'kill "$still" "$peer" 2>/dev/null; wait "$still" "$peer"; kill "$xvfb" 2>/dev/null; [ -n "${app:-}" ] && kill "$app" 2>/dev/null; rm -rf "$work"' EXIT
# state PID ERR-FILE: whether a peer window's program still runs, and what it said.
state() { echo "($(kill -0 "$1" 2>/dev/null && echo "still running" || echo "ended")); stderr: $(cat "$2")"; }
wait_for 100 xdotool search --name '^minimal$' || fail "the minimal window did not appear $(state "$still" "$work/still.err")"
wait_for 100 xdotool search --name '^minimal-timed$' ||
  fail "the 60 Hz minimal window did not appear $(state "$peer" "$work/peer.err")"
hz=$(getconf CLK_TCK)
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
share() { echo "scale=2; $1 * 100 / $hz / $seconds" | bc; }

# measure LABEL ZV.CFG-BYTES: the menu's share and the peer's over the same seconds.
measure() {
  start_program "$2" SDL_AUDIODRIVER=dummy
  wait_for_menu
  sleep 1
  a=$(ticks "$app") p=$(ticks "$peer") s=$(ticks "$still")
  sleep "$seconds"
  b=$(ticks "$app") q=$(ticks "$peer") t=$(ticks "$still")
  ours=$(share $((b - a))) theirs=$(share $((q - p))) least=$(share $((t - s)))
  ratio=$( [ $((q - p)) -gt 0 ] && echo "scale=2; ($b - $a) / ($q - $p)" | bc || echo "-")
  echo "idle menu, $1: $ours % of one core; 60 Hz SDL window: $theirs %, ratio $ratio; waiting SDL window: $least % (ticks of 1/$hz s over $seconds s)"
  echo "  peak memory: magazine $(awk '/VmHWM/ { print $2 / 1024 " MB" }' "/proc/$app/status"), minimal window $(awk '/VmHWM/ { print $2 / 1024 " MB" }' "/proc/$still/status")"
  close_window
  app=""
}

measure "No Sound" '\004\000\001\000\377\377\377\377\377\377\104\254\000\000'
measure "music playing" '\003\000\377\377\377\377\377\377\377\377\104\254\012\000'
