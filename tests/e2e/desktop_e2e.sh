#!/bin/sh
# The first window on screens of three sizes: the largest whole multiple of 640x480 that fits,
# centred, inside the screen. Then the starts without a display: one line on stderr, exit
# code 1, nothing copied out.
set -u
program=$1 xclose=$2
. "$(dirname "$0")/lib.sh"

for screen in 1366x768:640x480 1920x1080:1280x960 3840x2160:2560x1920; do
  (
    size=${screen%%:*} want=${screen#*:}
    start_xvfb 231 300 "${size}x24"
    start_program '\004\000\001\000\377\377\377\377\377\377\104\254\000\000' SDL_AUDIODRIVER=dummy
    eval "$(xdotool getwindowgeometry --shell "$window")"
    echo "screen $size: window ${WIDTH}x$HEIGHT at ($X, $Y)"
    [ "${WIDTH}x$HEIGHT" = "$want" ] || fail "on $size the window is ${WIDTH}x$HEIGHT, not $want"
    sw=${size%x*} sh=${size#*x}
    [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "$sw" ] && [ $((Y + HEIGHT)) -le "$sh" ] ||
      fail "on $size the window at ($X, $Y) is not inside the screen"
    [ $((X * 2 + WIDTH)) -eq "$sw" ] && [ $((Y * 2 + HEIGHT)) -eq "$sh" ] ||
      fail "on $size the window at ($X, $Y) is not centred"
    close_window
  ) || exit 1
done

# No display: with DISPLAY unset, and naming a display no server answers.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
free=""
for n in $(seq 301 400); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then free=$n; break; fi
done
for display in unset ":$free"; do
  rm -rf "$work/run" && mkdir "$work/run" && cp "$program" "$work/run/"
  if [ "$display" = unset ]; then set -- -u DISPLAY; else set -- DISPLAY="$display"; fi
  (cd "$work/run" && exec timeout 20 env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@" ./zedo#1.exe 2>"$work/err.txt")
  code=$?
  [ "$code" -eq 1 ] || fail "DISPLAY $display: exit code $code; stderr: $(cat "$work/err.txt")"
  [ "$(cat "$work/err.txt")" = "zedo#1.exe: no display: set DISPLAY or WAYLAND_DISPLAY, or run it from a desktop" ] ||
    fail "DISPLAY $display: stderr said: $(cat "$work/err.txt")"
  [ "$(ls "$work/run")" = "zedo#1.exe" ] || fail "DISPLAY $display: files were written: $(ls "$work/run")"
done
echo "ok: first windows fit and centred on three screens; no display ends with its line and exit code 1"
