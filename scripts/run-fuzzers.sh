#!/bin/sh
# Builds the libFuzzer targets with clang and runs each for SECONDS seconds.
set -eu
build=${1:-build-fuzz}
seconds=${2:-60}
scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B "$build" -DZV_FUZZ=ON -DZV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
targets=$(cd fuzz && ls *_fuzz.cpp 2>/dev/null | sed 's/\.cpp$//')
[ -n "$targets" ] || exit 0
for t in $targets; do
  cmake --build "$build" -j "$(nproc)" --target "$t"
  mkdir -p "$build/corpus/$t"
  echo "fuzzing $t for ${seconds}s"
  "$build/fuzz/$t" -max_total_time="$seconds" -print_final_stats=1 "$build/corpus/$t"
done
