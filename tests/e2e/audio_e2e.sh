#!/bin/sh
# The music heard from the window: zedo#1.exe on a Sound Blaster whose output is SDL's disk
# driver, under its own Xvfb. The capture must show the first track; after key 2 the fade of
# the switch (the music down to silence and a tune coming back; which module plays is the
# unit tests' business: these tracks' spectra vary too much within a song to tell them
# apart here); silence after the volume is turned all the way down; and the click of a page
# turn.
set -u
program=$1 xclose=$2 stats=$3 probe=$4

. "$(dirname "$0")/lib.sh"

start_xvfb 161 230
capture="$work/heard.raw"
# A later run on a Sound Blaster (device 3, card, port, IRQ and DMA its own), 44100 Hz,
# 16-bit stereo (output mode 10).
start_program '\003\000\377\377\377\377\377\377\377\377\104\254\012\000' SDL_AUDIODRIVER=disk \
  SDL_DISKAUDIOFILE="$capture"
wait_for_menu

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
# The quietest 50 ms of the switch.
dip=$("$stats" "$capture" "$mark" $((mark + 3 * second)) 8820) || fail "no statistics of the switch"

for i in $(seq 32); do typekey minus; done
mark=$(size); wait_size $((mark + 2 * second))
silent=$(stats_of $((mark + second)) $((mark + 2 * second)))

mark=$(size)
typekey Right
wait_size $((mark + second))
click=$(stats_of "$mark" $((mark + second)))

close_window

echo "track 1: $track1"
echo "track 2: $track2"
echo "quietest 50 ms of the switch: $dip"
echo "volume 0: $silent"
echo "click: $click"
echo "$track1 $track2 $silent $click $dip" | awk '
  { r1 = $1; r2 = $9; r0 = $17; rc = $25; dip = $33
    if (r1 < 500) { print "FAIL: track 1 is not heard (RMS " r1 ")"; exit 1 }
    if (dip > r1 * 0.15) { print "FAIL: key 2 made no fade to silence (quietest RMS " dip ")"; exit 1 }
    if (r2 < 500) { print "FAIL: no tune came back after key 2 (RMS " r2 ")"; exit 1 }
    if (r0 > r2 / 50) { print "FAIL: the volume turned down is still heard (RMS " r0 ")"; exit 1 }
    if (rc < 10 * (r0 + 1)) { print "FAIL: the page turn made no click (RMS " rc " over " r0 ")"; exit 1 }
    print "ok: the first track, the switch of key 2, silence at volume 0, the click of a page turn" }'
