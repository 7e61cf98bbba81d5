#!/bin/sh
# The web build: the magazine for a web page in build-web/ (the page's files, zv.js, zv.wasm
# and the program file zedo#1.exe, which is zv.wasm carrying the issue's container; dist/ holds
# only what a server needs, each file also compressed), with
# Debian's emscripten. The native build ($BUILD, made first by `make web`) gives the generated
# font tables, the resource directory and the container.
#   scripts/web-build.sh <native build directory> <web build directory>
set -eu
host_build=$(realpath "${1:?usage: web-build.sh <native build> <web build>}")
web_build=$(realpath -m "${2:?usage: web-build.sh <native build> <web build>}")
cd "$(dirname "$0")/.."

packages="emscripten dpkg-dev autoconf automake libtool chromium chromium-driver python3-selenium"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
fi

# Debian's emscripten finds its node modules here; its HTML output is not used (our own page).
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
scripts/web-deps.sh "$web_build"
emcmake cmake -S . -B "$web_build" -DCMAKE_BUILD_TYPE=Release -DZV_HOST_BUILD="$host_build" \
  -DZV_WEB_DEPS="$web_build/deps/prefix" ${CMAKE_FLAGS:-} >"$web_build/configure.log" ||
  { cat "$web_build/configure.log"; exit 1; }
cmake --build "$web_build" -j "${JOBS:-4}"
echo "The page: $web_build/dist/ (make web-serve serves it)"
