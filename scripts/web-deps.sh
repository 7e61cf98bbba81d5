#!/bin/sh
# Builds the C libraries the web build links (libxmp, libsodium, zlib, libpng) for
# WebAssembly with Debian's emscripten, from Debian's own source packages. The sources come
# through apt from the machine's configured Debian archives: a deb-src list is derived from
# the system's deb entries, kept in the build directory, so nothing on the system changes.
#   scripts/web-deps.sh <build directory>   -> <build directory>/deps/prefix
set -eu
out=$(realpath -m "${1:?usage: web-deps.sh <build directory>}")
deps="$out/deps"
prefix="$deps/prefix"
stamp="$prefix/.complete"
[ -f "$stamp" ] && exit 0
mkdir -p "$deps/apt/lists/partial" "$deps/apt/archives/partial" "$deps/src" "$prefix"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# The deb-src list: every configured deb source again as deb-src.
list="$deps/apt/sources.list"
: >"$list"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$list"
done
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  # deb822 stanzas: a stanza whose Types include deb is repeated as Types: deb-src.
  awk 'BEGIN{RS=""; ORS="\n\n"} /(^|\n)Types:[^\n]*(^|[[:space:]])deb([[:space:]]|$)/ {
         sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); print }' "$f" >"$deps/apt/$(basename "$f")"
done
apt_opts="-o Dir::Etc::SourceList=$list -o Dir::Etc::SourceParts=$deps/apt -o Dir::State::Lists=$deps/apt/lists
  -o Dir::Cache::Archives=$deps/apt/archives -o Debug::NoLocking=1"
# shellcheck disable=SC2086
apt-get $apt_opts -qq update
cd "$deps/src"
for p in zlib libpng1.6 libxmp libsodium; do
  ls -d "$deps/src/$p"-*/ >/dev/null 2>&1 && continue
  # The newest version first; a version an archive lists but no longer holds is passed over.
  # shellcheck disable=SC2086
  for v in $(apt-cache $apt_opts showsrc "$p" | sed -n 's/^Version: //p' | sort -ruV); do
    # shellcheck disable=SC2086
    apt-get $apt_opts -qq source "$p=$v" >>"$deps/apt/source.log" 2>&1 && break
  done
  ls -d "$deps/src/$p"-*/ >/dev/null 2>&1 || { echo "web-deps: no source of $p could be fetched (see $deps/apt/source.log)" >&2; exit 1; }
done

jobs=${JOBS:-4}
flags="-O2"
# The libraries' configure scripts are told they cross-compile: they cannot run what they build.
host="--build=$(uname -m)-pc-linux-gnu --host=wasm32-unknown-emscripten"
# zlib
cd "$deps/src"/zlib-*/
CFLAGS="$flags" emconfigure ./configure --static --prefix="$prefix" >"$deps/zlib.log" 2>&1
emmake make -j"$jobs" install >>"$deps/zlib.log" 2>&1
# libpng
cd "$deps/src"/libpng1.6-*/
CFLAGS="$flags" CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" \
  emconfigure ./configure $host --disable-shared --enable-static --prefix="$prefix" >"$deps/libpng.log" 2>&1
emmake make -j"$jobs" install >>"$deps/libpng.log" 2>&1
# libxmp
cd "$deps/src"/libxmp-*/
CFLAGS="$flags" emconfigure ./configure $host --disable-shared --enable-static --prefix="$prefix" >"$deps/libxmp.log" 2>&1
emmake make -j"$jobs" >>"$deps/libxmp.log" 2>&1
emmake make install >>"$deps/libxmp.log" 2>&1
# libsodium: no assembly, no threads, as its own web build does
cd "$deps/src"/libsodium-*/
[ -x configure ] || ./autogen.sh -s >"$deps/libsodium.log" 2>&1
CFLAGS="$flags" emconfigure ./configure $host --disable-shared --enable-static --without-pthreads --disable-ssp \
  --disable-asm --disable-pie --prefix="$prefix" >>"$deps/libsodium.log" 2>&1
emmake make -j"$jobs" install >>"$deps/libsodium.log" 2>&1
touch "$stamp"
echo "web libraries in $prefix"
