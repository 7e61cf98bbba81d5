#!/bin/sh
# The first window on screens of three sizes: the largest whole multiple of 640x480 that fits,
# centred, inside the screen. A first and a later run without sound: the menu reached, ZV.CFG
# neither written nor read. The sound library's complaints kept off stderr. Then the starts
# without a display: one line on stderr, exit code 1, nothing copied out.
set -u
program=$1 xclose=$2 probe=$3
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

# Without sound: a first run with --no-sound before -n, which still skips the intro, asks
# nothing and writes no ZV.CFG; a later run with ZV_NOSOUND=1 plays nothing of the card its
# ZV.CFG names (a Sound Blaster 16, whose output here is one ALSA cannot open). Their stderr
# holds only the screenshots' paths.
sb16='\003\000\005\000\040\002\005\000\001\000\104\254\011\000'
(
  start_xvfb 231 300
  program_args="--no-sound -n" start_program - SDL_AUDIODRIVER=alsa AUDIODEV=zv-no-such-device
  wait_for_menu
  [ ! -e "$work/run/ZV.CFG" ] || fail "--no-sound wrote ZV.CFG"
  close_window
  ! grep -v '^screenshot: ' "$work/err.txt" || fail "stderr of a run without sound: $(cat "$work/err.txt")"
  start_program "$sb16" ZV_NOSOUND=1 SDL_AUDIODRIVER=alsa AUDIODEV=zv-no-such-device
  wait_for_menu
  [ "$(od -An -tx1 "$work/run/ZV.CFG" | tr -d ' \n')" = 0300050020020500010044ac0900 ] || fail "ZV.CFG changed"
  close_window
  ! grep -v '^screenshot: ' "$work/err.txt" || fail "stderr of a run without sound: $(cat "$work/err.txt")"
  # The same settings with sound: the card's output does not open, and stderr says so in one
  # line that names the way out, without ALSA's own lines.
  start_program "$sb16" SDL_AUDIODRIVER=alsa AUDIODEV=zv-no-such-device
  wait_for 100 sh -c "! kill -0 $app" || fail "the refused card did not end the run"
  wait "$app"; app=""
  [ "$(wc -l < "$work/err.txt")" -eq 1 ] && grep -q -- "--no-sound" "$work/err.txt" ||
    fail "stderr after the card's refusal: $(cat "$work/err.txt")"
) || exit 1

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
  (cd "$work/run" && exec timeout 20 env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@" ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" ./zedo#1.exe 2>"$work/err.txt")
  code=$?
  [ "$code" -eq 1 ] || fail "DISPLAY $display: exit code $code; stderr: $(cat "$work/err.txt")"
  [ "$(cat "$work/err.txt")" = "zedo#1.exe: no display: set DISPLAY or WAYLAND_DISPLAY, or run it from a desktop" ] ||
    fail "DISPLAY $display: stderr said: $(cat "$work/err.txt")"
  [ "$(ls "$work/run")" = "zedo#1.exe" ] || fail "DISPLAY $display: files were written: $(ls "$work/run")"
done
echo "ok: first windows fit and centred on three screens; no display ends with its line and exit code 1"
