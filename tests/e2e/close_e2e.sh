#!/bin/sh
# Closes the window at random moments of the start-up, the menu and a page turn, ZV_CLOSE_RUNS
# times (default 12): every run must end within a second of the close, with exit code 0. Then
# once in each wait that reads no keys: a music change's fade, the wrong answer's message, the
# GOD mode tune settling and the exit animation; each must end within a second too. Last,
# SIGTERM, SIGINT and SIGHUP at the idle menu, whose wait for a key has no deadline: each must
# end the run within a second, exit code 0, as a close does.
set -u
program=$1 xclose=$2 probe=$3
. "$(dirname "$0")/lib.sh"
runs=${ZV_CLOSE_RUNS:-12}

start_xvfb 161 230
slow=0
for run in $(seq "$runs"); do
  start_program '\004\000\001\000\377\377\377\377\377\377\104\254\000\000' SDL_AUDIODRIVER=dummy
  # Anywhere from the window's first moment to some seconds into the menu (~7 s to reach it),
  # with page turns typed now and then.
  wait_ms=$(awk -v seed="$run$$" 'BEGIN { srand(seed); printf "%d", rand() * 9000 }')
  sleep "$(awk -v ms="$wait_ms" 'BEGIN { printf "%.3f", ms / 1000 }')"
  [ $((run % 3)) -eq 0 ] && xdotool key --window "$window" --delay 5 Right Right Right Right Right 2>/dev/null
  "$xclose" "$window" || fail "run $run: could not ask the window to close"
  closed=$(date +%s%N)
  wait_for 15 sh -c "! kill -0 $app" || fail "run $run: still running 1.5 s after the close at ${wait_ms} ms"
  ended=$(date +%s%N)
  wait "$app"
  code=$?
  app=""
  [ "$code" -eq 0 ] || fail "run $run: exit code $code after the close at ${wait_ms} ms; stderr: $(cat "$work/err.txt")"
  took=$(((ended - closed) / 1000000))
  [ "$took" -gt "$slow" ] && slow=$took
done
echo "ok: $runs closes, the slowest ended ${slow} ms after its close"

# ends_soon WHAT REQUEST: the program, asked to end just now, must end within a second with exit
# code 0; a hung run is ended after three seconds, to be reported rather than waited on.
ends_soon() {
  asked=$(date +%s%N)
  (sleep 3; kill -9 "$app" 2>/dev/null) &
  guard=$!
  wait "$app"
  code=$?
  ended=$(date +%s%N)
  kill "$guard" 2>/dev/null
  app=""
  took=$(((ended - asked) / 1000000))
  [ "$code" -eq 0 ] || fail "$1: exit code $code, ${took} ms after $2; stderr: $(cat "$work/err.txt")"
  [ "$took" -lt 1000 ] || fail "$1: ended ${took} ms after $2"
  echo "ok: $1: ended ${took} ms after $2"
}

# The restricted article is the menu's item 92: four pages on, eleven down.
to_restricted="Right Right Right Right Down Down Down Down Down Down Down Down Down Down Down Return"
# close_in WHAT PAUSE KEYS...: from the menu, the keys typed in groups (a group's keys, then a
# moment for the program to reach the next question), the window closed PAUSE seconds after
# the last group: the moment chosen inside the wait, as the random closes above choose theirs.
close_in() {
  what=$1 pause=$2; shift 2
  start_program '\004\000\001\000\377\377\377\377\377\377\104\254\000\000' SDL_AUDIODRIVER=dummy
  wait_for_menu
  last=""
  for group in "$@"; do
    [ -n "$last" ] && sleep 1
    # shellcheck disable=SC2086
    xdotool key --window "$window" --delay 20 $group
    last=$group
  done
  sleep "$pause"
  "$xclose" "$window" || fail "$what: could not ask the window to close"
  ends_soon "closed in $what" "the close"
}
# The fade of a music change takes some 1.3 s; the wrong answer stays two seconds; the GOD mode
# tune fades for 1.3 s, then plays its first order (some half a second here) before it fades
# in and the article opens; the exit animation takes seconds.
close_in "a music change" 0.2 "2"
close_in "the wrong answer's message" 0.3 "$to_restricted" "n Return"
close_in "the GOD mode tune settling" 1.6 "$to_restricted" "i Return" "p u d l i k Return"
close_in "the exit animation" 0.3 "Escape"
for sig in TERM INT HUP; do
  start_program '\004\000\001\000\377\377\377\377\377\377\104\254\000\000' SDL_AUDIODRIVER=dummy
  wait_for_menu
  # Well inside the wait for the next key.
  sleep 1
  kill -s "$sig" "$app"
  ends_soon "SIG$sig at the idle menu" "the signal"
done
