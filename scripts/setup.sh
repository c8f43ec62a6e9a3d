#!/bin/sh
# Installs what the build needs from Debian's packages (as root), or prints
# the one apt-get line to run, then configures and builds. With target names
# as arguments only those are built; --game first leaves out what only the
# tests and benchmarks need, packages and targets alike (scripts/play.sh and
# scripts/web.sh build just the game's own parts).
set -e
cd "$(dirname "$0")/.."
. scripts/packages.sh

# The game and its archives: the compiler, SDL, the fonts, and the voice and
# tune makers of the asset generator.
GAME_PACKAGES="build-essential cmake pkg-config libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev \
libsdl2-image-dev libfontconfig-dev libcurl4-openssl-dev fonts-dejavu-core flite lame"
PACKAGES="$GAME_PACKAGES libgtest-dev libbenchmark-dev \
pocketsphinx pocketsphinx-en-us python3 clang-14 libclang-rt-14-dev desktop-file-utils appstream xvfb \
xauth xdotool fonts-liberation2 xfonts-base libcpp-httplib-dev libsqlite3-dev libpq-dev postgresql"
SUITE="-DSKYRATTLER_TESTS=ON -DSKYRATTLER_BENCH=ON -DSKYRATTLER_SERVER=ON"
if [ "$1" = "--game" ]; then
  shift
  PACKAGES="$GAME_PACKAGES"
  # A build folder already set up for the tests keeps them.
  SUITE=""
  [ -f build/CMakeCache.txt ] || SUITE="-DSKYRATTLER_TESTS=OFF -DSKYRATTLER_BENCH=OFF -DSKYRATTLER_SERVER=OFF"
fi

# shellcheck disable=SC2086
missing=$(missing_packages $PACKAGES)

if [ -n "$missing" ]; then
  if [ "$(id -u)" = "0" ]; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    # Another install may hold the package lock for a while: wait for it.
    apt-get -o DPkg::Lock::Timeout=900 update -qq
    # shellcheck disable=SC2086
    apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends $missing
  else
    echo "Some packages are missing. Run this once, then try again:"
    echo "  sudo apt-get install -y$missing"
    exit 1
  fi
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo $SUITE >/dev/null
if [ $# -gt 0 ]; then
  cmake --build build -j"$(nproc)" --target "$@"
else
  cmake --build build -j"$(nproc)"
fi
