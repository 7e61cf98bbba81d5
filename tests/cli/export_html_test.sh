#!/bin/sh
# zedo#1.exe --export-html: answered without a display; the site is valid HTML (tidy), each
# article page holds its article's lines, the restricted articles only with the issue's code
# word; a wrong code word and a directory of other files are refused and nothing is written.
set -u
program=$1 issue=$2 checker=$(dirname "$0")/site_text.py
fail() { echo "FAIL: $*"; exit 1; }
command -v tidy >/dev/null || fail "tidy is not installed (scripts/install-deps.sh)"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
headless() { env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$program" "$@"; }

headless --export-html "$dir/site" || fail "--export-html ended with $?"
for page in "$dir"/site/*.html; do
  tidy -q -e "$page" >"$dir/tidy.txt" 2>&1 || fail "tidy: $page: $(cat "$dir/tidy.txt")"
done
python3 "$checker" "$dir/site" "$issue" || exit 1

word=$(sed -n 's/^code-word *= *//p' "$issue/settings")
headless --export-html "$dir/site" --code-word "$word" || fail "--code-word: ended with $?"
python3 "$checker" "$dir/site" "$issue" --restricted || exit 1
# Again without it, into the same directory: the restricted pages go with the earlier export.
headless --export-html "$dir/site" || fail "the second export ended with $?"
python3 "$checker" "$dir/site" "$issue" || exit 1

err=$(headless --export-html "$dir/wrong" --code-word "x$word" 2>&1) && fail "a wrong code word was taken"
printf '%s' "$err" | grep -qF "not this issue's code word" || fail "a wrong code word: $err"
[ ! -e "$dir/wrong" ] || fail "a wrong code word wrote $dir/wrong"
mkdir "$dir/own" && echo mine >"$dir/own/notes.txt"
err=$(headless --export-html "$dir/own" 2>&1) && fail "a directory of other files was written into"
printf '%s' "$err" | grep -qF "holds other files" || fail "a directory of other files: $err"
[ "$(ls "$dir/own")" = "notes.txt" ] || fail "the reader's directory changed: $(ls "$dir/own")"
echo "ok: --export-html writes a valid site of the issue, its restricted articles only with the code word"
