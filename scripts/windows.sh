#!/bin/sh
# Builds the game for 64-bit Windows into build-windows/ with Debian's
# MinGW-w64, against SDL2, SDL2_mixer, SDL2_ttf, SDL2_image and FreeType
# built from Debian's own source packages (as scripts/web.sh does for the
# browser), and writes dist/skyrattler-VERSION-win64.zip: one static
# skyrattler.exe, the two archives, the DejaVu faces, a README.txt for
# players and the licence texts of everything linked in. The game's test
# programs are cross-built beside it (scripts/windows_unit_test.sh runs them
# under Wine). The libraries are built once into a cache folder keyed by
# their versions.
#
#   sh scripts/windows.sh       install what is missing, build, write the zip
set -e
cd "$(dirname "$0")/.."
ROOT=$(pwd)
. scripts/packages.sh

for arg in "$@"; do
  case "$arg" in
    -h|--help) echo "usage: sh scripts/windows.sh"; exit 0 ;;
    *) echo "windows.sh: unknown option '$arg'" >&2; exit 2 ;;
  esac
done

JOBS="${JOBS:-$(nproc)}"
SOURCE_PACKAGES="libsdl2 freetype libsdl2-ttf libsdl2-image libsdl2-mixer"
# wine, Xvfb, xdotool and ImageMagick run and photograph the Windows game
# for scripts/windows_test.sh; zip packs it; googletest holds the sources
# of the test framework the test programs are built with.
WINDOWS_PACKAGES="g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine64 wine fonts-wine \
dpkg-dev fonts-dejavu-core zip xvfb xauth xdotool imagemagick googletest"

# The native build comes first: it makes the two archives the zip holds.
sh scripts/setup.sh

# shellcheck disable=SC2086
missing=$(missing_packages $WINDOWS_PACKAGES)
if [ -n "$missing" ] || ! has_deb_src; then
  # scripts/web.sh adds the deb-src entry the source packages need.
  if [ "$(id -u)" != "0" ]; then
    echo "The Windows build needs root once, for Debian packages and a deb-src entry:"
    echo "  sudo sh scripts/windows.sh"
    exit 1
  fi
  has_deb_src || { echo "windows.sh: no deb-src entry: run sh scripts/web.sh once" >&2; exit 1; }
  export DEBIAN_FRONTEND=noninteractive
  apt-get -o DPkg::Lock::Timeout=900 update -qq
  echo "Installing:$missing"
  # shellcheck disable=SC2086
  apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends $missing
fi

# The versions of the source packages and of the compiler name the cache
# folder, with the number of the recipe below (raised whenever the way they
# are built changes).
RECIPE=1
# shellcheck disable=SC2086
KEY=$(sources_key "recipe-$RECIPE+mingw-$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)" $SOURCE_PACKAGES) ||
  exit 1
CACHE_ROOT="${XDG_CACHE_HOME:-$HOME/.cache}/skyrattler-windows"
CACHE="$CACHE_ROOT/$(echo "$KEY" | tr '+:~' '__-')"
PREFIX="$CACHE/prefix"
TOOLCHAIN="$ROOT/windows/toolchain.cmake"
export SKYRATTLER_WINDOWS_PREFIX="$PREFIX"

# Each library's licence texts go beside it into the prefix, for the zip.
keep_licences() {  # package name, source folder
  mkdir -p "$PREFIX/licences/$1"
  cp "$2/debian/copyright" "$PREFIX/licences/$1/copyright.txt"
  for f in "$2"/LICENSE* "$2"/COPYING* "$2"/docs/LICENSE.TXT "$2"/docs/FTL.TXT; do
    name=$(basename "$f"); name=${name%.txt}; name=${name%.TXT}
    [ -f "$f" ] && cp "$f" "$PREFIX/licences/$1/$name.txt"
  done
  true
}

build_libraries() {
  work="$CACHE/work"
  rm -rf "$work" "$PREFIX"
  mkdir -p "$work"
  started=$(date +%s)
  echo "Building the Windows libraries from Debian sources into $CACHE"
  (cd "$work" && for p in $SOURCE_PACKAGES; do apt-get source -qq -o APT::Sandbox::User=root "$p" >/dev/null; done)
  common="-DCMAKE_TOOLCHAIN_FILE=$TOOLCHAIN -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$PREFIX \
-DCMAKE_PREFIX_PATH=$PREFIX -DBUILD_SHARED_LIBS=OFF"
  one() {  # package, source folder, extra cmake options
    name=$1 dir=$2
    shift 2
    # shellcheck disable=SC2086
    cmake -S "$dir" -B "$dir/build-windows" $common "$@" >"$dir/configure.log" 2>&1 ||
      { tail -n 30 "$dir/configure.log"; return 1; }
    cmake --build "$dir/build-windows" -j"$JOBS" >"$dir/build.log" 2>&1 || { tail -n 30 "$dir/build.log"; return 1; }
    cmake --install "$dir/build-windows" >/dev/null
    keep_licences "$name" "$dir"
  }
  src() { ls -d "$work"/"$1"-*/ | head -n 1; }
  one libsdl2 "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF
  one freetype "$(src freetype)" -DFT_DISABLE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE \
    -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE
  one libsdl2-ttf "$(src libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
  one libsdl2-image "$(src libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_BACKEND_WIC=OFF -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_JPG_SAVE=OFF
  one libsdl2-mixer "$(src libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_MP3=ON \
    -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON
  # The compiler's own run-time parts are linked in too.
  mkdir -p "$PREFIX/licences/mingw-w64-runtime"
  for p in gcc-mingw-w64-base mingw-w64-common; do
    [ -f "/usr/share/doc/$p/copyright" ] && cp "/usr/share/doc/$p/copyright" "$PREFIX/licences/mingw-w64-runtime/$p.txt"
  done
  rm -rf "$work"
  echo "$KEY" >"$CACHE/versions"
  echo "Windows libraries built in $(($(date +%s) - started)) s"
}

# Two builds at once (two clones on one machine) take turns at the cache.
mkdir -p "$CACHE"
exec 9>"$CACHE_ROOT/lock"
flock 9
if [ ! -f "$CACHE/versions" ]; then
  build_libraries
else
  echo "Windows libraries from the cache: $CACHE"
fi
flock -u 9

cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
  -DSKYRATTLER_WINDOWS_PREFIX="$PREFIX" -DSKYRATTLER_NATIVE_BUILD="$ROOT/build" -DSKYRATTLER_TESTS=ON -DSKYRATTLER_BENCH=OFF \
  >build-windows.configure.log 2>&1 ||
  { tail -n 30 build-windows.configure.log; exit 1; }
rm -f build-windows.configure.log
cmake --build build-windows -j"$JOBS"
cmake --build build-windows --target windows_zip
