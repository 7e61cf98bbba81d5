#!/bin/sh
# `cmake --install` into an empty prefix, then the installed launcher started as a desktop
# would start it, by the desktop entry's command with a PATH that does not hold the prefix: it makes the reader's directory under XDG_DATA_HOME and the magazine works
# there (its 48 files copied out, the menu reached), in a window of class zendavor with the
# icon; the directory the launcher was started from stays untouched.
set -u
build=$1 xclose=$2 probe=$3
. "$(dirname "$0")/lib.sh"

start_xvfb 161 230
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "cmake --install: $(cat "$work/install.log")"
for f in bin/zendavor "bin/zedo#1.exe" share/applications/zendavor.desktop share/man/man6/zendavor.6 \
         share/icons/hicolor/64x64/apps/zendavor.png share/icons/hicolor/128x128/apps/zendavor.png; do
  [ -s "$prefix/$f" ] || fail "not installed: $f"
done
# The desktop entry starts the installed launcher by its whole path: the desktop's PATH may not
# hold the prefix.
launcher=$(sed -n 's/^Exec=//p' "$prefix/share/applications/zendavor.desktop")
[ "$launcher" = "$prefix/bin/zendavor" ] || fail "the desktop entry runs '$launcher', not $prefix/bin/zendavor"
# The installed README shows its pictures: each one it links is installed beside it.
doc=$prefix/share/doc/zendavor
for picture in $(grep -o '(docs/[^)]*\.png)' "$doc/README.md" | tr -d '()'); do
  [ -s "$doc/$picture" ] || fail "the installed README links $picture, which is not installed"
done
[ -n "${picture:-}" ] || fail "the installed README links no pictures"
grep -qx 'StartupWMClass=zendavor' "$prefix/share/applications/zendavor.desktop" || fail "the desktop entry names no window class"
for size in 64 128; do
  icon=$prefix/share/icons/hicolor/${size}x$size/apps/zendavor.png
  "$probe" "$icon" $((size - 1)) $((size - 1)) >/dev/null && ! "$probe" "$icon" "$size" 0 2>/dev/null >&2 &&
    ! "$probe" "$icon" 0 "$size" 2>/dev/null >&2 || fail "the ${size}x$size icon is of another size"
done

# Without XDG_DATA_HOME the reader's directory is ~/.local/share/zendavor.
mkdir "$work/home"
(cd "$work/run" && env -u XDG_DATA_HOME HOME="$work/home" "$prefix/bin/zendavor" --version) >"$work/version.txt" ||
  fail "zendavor --version: $(cat "$work/version.txt")"
grep -q '^zedo#1.exe (Zendavor #1) ' "$work/version.txt" || fail "zendavor --version said $(cat "$work/version.txt")"
[ -d "$work/home/.local/share/zendavor" ] || fail "no ~/.local/share/zendavor made"

# A later run there: the sound settings of an earlier one say No Sound.
data=$work/xdg
mkdir -p "$data/zendavor"
printf '\004\000\001\000\377\377\377\377\377\377\104\254\000\000' >"$data/zendavor/ZV.CFG"
(cd "$work/run" && exec env ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" XDG_DATA_HOME="$data" ZV_DRAW_SPEED=0 \
  ZV_SCREENSHOTS="$work/shots" SDL_AUDIODRIVER=dummy PATH=/usr/bin:/bin "$launcher" -n >"$work/out.txt" 2>"$work/err.txt") &
app=$!
wait_for 200 xdotool search --classname '^zendavor$' || fail "no window of class zendavor appeared: $(cat "$work/err.txt")"
window=$(xdotool search --classname '^zendavor$' | head -n 1)
xprop -id "$window" WM_CLASS | grep -qF '"zendavor", "zendavor"' || fail "WM_CLASS: $(xprop -id "$window" WM_CLASS)"
xprop -id "$window" _NET_WM_ICON | grep -qF 'Icon (64 x 64)' || fail "the window has no 64x64 icon"
wait_for_menu
[ "$(ls "$data/zendavor" | wc -l)" -eq 49 ] || fail "the reader's directory holds $(ls "$data/zendavor" | wc -l) files, not the 48 and ZV.CFG"
[ -z "$(ls -A "$work/run")" ] || fail "files were written where the launcher was started: $(ls -A "$work/run")"
close_window
echo "ok: installed, started by the launcher in \$XDG_DATA_HOME/zendavor, class zendavor with its icon"
