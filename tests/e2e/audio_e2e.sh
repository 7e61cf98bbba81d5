#!/bin/sh
# The music heard from the window: zedo#1.exe on a Sound Blaster whose output is SDL's disk
# driver, under its own Xvfb. The capture must show the first track, a different tune after
# key 2, silence after the volume is turned all the way down, and the click of a page turn.
set -u
program=$1 xclose=$2 stats=$3 probe=$4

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
for n in $(seq 161 230); do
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
# A later run on a Sound Blaster (device 3, card, port, IRQ and DMA its own), 44100 Hz,
# 16-bit stereo (output mode 10).
printf '\003\000\377\377\377\377\377\377\377\377\104\254\012\000' > "$work/run/ZV.CFG"
capture="$work/heard.raw"
cd "$work/run"
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$capture" ZV_DRAW_SPEED=0 \
  ZV_SCREENSHOTS="$work/shots" ./zedo#1.exe -n >"$work/out.txt" 2>"$work/err.txt" &
app=$!

wait_for 200 xdotool search --name '^Zendavor #1' || fail "no window appeared"
window=$(xdotool search --name '^Zendavor #1' | head -n 1)
# The menu is up once a screenshot shows the volume bar's base row, drawn just before it,
# in a colour other than the loading screen's black and white.
is_menu() { rgb=$("$probe" "$1" 8 448 2>/dev/null) && [ "$rgb" != "0 0 0" ] && [ "$rgb" != "255 255 255" ]; }
up=""
try=0
while [ -z "$up" ] && [ $try -lt 600 ]; do
  before=$(ls "$work/shots" | wc -l)
  xdotool key --window "$window" ctrl+F5
  wait_for 20 sh -c "[ \$(ls '$work/shots' | wc -l) -gt $before ]"
  latest=$(ls "$work/shots"/zv-*.png 2>/dev/null | tail -n 1)
  [ -n "$latest" ] && is_menu "$latest" && up=1
  [ -z "$up" ] && sleep 0.1
  try=$((try + 1))
done
[ -n "$up" ] || fail "the menu never came"

second=176400  # bytes of one second of 16-bit stereo at 44100 Hz
size() { stat -c %s "$capture" 2>/dev/null || echo 0; }
# Waits until the capture has grown to $1 bytes.
wait_size() { wait_for 300 sh -c "[ \$(stat -c %s '$capture') -ge $1 ]" || fail "the capture stopped growing at $(size) bytes"; }
stats_of() { "$stats" "$capture" "$1" "$2" || fail "no statistics for $1 to $2"; }
typekey() { xdotool key --window "$window" "$@"; }

mark=$(size); wait_size $((mark + 2 * second))
track1=$(stats_of $((mark + second)) $((mark + 2 * second)))

typekey 2
mark=$(size); wait_size $((mark + 4 * second))
track2=$(stats_of $((mark + 3 * second)) $((mark + 4 * second)))

for i in $(seq 32); do typekey minus; done
mark=$(size); wait_size $((mark + 2 * second))
silent=$(stats_of $((mark + second)) $((mark + 2 * second)))

mark=$(size)
typekey Right
wait_size $((mark + second))
click=$(stats_of "$mark" $((mark + second)))

"$xclose" "$window" || fail "could not ask the window to close"
wait_for 100 sh -c "! kill -0 $app" || fail "the program did not end after the window was closed"
wait "$app"
code=$?
app=""
[ "$code" -eq 0 ] || fail "exit code $code; stderr: $(cat "$work/err.txt")"

echo "track 1: $track1"
echo "track 2: $track2"
echo "volume 0: $silent"
echo "click: $click"
echo "$track1 $track2 $silent $click" | awk '
  { r1 = $1; r2 = $9; r0 = $17; rc = $25; d = 0
    for (i = 2; i <= 8; i++) d += ($i - $(i + 8)) ^ 2
    if (r1 < 500) { print "FAIL: track 1 is not heard (RMS " r1 ")"; exit 1 }
    if (r2 < 500) { print "FAIL: track 2 is not heard (RMS " r2 ")"; exit 1 }
    ratio = r2 / r1
    if (sqrt(d) < 0.1 && ratio > 0.8 && ratio < 1.25) { print "FAIL: key 2 did not change the tune (band distance " sqrt(d) ", level ratio " ratio ")"; exit 1 }
    if (r0 > r2 / 50) { print "FAIL: the volume turned down is still heard (RMS " r0 ")"; exit 1 }
    if (rc < 10 * (r0 + 1)) { print "FAIL: the page turn made no click (RMS " rc " over " r0 ")"; exit 1 }
    print "ok: two tunes, silence at volume 0, the click of a page turn" }'
