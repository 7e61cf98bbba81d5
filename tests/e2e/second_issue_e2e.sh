#!/bin/sh
# The path of issue/README.md, "A second issue, step by step", done as an author does it:
# an empty folder gets issue #1's files, a code word and salt of its own, free slot sizes, its
# own credits, an article in place of another with a picture drawn by ImageMagick and
# converted by zvgif; zvpack --strict checks it, the program is packed from it (with this
# build's tools and libraries: the zv_other_issue target, what a second build directory with
# -DZV_ISSUE_DIR gives an author), and under Xvfb the article shows the picture in its colours
# and the closing box the new credits; the site export carries the article and its picture.
# ZV_E2E_KEEP=FILE keeps the screenshot.
set -u
source_dir=$1 build=$2 zvgif=$3 gif2png=$4 xclose=$5 probe=$6
zvpack=$build/tools/zvpack/zvpack
. "$(dirname "$0")/lib.sh"
im=$(command -v convert-im6.q16 || command -v magick) || fail "ImageMagick is not installed (scripts/install-deps.sh)"
[ -x "$zvpack" ] || fail "no zvpack beside zvgif: $zvpack"

start_xvfb 301 370
started=$(date +%s)
cd "$source_dir" || fail "no source folder"

# 1. An empty folder, and issue #1's files in it.
ZV2=$build/other-issue/issue
rm -rf "$ZV2" "$ZV2.pack" || fail "cannot empty $ZV2"
mkdir -p "$ZV2" && cp -r issue/. "$ZV2"
[ -f "$ZV2/manifest" ] && [ -f "$ZV2/credits" ] || fail "step 1: the copy"

# 2. A code word and a salt of its own.
printf 'code-word = kalap\ncode-word-salt = %s\n' "$(head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n')" >"$ZV2/settings"

# 3. No slot sizes: every entry keeps its own size.
sed -i -E '/^#/!s/^([^[:space:]]+[[:space:]]+[^[:space:]]+)[[:space:]]+[0-9]+$/\1/' "$ZV2/manifest"
! grep -qE '^[^#].*[[:space:]][0-9]+$' "$ZV2/manifest" || fail "step 3: slot sizes are left: $(grep -E '^[^#].*[[:space:]][0-9]+$' "$ZV2/manifest" | head -n 3)"

# 4. Its credits.
sed -i -e '/^rights /s/1997/1998/' -e 's/^release .*/release  = Zendavor #2. A kiadás időpontja 1998. március 1./' "$ZV2/credits"

# 5. An article in place of another: the menu has exactly 119 entries.
cat >"$ZV2/articles/s01-02-alkony.txt" <<'EOF'
⌠Alkony⌡ - az első saját képünk

»alkony.






Ezt a képet ImageMagick rajzolta, a zvgif tette a magazin palettájára,
és a zvpack csomagolta a programba. A kép a jelölője sorának aljáról
lóg le, ezért hat üres sor áll alatta: minden tíz képpontnak egy sor.
EOF
sed -i 's|^C\tarticles/s01-02-billentyuk.txt\t.*|C\tarticles/s01-02-alkony.txt\tAlkony - az első saját képünk|' "$ZV2/catalogue"
rm "$ZV2/articles/s01-02-billentyuk.txt"
grep -q 's01-02-alkony' "$ZV2/catalogue" || fail "step 5: the catalogue line"

# 6. The picture: drawn, converted into the palette, named in the manifest.
"$im" -size 160x60 gradient:orange-navy -fill yellow -draw "circle 80,60 80,25" "$ZV2/art/sunset.png" || fail "step 6: ImageMagick"
"$zvgif" "$ZV2/art/sunset.png" "$ZV2/art/alkony.gif" >/dev/null || fail "step 6: zvgif"
echo "alkony.gif   art/alkony.gif" >>"$ZV2/manifest"

# 7. zvpack's check, warnings counted as errors.
mkdir -p "$ZV2.pack" && "$zvpack" --strict "$ZV2" "$build" "$ZV2.pack/container.bin" "$ZV2.pack/directory.cpp" \
  >"$work/zvpack.txt" 2>&1 || fail "step 7: zvpack: $(cat "$work/zvpack.txt")"
[ ! -s "$work/zvpack.txt" ] || fail "step 7: zvpack said: $(cat "$work/zvpack.txt")"

# 8. The program, packed from that folder.
cmake --build "$build" --target zv_other_issue >"$work/build.log" 2>&1 || fail "the build: $(tail -n 20 "$work/build.log")"
program="$build/other-issue/zedo#1.exe"

# 9. Its first run.
start_program '\004\000\001\000\377\377\377\377\377\377\104\254\000\000' SDL_AUDIODRIVER=dummy
wait_for_menu
cmp -s "$work/run/alkony.gif" "$ZV2/art/alkony.gif" || fail "the program did not copy out the new picture"

# The picture as the magazine's decoder draws it alone, at the top left of a screen; in the
# article it hangs from the bottom of the marker's row, the third: (39, 164 + 30).
"$gif2png" "$ZV2/art/alkony.gif" "$ZV2.pack/alkony.png" >/dev/null || fail "gif2png"
sun=$("$probe" "$ZV2.pack/alkony.png" 80 50) sky=$("$probe" "$ZV2.pack/alkony.png" 5 2)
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
  [ "$("$probe" "$latest" 119 244)" = "$sun" ] && [ "$("$probe" "$latest" 44 196)" = "$sky" ] && found=$latest
  try=$((try + 1))
done
[ -n "$found" ] || fail "the article does not show the picture (sun $sun, sky $sky): $latest"
[ -n "${ZV_E2E_KEEP:-}" ] && cp "$found" "$ZV_E2E_KEEP"
close_window
# Closed in an article, the quick exit leaves the closing box in the terminal.
grep -qF "(C) 1998 Blorvik. Minden jog fenntartva!" "$work/out.txt" || fail "the closing box does not show the new credits: $(cat "$work/out.txt")"

# 10. The issue as a web site.
"$program" --export-html "$work/site" || fail "step 10: --export-html"
grep -q 'src="alkony.png"' "$work/site/cikk-3.html" && [ -s "$work/site/alkony.png" ] || fail "step 10: the article's page has no picture"
took=$(($(date +%s) - started))

# The guide's other commands: zvgif's two options, each picture drawn by the magazine's decoder.
"$zvgif" --dither "$ZV2/art/sunset.png" "$ZV2/art/alkony.gif" >/dev/null &&
  "$gif2png" "$ZV2/art/alkony.gif" "$ZV2.pack/alkony.png" >/dev/null || fail "zvgif --dither"
"$zvgif" --palette "$ZV2/art/zv_alap6.gif" "$ZV2/art/sunset.png" "$ZV2/art/alkony.gif" >/dev/null &&
  "$gif2png" "$ZV2/art/alkony.gif" "$ZV2.pack/alkony.png" >/dev/null || fail "zvgif --palette"
echo "ok: the guide's second issue, from an empty folder to its run and its site in $took s"
