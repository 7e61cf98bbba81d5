#!/bin/sh
# Puts the driver and font files into the run directory when they are not there yet. The
# program carries them itself once its resource container is appended; until then the
# build's own copies stand in for the extraction.
set -eu
build=$1
run=$2
for f in "$build"/resources/svga256.bgi "$build"/fonts/trip.chr "$build"/fonts/scri.chr "$build"/fonts/tscr.chr; do
  [ -e "$run/$(basename "$f")" ] || cp "$f" "$run/"
done
