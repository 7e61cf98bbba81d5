#!/bin/sh
# Starts zedo#1.exe in an empty directory under its own Xvfb: it copies its 48 resource
# files out of itself, enters graphics mode and reaches the menu, which a Ctrl+F5 screenshot
# shows, the window is closed and the exit code is 0.
set -u
program=$1 xclose=$2 probe=$3

fail() { echo "FAIL: $*"; exit 1; }
# Waits up to $1 tenths of a second for the command that follows to succeed.
wait_for() {
  n=$1; shift
  while [ "$n" -gt 0 ]; do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1; n=$((n - 1))
  done
  return 1
}

display=""
for n in $(seq 91 160); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=$n; break; fi
done
[ -n "$display" ] || fail "no free X display"

work=$(mktemp -d)
Xvfb ":$display" -screen 0 1400x1050x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
cleanup() { kill "$xvfb" 2>/dev/null; [ -n "${app:-}" ] && kill "$app" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
wait_for 100 test -e "/tmp/.X11-unix/X$display" || fail "Xvfb did not start"
export DISPLAY=":$display"

mkdir "$work/run" "$work/shots"
cp "$program" "$work/run/"
# A later run: the sound settings of an earlier one say No Sound (device 4, card 1, port, IRQ
# and DMA at their defaults, 44100 Hz, output mode 0), so no setup dialog waits for keys.
printf '\004\000\001\000\377\377\377\377\377\377\104\254\000\000' > "$work/run/ZV.CFG"
cd "$work/run"
# Leak checking of a sanitizer build is left to the unit tests: the system's display libraries
# (dbus, the GL drivers SDL loads and unloads) keep allocations of their own to the end.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" SDL_AUDIODRIVER=dummy ZV_DRAW_SPEED=0 ZV_SCREENSHOTS="$work/shots" ./zedo#1.exe -n >"$work/out.txt" 2>"$work/err.txt" &
app=$!

wait_for 200 xdotool search --name '^Zendavor #1' || fail "no window appeared"
window=$(xdotool search --name '^Zendavor #1' | head -n 1)

# Screenshots until one shows the menu (the first may catch the copying in text mode, later
# ones the loading screen): the volume bar's base row, drawn just before the menu, in a colour
# other than the loading screen's black and white. On a slow build that takes a while.
is_menu() { rgb=$("$probe" "$1" 8 448 2>/dev/null) && [ "$rgb" != "0 0 0" ] && [ "$rgb" != "255 255 255" ]; }
shot=""
try=0
while [ -z "$shot" ] && [ $try -lt 600 ]; do
  before=$(ls "$work/shots" | wc -l)
  xdotool key --window "$window" ctrl+F5
  wait_for 20 sh -c "[ \$(ls '$work/shots' | wc -l) -gt $before ]"
  latest=$(ls "$work/shots"/zv-*.png 2>/dev/null | tail -n 1)
  [ -n "$latest" ] && is_menu "$latest" && shot=$latest
  [ -z "$shot" ] && sleep 0.1
  try=$((try + 1))
done
[ -n "$shot" ] || fail "no screenshot of the menu"
[ "$(ls "$work/run" | wc -l)" -eq 50 ] || fail "the program did not copy out its 48 files: $(ls "$work/run")"
[ -n "${ZV_E2E_KEEP:-}" ] && cp "$shot" "$ZV_E2E_KEEP"

"$xclose" "$window" || fail "could not ask the window to close"
wait_for 100 sh -c "! kill -0 $app" || fail "the program did not end after the window was closed"
wait "$app"
code=$?
app=""
[ "$code" -eq 0 ] || fail "exit code $code; stderr: $(cat "$work/err.txt")"
echo "ok: window, screenshot ($(stat -c %s "$shot") bytes), exit code 0"
