#!/bin/sh
# The start's file handling where it is easily broken, without a window: two first starts in
# one directory (RESOURCE_START, the resource phase on the headless machine, which takes some
# milliseconds), then the program itself with SDL's dummy drivers: SIGTERM, SIGINT and SIGHUP
# while it copies and once it is past that, a umask without write bits, a read-only resource,
# a working directory deeper than 4096 characters, a text screen that cannot be written.
# SIGNAL_ON sends a signal at the moment a file is opened or a temporary file made.
set -u
program=$1 start=$2 signal_on=$3
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZV_DRAW_SPEED=0
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
cfg='\004\000\001\000\377\377\377\377\377\377\104\254\000\000'

# The 48 files of one first start, to compare the others with.
mkdir "$work/ref"
(cd "$work/ref" && "$start" "$program") || fail "a single first start failed"
[ "$(ls -A "$work/ref" | wc -l)" -eq 48 ] || fail "a first start copied $(ls -A "$work/ref" | wc -l) files, not 48"
# same_files DIR: the 48 files with the right bytes and nothing else (ZV.CFG aside).
same_files() {
  [ "$(ls -A "$1" | grep -vx ZV.CFG)" = "$(ls -A "$work/ref")" ] || return 1
  for f in "$work/ref"/* "$work/ref"/.[!.]*; do
    [ -e "$f" ] || continue
    cmp -s "$f" "$1/${f##*/}" || return 1
  done
}

# Two first starts at once in one directory, 50 times: both end normally, the files right.
for run in $(seq 50); do
  d="$work/double-$run"
  mkdir "$d"
  (cd "$d" && exec "$start" "$program" 2>"$d.err1") &
  a=$!
  (cd "$d" && exec "$start" "$program" 2>"$d.err2") &
  b=$!
  wait "$a"; ca=$?
  wait "$b"; cb=$?
  [ "$ca" -eq 0 ] && [ "$cb" -eq 0 ] || fail "double start $run: exit codes $ca and $cb; $(cat "$d.err1" "$d.err2")"
  same_files "$d" || fail "double start $run: the files are not those of a single start: $(ls -A "$d")"
  rm -rf "$d" "$d.err1" "$d.err2"
done
echo "ok: 50 double first starts, every start exit code 0, the files right"

# A signal while the files are copied: the temporary files go and the exit code is 128 + N.
# The signal is sent when the first temporary file appears; should the copying be over before
# it arrives (a busy machine), the run is tried again.
for sig in 15 2 1; do
  try=0 code=0
  while [ "$try" -lt 5 ]; do
    try=$((try + 1))
    d="$work/signal-$sig-$try"
    mkdir "$d"
    (cd "$d" && exec "$signal_on" create . "$sig" 30 -- "$program" -n >"$d.out" 2>"$d.err")
    code=$?
    [ "$code" -eq 0 ] && continue
    break
  done
  [ "$code" -eq $((128 + sig)) ] || fail "signal $sig while copying: exit code $code; $(cat "$d.err")"
  [ -z "$(ls -A "$d" | grep 'tmp~$')" ] || fail "signal $sig while copying left $(ls -A "$d" | grep 'tmp~$')"
  echo "ok: signal $sig while copying: exit code $code, no temporary file left (try $try)"
done

# A signal once the files are checked (the sound settings are read next): the run ends as a
# closed window ends it, exit code 0.
for sig in 15 2 1; do
  d="$work/main-$sig"
  cp -r "$work/ref" "$d"
  printf "$cfg" >"$d/ZV.CFG"
  (cd "$d" && exec "$signal_on" open ZV.CFG "$sig" 30 -- "$program" -n >"$d.out" 2>"$d.err")
  code=$?
  [ "$code" -eq 0 ] || fail "signal $sig after the copying: exit code $code; $(cat "$d.err")"
  echo "ok: signal $sig after the copying: exit code 0"
done

# Under umask 222 the copies still have their owner's write bit, so the next start takes them.
d="$work/umask"
mkdir "$d"
(umask 222 && cd "$d" && exec "$start" "$program") || fail "the first start under umask 222 failed"
[ -z "$(find "$d" -type f ! -perm -u+w)" ] || fail "read-only copies under umask 222: $(find "$d" -type f ! -perm -u+w | head -n 3)"
(umask 222 && cd "$d" && exec "$start" "$program" 2>"$d.err") || fail "the later start under umask 222 failed: $(cat "$d.err")"
echo "ok: umask 222, the copies writable by their owner and the later start fine"

# A resource file the reader made read-only: run-time error 5, and standard error says which.
d="$work/readonly"
cp -r "$work/ref" "$d"
chmod 444 "$d/le.gif"
(cd "$d" && exec "$start" "$program" 2>"$d.err")
code=$?
[ "$code" -eq 5 ] || fail "a read-only le.gif: exit code $code"
grep -q "le.gif.*read-only" "$d.err" || fail "a read-only le.gif: standard error says: $(cat "$d.err")"
echo "ok: a read-only resource: exit code 5, $(cat "$d.err")"

# A working directory of more than 4096 characters, made a step at a time (bash: dash's cd
# gives up on so long a name); the program is copied into it so that even its own file's
# name is that long.
work=$work program=$program signal_on=$signal_on cfg=$cfg bash <<'DEEP' || exit 1
cd "$work" && mkdir deep && cd deep || exit 1
step=$(printf '%0200d' 0)
for i in $(seq 22); do mkdir "$step" && cd "$step" || exit 1; done
cp "$program" ./zedo#1.exe || exit 1
printf "$cfg" >ZV.CFG
"$signal_on" open ZV.CFG 15 30 -- ./zedo#1.exe -n >"$work/deep.out" 2>"$work/deep.err"
code=$?
[ "$code" -eq 0 ] || { echo "FAIL: in a deep directory: exit code $code; $(cat "$work/deep.err")"; exit 1; }
rm ZV.CFG zedo#1.exe
for f in "$work/ref"/*; do cmp -s "$f" "${f##*/}" || { echo "FAIL: in a deep directory: ${f##*/} is not right"; exit 1; }; done
[ "$(ls -A | wc -l)" -eq 48 ] || { echo "FAIL: in a deep directory: $(ls -A | wc -l) files"; exit 1; }
echo "ok: a working directory of $(pwd | wc -c) characters"
DEEP

# The text screen (the copying's lines of a first start) written to a full standard output:
# exit code 1 and the reason.
d="$work/full"
mkdir "$d"
printf "$cfg" >"$d/ZV.CFG"
(cd "$d" && exec "$signal_on" open ZV.CFG 15 30 -- "$program" -n >/dev/full 2>"$d.err")
code=$?
[ "$code" -eq 1 ] || fail "standard output on /dev/full: exit code $code"
grep -q "cannot write the text screen to standard output: No space left on device" "$d.err" ||
  fail "standard output on /dev/full: standard error says: $(cat "$d.err")"
echo "ok: standard output on /dev/full: exit code 1"
