#!/bin/sh
# idle_cpu.sh BUILD-DIR: the CPU the magazine takes while its menu waits for a key, and its peak
# memory, against a minimal SDL window waiting for events, side by side under one Xvfb.
set -u
build=${1:-build}
program="$build/zedo#1.exe" xclose="$build/tests/e2e/xclose" probe="$build/tests/e2e/png_probe"
minimal="$build/bench/minimal_window"
. "$(dirname "$0")/../tests/e2e/lib.sh"
seconds=10

start_xvfb 231 240
start_program '\004\000\001\000\377\377\377\377\377\377\104\254\000\000' SDL_AUDIODRIVER=dummy
wait_for_menu
"$minimal" &
peer=$!
wait_for 100 xdotool search --name '^minimal$' || fail "the minimal window did not appear"
sleep 1
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
a=$(ticks "$app") p=$(ticks "$peer")
sleep "$seconds"
b=$(ticks "$app") q=$(ticks "$peer")
hz=$(getconf CLK_TCK)
ours=$(echo "scale=2; ($b - $a) * 100 / $hz / $seconds" | bc)
theirs=$(echo "scale=2; ($q - $p) * 100 / $hz / $seconds" | bc)
echo "idle menu: $ours % of one core; minimal SDL window: $theirs % (ticks of 1/$hz s over $seconds s)"
echo "peak memory: magazine $(awk '/VmHWM/ { print $2 / 1024 " MB" }' "/proc/$app/status"), minimal window $(awk '/VmHWM/ { print $2 / 1024 " MB" }' "/proc/$peer/status")"
kill "$peer"
close_window
