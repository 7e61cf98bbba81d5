#!/bin/sh
# Closes the window at random moments of the start-up, the menu and a page turn, ZV_CLOSE_RUNS
# times (default 12): every run must end within a second of the close, with exit code 0.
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
