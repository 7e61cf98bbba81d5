#!/bin/sh
# Installs the Debian packages the build, the tests and the magazine need, when missing.
set -eu

packages="cmake g++ make pkg-config clang
libsdl2-dev libxmp-dev libpng-dev zlib1g-dev libisal-dev libgif-dev libstb-dev libx11-dev libsodium-dev
googletest libgtest-dev libbenchmark-dev
console-setup-linux hershey-fonts-data
xvfb xdotool x11-utils sox imagemagick tidy python3"

missing=""
for p in $packages; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
