#!/bin/sh
# Builds the game for a web browser into build-web/: the same C++ compiled
# with Debian's Emscripten against SDL2, SDL2_mixer, SDL2_ttf, SDL2_image and
# FreeType built from Debian's own source packages. The libraries are built
# once into a cache folder keyed by their versions, so later builds (and
# later CI runs on the same machine) skip them.
#
#   sh scripts/web.sh           install what is missing, build build-web/
#   sh scripts/web.sh --serve   the same, then serve it on 127.0.0.1
#   --scores                    with --serve: the score server serves it (under
#                               /game/, its board at /), so the page can send
#                               the player's games to that board
#   --port=N                    the port to serve on (8642)
#   --packs=DIR                 pack the mission packs (*.srm) of DIR too
set -e
cd "$(dirname "$0")/.."
ROOT=$(pwd)
. scripts/packages.sh

SERVE=0
SCORES=0
PORT="${SKYRATTLER_WEB_PORT:-8642}"
PACKS=""
for arg in "$@"; do
  case "$arg" in
    --serve) SERVE=1 ;;
    --scores) SCORES=1 ;;
    --port=*) PORT="${arg#--port=}"
      case "$PORT" in ""|*[!0-9]*) echo "web.sh: --port needs a number" >&2; exit 2 ;; esac ;;
    --packs=*) PACKS=$(cd "${arg#--packs=}" && pwd) || { echo "web.sh: no folder ${arg#--packs=}" >&2; exit 2; } ;;
    -h|--help)
      echo "usage: sh scripts/web.sh [--serve [--scores]] [--port=N] [--packs=DIR]"
      exit 0 ;;
    *) echo "web.sh: unknown option '$arg'" >&2; exit 2 ;;
  esac
done
if [ "$SCORES" = "1" ] && [ "$SERVE" = "0" ]; then
  echo "web.sh: --scores goes with --serve" >&2
  exit 2
fi

JOBS="${JOBS:-$(nproc)}"
SOURCE_PACKAGES="libsdl2 libsdl2-mixer libsdl2-ttf libsdl2-image freetype"
# dpkg-dev unpacks the source packages; python3 serves the page;
# python3-fonttools cuts the fonts, vorbis-tools encodes the page's sounds,
# brotli and gzip compress the page's files ahead of the server.
WEB_PACKAGES="emscripten dpkg-dev python3 fonts-dejavu-core python3-fonttools vorbis-tools brotli gzip"
# The score server's libraries, for --scores.
[ "$SCORES" = "0" ] || WEB_PACKAGES="$WEB_PACKAGES libcpp-httplib-dev libsqlite3-dev libpq-dev"

# The native build comes first, but only its packer and asset generator: they
# make the two archives and the icon the page packs in.
sh scripts/setup.sh --game game_archives

# shellcheck disable=SC2086
missing=$(missing_packages $WEB_PACKAGES)

if [ -n "$missing" ] || ! has_deb_src; then
  if [ "$(id -u)" != "0" ]; then
    echo "The web build needs root once, for Debian packages and a deb-src entry:"
    echo "  sudo sh scripts/web.sh"
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  if ! has_deb_src; then
    . /etc/os-release
    SUITE="${VERSION_CODENAME:-bookworm}"
    echo "Adding a deb-src entry for Debian $SUITE"
    cat > /etc/apt/sources.list.d/skyrattler-deb-src.sources <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $SUITE $SUITE-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: $SUITE-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  fi
  apt-get -o DPkg::Lock::Timeout=900 update -qq
  if [ -n "$missing" ]; then
    echo "Installing:$missing"
    # shellcheck disable=SC2086
    apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends $missing
  fi
fi

# Emscripten's JavaScript optimiser needs Debian's node modules (acorn),
# whatever node the machine runs.
export NODE_PATH=/usr/share/nodejs
export EM_FROZEN_CACHE=1

# The versions of the source packages name the cache folder, with the
# number of the recipe below (raised whenever the way they are built changes).
RECIPE=2
# shellcheck disable=SC2086
KEY=$(sources_key "recipe-$RECIPE+emscripten-$(dpkg-query -W -f='${Version}' emscripten)" $SOURCE_PACKAGES) || exit 1
CACHE_ROOT="${XDG_CACHE_HOME:-$HOME/.cache}/skyrattler-web"
CACHE="$CACHE_ROOT/$(echo "$KEY" | tr '+:~' '__-')"
PREFIX="$CACHE/prefix"

build_libraries() {
  work="$CACHE/work"
  rm -rf "$work"
  mkdir -p "$work"
  started=$(date +%s)
  echo "Building the web libraries from Debian sources into $CACHE"
  (cd "$work" && for p in $SOURCE_PACKAGES; do apt-get source -qq -o APT::Sandbox::User=root "$p" >/dev/null; done)
  common="-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$PREFIX -DCMAKE_PREFIX_PATH=$PREFIX \
-DCMAKE_FIND_ROOT_PATH=$PREFIX -DBUILD_SHARED_LIBS=OFF"
  one() {  # folder, extra cmake options
    dir=$(ls -d "$work"/"$1"-*/ | head -n 1)
    shift
    # shellcheck disable=SC2086
    emcmake cmake -S "$dir" -B "$dir/build-web" $common "$@" >"$dir/configure.log" 2>&1 ||
      { tail -n 30 "$dir/configure.log"; return 1; }
    cmake --build "$dir/build-web" -j"$JOBS" >"$dir/build.log" 2>&1 || { tail -n 30 "$dir/build.log"; return 1; }
    cmake --install "$dir/build-web" >/dev/null
  }
  one libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF
  # FreeType with only the modules the game's faces need.
  cp web/freetype_modules.h "$(ls -d "$work"/freetype-*/ | head -n 1)/include/freetype/config/ftmodule.h"
  one freetype -DFT_DISABLE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE \
    -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE
  one libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
  # SDL_image reads only the kinds the archives hold: BMP (icons too) and
  # PNG, the PNG through stb_image with its JPEG decoder left out.
  one libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF \
    -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
    -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DCMAKE_C_FLAGS=-DSTBI_NO_JPEG
  # The page carries its sounds as Ogg Vorbis (stb_vorbis), the logo tune as MP3.
  one libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
    -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON
  rm -rf "$work"
  echo "$KEY" >"$CACHE/versions"
  echo "Web libraries built in $(($(date +%s) - started)) s"
}

# Two builds at once (two clones on one machine) take turns at the cache.
mkdir -p "$CACHE"
exec 9>"$CACHE_ROOT/lock"
flock 9
if [ ! -f "$CACHE/versions" ]; then
  build_libraries
else
  echo "Web libraries from the cache: $CACHE"
fi
flock -u 9

emcmake cmake -S . -B build-web/cmake -DCMAKE_BUILD_TYPE=Release -DSKYRATTLER_WEB_PREFIX="$PREFIX" \
  -DSKYRATTLER_NATIVE_BUILD="$ROOT/build" -DSKYRATTLER_WEB_PACKS="$PACKS" >build-web.configure.log 2>&1 ||
  { tail -n 30 build-web.configure.log; exit 1; }
rm -f build-web.configure.log
cmake --build build-web/cmake -j"$JOBS"
du -sh build-web/skyrattler.wasm build-web/skyrattler.data | sed 's/^/  /'

if [ "$SCORES" = "1" ]; then
  # The server and the game beside it, which verifies every game sent.
  cmake -S . -B build -DSKYRATTLER_SERVER=ON >/dev/null
  cmake --build build -j"$JOBS" --target skyrattler skyrattler-scores
  echo "Open http://127.0.0.1:$PORT/game/ in a web browser to play, http://127.0.0.1:$PORT/ for the board"
  echo "(its store: build/scores.db; Ctrl+C stops the server)."
  exec build/skyrattler-scores --listen "127.0.0.1:$PORT" --web build-web
fi
if [ "$SERVE" = "1" ]; then
  echo "Open http://127.0.0.1:$PORT/ in a web browser (Ctrl+C stops the server)."
  exec python3 scripts/web_serve.py build-web "$PORT"
fi
echo "Built build-web/index.html (sh scripts/web.sh --serve to play it)."
