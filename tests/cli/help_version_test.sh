#!/bin/sh
# --help and --version (and a bad --item) answer on standard output and end with 0 before the magazine starts:
# with no display to open a window on, in an empty directory that stays empty.
set -u
program=$1 version=$2
fail() { echo "FAIL: $*"; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1

out=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$program" --help) || fail "--help ended with $?"
for want in "Usage: zedo#1.exe [--no-sound] [--item N] [-n]" "--item N   start with item N" "-n         skip the intro" \
            "--no-sound this run without sound" "ZV.CFG" "delete it to run the setup again" "ZV_SET.INI" "cikk-N.zv" \
            'ZV.$$$' "ZV_DRAW_SPEED" "ZV_SCREENSHOTS" "ZV_SCALE=auto|integer|fit" "ZV_NOSOUND=1" "ZV_DEBUG=1" \
            "the colour screen (s)  s again" "the key help (F1)      any key" "a section picture      any key" \
            "Alt+Enter" "Ctrl+F5" "zendavor(6)" "--export-html DIR" "--code-word WORD"; do
  printf '%s' "$out" | grep -qF -- "$want" || fail "--help does not say '$want'"
done

out=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$program" --version) || fail "--version ended with $?"
[ "$out" = "zedo#1.exe (Zendavor #1) $version" ] || fail "--version says '$out'"

# A bad --item is refused before anything starts, with the number that is wrong.
for bad in 0 120 x ""; do
  err=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$program" --item $bad 2>&1 >/dev/null)
  code=$?
  [ "$code" -eq 2 ] || fail "--item $bad ended with $code"
  printf '%s' "$err" | grep -qF "wants an item number from 1 to 119${bad:+, not \"$bad\"}" || fail "--item $bad: $err"
done

# Anything else is the magazine's: without a display it cannot open its window and says so.
err=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$program" --helpme 2>&1 >/dev/null) && fail "--helpme did not try to start"
printf '%s' "$err" | grep -qF "cannot open the window" || fail "--helpme: $err"

[ -z "$(ls -A)" ] || fail "files were written: $(ls -A)"
echo "ok: --help and --version, nothing written"
