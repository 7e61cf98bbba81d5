#!/bin/sh
# Starts zedo#1.exe in an empty directory under its own Xvfb: it copies its 48 resource
# files out of itself, enters graphics mode and reaches the menu, which a Ctrl+F5 screenshot
# shows, the window is closed and the exit code is 0.
set -u
program=$1 xclose=$2 probe=$3 xgrab=$4
. "$(dirname "$0")/lib.sh"

start_xvfb 91 160
# A later run: the sound settings of an earlier one say No Sound (device 4, card 1, port, IRQ
# and DMA at their defaults, 44100 Hz, output mode 0), so no setup dialog waits for keys.
start_program '\004\000\001\000\377\377\377\377\377\377\104\254\000\000' SDL_AUDIODRIVER=dummy
wait_for_menu
[ "$(ls "$work/run" | wc -l)" -eq 50 ] || fail "the program did not copy out its 48 files: $(ls "$work/run")"
[ -n "${ZV_E2E_KEEP:-}" ] && cp "$shot" "$ZV_E2E_KEEP"
# What the window itself shows: the same menu, each pixel twice as wide and high.
"$xgrab" "$window" "$work/window.png" || fail "the window's picture could not be read"
for point in "8 448" "320 240" "100 30" "630 470"; do
  set -- $point
  [ "$("$probe" "$work/window.png" $(($1 * 2 + 1)) $(($2 * 2 + 1)))" = "$("$probe" "$shot" "$1" "$2")" ] ||
    fail "the window does not show the screen at ($1,$2)"
done
close_window
echo "ok: window, screenshot ($(stat -c %s "$shot") bytes), exit code 0"
