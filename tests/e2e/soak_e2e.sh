#!/bin/sh
# A key storm on the real program: for SECONDS seconds (ZV_SOAK_SECONDS overrides the
# argument) random keys of the menu's and the viewer's key set go to the window, about 8 a
# second, and the program is started again whenever it ends. It fails on a sanitizer report or
# an exit code other than 0, on a window that gives no Ctrl+F5 screenshot within 10 s of being
# asked, on a run whose memory grows by more than 16 MiB and a tenth after its first minute,
# and on a resource file that is no longer the one the first start copied out.
# ZV_SOAK_SEED picks the storm (printed at the start, to repeat it).
set -u
program=$1 xclose=$2 probe=$3 seconds=${ZV_SOAK_SECONDS:-${4:-20}}
seed=${ZV_SOAK_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
. "$(dirname "$0")/lib.sh"
echo "soak: ${seconds}s, seed $seed"

start_xvfb 231 300
# A sanitizer build holds freed memory back to catch its later use, up to 256 MiB, which would
# read as growth here: a small quarantine keeps its memory the program's own.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:quarantine_size_mb=8"
# No Sound (device 4) at 44100 Hz: the player runs from the kit's timer thread, as on a
# machine without a card, and no setup dialog waits for keys.
cfg='\004\000\001\000\377\377\377\377\377\377\104\254\000\000'

# The keys, one xdotool name a line, each as often as it should come. A tune switch (1-5)
# fades for more than a second and the volume keys step 20 ms each, so they come seldom
# enough for the program to keep up with the storm. The exits (Esc leaves the menu, Shift+Tab
# is the quick exit) come only in the second half of the storm, or after its first 90 s, so
# that the first run lives past its first minute; Esc also closes the viewer and the screens
# that wait for a key. The user tracks (6-9) only ask their format here: there are no user
# files.
keys="$work/keys"
for k in Down Down Down Down Up Up Up Left Right Return Return Return Return F1 b v w t r c l s \
         m o q e i y BackSpace space a 6 7 8 9 plus minus asterisk slash; do
  echo "$k"
done > "$keys"
# A batch of N keys from the storm's own random numbers: a tune switch once in about 60 keys
# and, when EXITS is 1, Esc or Shift+Tab once in about 150.
batch=0
next_keys() {
  batch=$((batch + 1))
  awk -v seed="$seed" -v batch="$batch" -v n="$1" -v exits="$2" 'NR == FNR { k[++m] = $0; next } END {
    srand(seed + 7919 * batch)
    for (i = 0; i < n; i++) {
      r = rand()
      if (exits && r < 1 / 300) printf "Escape "
      else if (exits && r < 1 / 150) printf "shift+Tab "
      else if (r < 1 / 60) printf "%d ", 1 + int(rand() * 5)
      else printf "%s ", k[1 + int(rand() * m)]
    }
  }' "$keys" /dev/null
}

rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$app/status" 2>/dev/null || echo 0; }
checksums="$work/resources.sum"
resources_unchanged() {
  (cd "$work/run" && sha256sum --quiet -c "$checksums") || fail "a resource file changed: $(cd "$work/run" && sha256sum -c "$checksums" 2>/dev/null | grep -v ': OK$')"
}
sanitizer_clean() {
  if grep -q -E 'ERROR: (Address|Leak|Memory|Thread)Sanitizer|runtime error:|SUMMARY: UndefinedBehaviorSanitizer' "$work/err.txt"; then
    fail "sanitizer report (seed $seed): $(cat "$work/err.txt")"
  fi
}

# A run from its start to the menu, its memory measured from its first minute on.
runs=0
start_run() {
  # The screenshots of the run before go: the program names each after the first free number.
  rm -f "$work/shots"/*
  start_program "$cfg" SDL_AUDIODRIVER=dummy
  wait_for_menu
  runs=$((runs + 1)) born=$(date +%s) baseline="" peak=0
}
# The run has ended: with exit code 0 and no sanitizer report, its files as the first start
# copied them out.
memory=""
finish_run() {
  [ -n "$baseline" ] && memory="$memory run $runs: $baseline KiB at its first minute, at most $peak KiB;"
  wait "$app"
  code=$?
  app=""
  sanitizer_clean
  [ "$code" -eq 0 ] || fail "run $runs ended with exit code $code (seed $seed); stderr: $(tail -n 20 "$work/err.txt")"
  resources_unchanged
}

start_run
# The first start copied out the 48 resource files: those are what every later run must find.
(cd "$work/run" && ls | grep -v -x -e 'zedo#1.exe' -e 'ZV.CFG' | xargs -d '\n' sha256sum) > "$checksums"
[ "$(wc -l < "$checksums")" -eq 48 ] || fail "the first start did not copy out 48 files: $(cat "$checksums")"

start=$(date +%s)
end=$((start + seconds))
# Exits from the second half (at most 90 s in); when no run has ended by three quarters, the
# window is closed, so that every storm starts the program again at least once.
exits_from=$((start + (seconds / 2 < 90 ? seconds / 2 : 90)))
force_at=$((start + seconds * 3 / 4))
last_shot=$start grown="" forced=""
while [ "$(date +%s)" -lt "$end" ]; do
  if ! kill -0 "$app" 2>/dev/null; then
    finish_run
    start_run
    continue
  fi
  # The storm's pacing: three seconds of keys, 120 ms apart.
  now=$(date +%s)
  if [ "$runs" -eq 1 ] && [ "$now" -ge "$force_at" ] && [ -z "$forced" ]; then
    forced=1
    "$xclose" "$window" || fail "could not ask the window to close"
    wait_for 100 sh -c "! kill -0 $app" || fail "run 1 did not end within 10 s of its window's close"
    continue
  fi
  xdotool key --window "$window" --delay 120 $(next_keys 25 $([ "$now" -ge "$exits_from" ] && echo 1 || echo 0)) 2>/dev/null
  now=$(date +%s)
  if kill -0 "$app" 2>/dev/null; then
    rss=$(rss_kib)
    if [ $((now - born)) -ge 60 ]; then
      if [ -z "$baseline" ]; then
        baseline=$rss
      elif [ "$rss" -gt $((baseline + baseline / 10 + 16384)) ]; then
        grown="run $runs grew from $baseline KiB after its first minute to $rss KiB"
      fi
    fi
    [ "$rss" -gt "$peak" ] && peak=$rss
    [ -n "$grown" ] && fail "$grown (seed $seed)"
  fi
  # Every 5 s the window is asked for a screenshot; a run that has just ended is let go.
  if [ $((now - last_shot)) -ge 5 ] && kill -0 "$app" 2>/dev/null; then
    before=$(ls "$work/shots" | wc -l)
    xdotool key --window "$window" ctrl+F5 2>/dev/null
    wait_for 100 sh -c "[ \$(ls '$work/shots' | wc -l) -gt $before ] || ! kill -0 $app" ||
      fail "no screenshot within 10 s of asking (run $runs, seed $seed)"
    last_shot=$(date +%s)
  fi
done

# The window closed: the run ends with exit code 0, its files as the first start copied them.
if kill -0 "$app" 2>/dev/null; then
  [ -n "$baseline" ] && memory="$memory run $runs: $baseline KiB at its first minute, at most $peak KiB;"
  close_window
  sanitizer_clean
  resources_unchanged
else
  finish_run
fi
echo "ok: ${seconds}s of keys, $runs runs,${memory:- no run lived a minute;} seed $seed"
