#!/bin/sh
# Writes the gallery of docs/ from the real program: the loading screen, the main menu, an
# article with its picture, a section picture and the sound setup of a first run, each a
# Ctrl+F5 screenshot of zedo#1.exe under an Xvfb of its own; the window itself fitted to
# 1300x800, where the default scaling fits it sharply; and the picture an author adds
# in issue/README.md, in its article (the e2e test of a second issue, which builds one).
#
#   scripts/gallery.sh [BUILD-DIR]     (default: build; run `make build` first)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
program="$build/zedo#1.exe" probe="$build/tests/e2e/png_probe" xclose="$build/tests/e2e/xclose"
xgrab="$build/tests/e2e/xgrab"
for f in "$program" "$probe" "$xclose" "$xgrab"; do [ -x "$f" ] || { echo "gallery: $f is missing: build first" >&2; exit 1; }; done
. "$root/tests/e2e/lib.sh"
set +e
out=$root/docs

start_xvfb 231 300
typekey() { xdotool key --window "$window" "$@"; }
count() { ls "$work/shots" | wc -l; }
# shoot: one Ctrl+F5 screenshot, its path in $latest.
shoot() {
  before=$(count)
  typekey ctrl+F5
  wait_for 50 sh -c "[ \$(ls '$work/shots' | wc -l) -gt $before ]" || fail "no screenshot came"
  latest=$(ls "$work/shots"/zv-*.png | tail -n 1)
}
# settled NAME: screenshots until three in a row, some way apart, are the same and differ from
# the screen before (the one in $shot); that one is docs/NAME.png.
settled() {
  same=0
  previous=""
  try=0
  while [ $try -lt 300 ]; do
    shoot
    if [ -n "$previous" ] && cmp -s "$previous" "$latest" && ! cmp -s "$latest" "$shot"; then
      same=$((same + 1))
    else
      same=0
    fi
    if [ $same -ge 2 ]; then
      shot=$latest
      cp "$shot" "$out/$1.png"
      echo "docs/$1.png"
      return 0
    fi
    previous=$latest
    try=$((try + 1))
    sleep 0.3
  done
  fail "$1 did not settle"
}
later_run='\004\000\001\000\377\377\377\377\377\377\104\254\000\000'  # No Sound: no setup dialog

# The loading screen, drawn at a pace that lets it stand: the screenshot after the catalogue's
# progress line has reached its end (x 611) and the palette strip is drawn, while the
# background, which comes down from the top row by row, has not reached the panels.
start_program "$later_run" SDL_AUDIODRIVER=dummy ZV_DRAW_SPEED=400000
loading=""
try=0
while [ -z "$loading" ] && [ $try -lt 1200 ]; do
  shoot
  if [ "$("$probe" "$latest" 611 105 2>/dev/null)" = "255 255 255" ] &&
     [ "$("$probe" "$latest" 400 185)" != "0 0 0" ] && [ "$("$probe" "$latest" 320 300)" = "0 0 0" ]; then
    loading=$latest
  fi
  try=$((try + 1))
done
[ -n "$loading" ] || fail "no screenshot of the loading screen"
cp "$loading" "$out/loading.png"
echo "docs/loading.png"
close_window

# The menu, then item 2 (Quv's greeting, which opens with his picture), then back and up to
# item 1, the first section's picture.
rm -f "$work/shots"/*
start_program "$later_run" SDL_AUDIODRIVER=dummy
wait_for_menu
shot=/dev/null
settled menu
typekey Down Return
settled article
typekey Escape
settled menu-again
typekey Up Return
settled section
rm -f "$out/menu-again.png"
close_window

# The window itself dragged to 1300x800: 1x would leave most of it black, so the menu fills
# its height, sharp.
rm -f "$work/shots"/*
start_program "$later_run" SDL_AUDIODRIVER=dummy
wait_for_menu
xdotool windowmove "$window" 0 0 windowsize "$window" 1300 800
wait_for 50 sh -c "xdotool getwindowgeometry '$window' | grep -q 'Geometry: 1300x800'" || fail "the window was not resized"
sleep 1
"$xgrab" "$window" "$out/window-fit.png" || fail "the window's picture could not be read"
echo "docs/window-fit.png"
close_window

# A first run: no ZV.CFG, so the sound setup asks for a card.
rm -rf "$work/run" "$work/shots"
mkdir "$work/run" "$work/shots"
cp "$program" "$work/run/"
(cd "$work/run" && exec env ZV_DRAW_SPEED=0 ZV_SCREENSHOTS="$work/shots" SDL_AUDIODRIVER=dummy ./zedo#1.exe -n \
  >"$work/out.txt" 2>"$work/err.txt") &
app=$!
wait_for 200 xdotool search --name '^Zendavor #1' || fail "no window appeared"
window=$(xdotool search --name '^Zendavor #1' | head -n 1)
shot=/dev/null
settled setup
kill "$app"
wait "$app" 2>/dev/null
app=""
ZV_E2E_KEEP="$out/author-picture.png" "$root/tests/e2e/second_issue_e2e.sh" "$root" "$build" "$build/tools/zvgif/zvgif" \
  "$build/tools/gif2png/gif2png" "$xclose" "$probe" >"$work/second.txt" || fail "the second issue: $(cat "$work/second.txt")"
echo "docs/author-picture.png"
echo "gallery: written in docs/"
