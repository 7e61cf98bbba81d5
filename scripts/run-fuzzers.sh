#!/bin/sh
# Builds the libFuzzer targets with clang and runs each for SECONDS seconds, starting from its
# committed corpus (fuzz/corpus/<target>, copied: what the run finds stays in the build
# directory) with its dictionary (fuzz/<target>.dict) when it has one. A crash, a leak or an
# input slower than 10 s fails the script; the input is left in BUILD/artifacts/<target>/.
set -eu
build=${1:-build-fuzz}
seconds=${2:-60}
scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B "$build" -DZV_FUZZ=ON -DZV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
targets=$(cd fuzz && ls *_fuzz.cpp 2>/dev/null | sed 's/\.cpp$//')
[ -n "$targets" ] || exit 0
cmake --build "$build" -j "${JOBS:-4}" --target $targets
for t in $targets; do
  corpus="$build/corpus/$t" artifacts="$build/artifacts/$t/"
  mkdir -p "$corpus" "$artifacts"
  [ -d "fuzz/corpus/$t" ] && cp fuzz/corpus/"$t"/* "$corpus"/
  dict=""
  [ -f "fuzz/$t.dict" ] && dict="-dict=fuzz/$t.dict"
  echo "fuzzing $t for ${seconds}s"
  # shellcheck disable=SC2086
  "$build/fuzz/$t" $dict -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$artifacts" "$corpus"
done
