#!/bin/sh
# What issue/README.md tells an author, done: a copy of issue #1 gets a picture drawn with
# ImageMagick, converted by zvgif, named in the manifest and placed in an article; the
# program is packed from that folder (with this build's tools and libraries: the zv_other_issue
# target, what a second build directory with -DZV_ISSUE_DIR gives an author), and under Xvfb
# the article shows the picture in its colours. ZV_E2E_KEEP=FILE keeps the screenshot.
set -u
source_dir=$1 build=$2 zvgif=$3 gif2png=$4 xclose=$5 probe=$6
. "$(dirname "$0")/lib.sh"
im=$(command -v convert-im6.q16 || command -v magick) || fail "ImageMagick is not installed (scripts/install-deps.sh)"

start_xvfb 301 370
issue=$build/other-issue/issue
rm -rf "$issue" && mkdir -p "$build/other-issue" || fail "cannot make $issue"
cp -r "$source_dir/issue" "$issue"
"$im" -size 160x60 gradient:orange-navy -fill yellow -draw "circle 80,60 80,25" "$work/sunset.png" || fail "ImageMagick"
"$zvgif" "$work/sunset.png" "$issue/art/alkony.gif" >/dev/null || fail "zvgif"
echo "alkony.gif   art/alkony.gif" >>"$issue/manifest"
article=$issue/articles/s01-02-billentyuk.txt
{ head -n 4 "$article"; printf '\302\273alkony.\n\n\n\n\n\n\n'; tail -n +5 "$article"; } >"$work/article.txt"
mv "$work/article.txt" "$article"

cmake --build "$build" --target zv_other_issue >"$work/build.log" 2>&1 || fail "the build: $(tail -n 20 "$work/build.log")"
program="$build/other-issue/zedo#1.exe"
start_program '\004\000\001\000\377\377\377\377\377\377\104\254\000\000' SDL_AUDIODRIVER=dummy
wait_for_menu
cmp -s "$work/run/alkony.gif" "$issue/art/alkony.gif" || fail "the program did not copy out the new picture"

# The picture as the magazine's decoder draws it alone, at the top left of a screen; in the
# article it hangs from the bottom of the marker's row, the fifth: (39, 164 + 50).
"$gif2png" "$issue/art/alkony.gif" "$work/alone.png" >/dev/null || fail "gif2png"
sun=$("$probe" "$work/alone.png" 80 50) sky=$("$probe" "$work/alone.png" 5 2)
[ "$sun" != "$sky" ] || fail "the sun and the sky are of one colour: $sun"
# Item 3 of the menu is the article.
xdotool key --window "$window" Down Down Return
found=""
try=0
while [ -z "$found" ] && [ $try -lt 300 ]; do
  before=$(ls "$work/shots" | wc -l)
  xdotool key --window "$window" ctrl+F5
  wait_for 20 sh -c "[ \$(ls '$work/shots' | wc -l) -gt $before ]"
  latest=$(ls "$work/shots"/zv-*.png | tail -n 1)
  [ "$("$probe" "$latest" 119 264)" = "$sun" ] && [ "$("$probe" "$latest" 44 216)" = "$sky" ] && found=$latest
  try=$((try + 1))
done
[ -n "$found" ] || fail "the article does not show the picture (sun $sun, sky $sky): $latest"
[ -n "${ZV_E2E_KEEP:-}" ] && cp "$found" "$ZV_E2E_KEEP"
close_window
echo "ok: a second issue with an ImageMagick picture, built with ZV_ISSUE_DIR, shows it in its article"
