# What the e2e scripts share: the waits, an Xvfb of their own, the program started in an
# empty directory and the wait for its menu. Sourced by each script.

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

# start_xvfb FIRST LAST [WxHxDEPTH]: an Xvfb on the first free display of that range (its
# screen 1400x1050x24 unless given), a work directory ($work, with run/ and shots/) and DISPLAY
# set; both go when the script (or the subshell it was started in) ends.
start_xvfb() {
  display=""
  for n in $(seq "$1" "$2"); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=$n; break; fi
  done
  [ -n "$display" ] || fail "no free X display"
  work=$(mktemp -d)
  mkdir "$work/run" "$work/shots"
  Xvfb ":$display" -screen 0 "${3:-1400x1050x24}" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null; [ -n "${app:-}" ] && kill "$app" 2>/dev/null; rm -rf "$work"' EXIT
  wait_for 100 test -e "/tmp/.X11-unix/X$display" || fail "Xvfb did not start"
  export DISPLAY=":$display"
  # Its socket is there before it takes clients: a window started at once could find no display.
  wait_for 100 xdotool getdisplaygeometry || fail "Xvfb on $DISPLAY does not answer: $(cat "$work/xvfb.log")"
}

# start_program ZV.CFG-BYTES [VAR=VALUE ...]: the program copied into $work/run with those
# sound settings (printf escapes; "-" for none, a first run) and started there with -n (or
# $program_args) in that environment; sets $app and, once its window is up, $window.
start_program() {
  cfg=$1; shift
  # A window of an earlier run may outlive its program for a moment: it must not be taken for
  # the new one's.
  wait_for 50 sh -c "! xdotool search --name '^Zendavor #1'" || fail "an earlier run's window is still there"
  cp "$program" "$work/run/"
  [ "$cfg" = - ] || printf "$cfg" > "$work/run/ZV.CFG"
  # Leak checking of a sanitizer build is left to the unit tests: the system's display
  # libraries (dbus, the GL drivers SDL loads and unloads) keep allocations of their own.
  (cd "$work/run" && exec env ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" ZV_DRAW_SPEED=0 \
    ZV_SCREENSHOTS="$work/shots" "$@" ./zedo#1.exe ${program_args:--n} >"$work/out.txt" 2>"$work/err.txt") &
  app=$!
  wait_for 200 xdotool search --name '^Zendavor #1' ||
    fail "no window appeared ($(kill -0 "$app" 2>/dev/null && echo "still running" || echo "ended")); stderr: $(cat "$work/err.txt")"
  window=$(xdotool search --name '^Zendavor #1' | head -n 1)
}

# coloured RGB: a probe's answer in a colour other than the loading screen's black and white.
coloured() { [ -n "$1" ] && [ "$1" != "0 0 0" ] && [ "$1" != "255 255 255" ]; }

# wait_for_menu: Ctrl+F5 screenshots until one shows the menu (the first may catch the copying
# in text mode, later ones the loading screen): the volume bar's base row, drawn just before
# the menu, in a colour other than the loading screen's black and white. A saved volume of 0
# draws no base row; then the bar's white "-" drawn with it, over the main window's dark blue
# top corner (white on the loading screen), tells. On a slow build that takes a while. Sets
# $shot.
wait_for_menu() {
  shot=""
  try=0
  while [ -z "$shot" ] && [ $try -lt 600 ]; do
    before=$(ls "$work/shots" | wc -l)
    xdotool key --window "$window" ctrl+F5
    wait_for 20 sh -c "[ \$(ls '$work/shots' | wc -l) -gt $before ]"
    latest=$(ls "$work/shots"/zv-*.png 2>/dev/null | tail -n 1)
    if [ -n "$latest" ]; then
      rgb=$("$probe" "$latest" 8 448 2>/dev/null)
      if coloured "$rgb" ||
         { [ "$("$probe" "$latest" 8 441 2>/dev/null)" = "255 255 255" ] && coloured "$("$probe" "$latest" 5 5 2>/dev/null)"; }; then
        shot=$latest
      fi
    fi
    [ -z "$shot" ] && sleep 0.1
    try=$((try + 1))
    kill -0 "$app" 2>/dev/null || break
  done
  if [ -z "$shot" ]; then
    kill -0 "$app" 2>/dev/null || { wait "$app"; fail "the program ended with exit code $? before its menu; stderr: $(tail -n 20 "$work/err.txt")"; }
    fail "no screenshot of the menu (last: ${latest:-none}, its probe ${rgb:-none}); stderr: $(tail -n 20 "$work/err.txt")"
  fi
}

# close_window: asks the window to close as a window manager would, and waits for the exit
# code 0.
close_window() {
  "$xclose" "$window" || fail "could not ask the window to close"
  wait_for 100 sh -c "! kill -0 $app" || fail "the program did not end after the window was closed"
  wait "$app"
  code=$?
  app=""
  [ "$code" -eq 0 ] || fail "exit code $code; stderr: $(cat "$work/err.txt")"
}
