#!/bin/sh
# The game's own test programs, cross-built with the Windows game by
# scripts/windows.sh, run under Wine by CTest in build-windows/ (each test
# program is started through Wine, the tool chain's CMAKE_CROSSCOMPILING_EMULATOR).
# They share one wineserver, started with an X display set (a wineserver
# started without one makes every later message box fail), in a fresh Wine
# prefix under build-windows/. Exits 77 (skipped) while there is no
# cross-built test program or no wine.
#
#   sh scripts/windows_unit_test.sh [WINDOWS_BUILD]
set -e
cd "$(dirname "$0")/.."
WIN=$(cd "${1:-build-windows}" 2>/dev/null && pwd) || WIN=""
if [ -z "$WIN" ] || [ ! -f "$WIN/tests_platform.exe" ] || ! command -v wine >/dev/null 2>&1; then
  echo "no cross-built tests (build-windows/tests_*.exe) or no wine: skipped"
  exit 77
fi
if [ -z "$DISPLAY" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" sh "$0" "$WIN"
fi

export WINEPREFIX="$WIN/wineprefix-tests" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
wineserver -p
wineboot -i >/dev/null 2>&1
trap 'wineserver -k 2>/dev/null || true' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
ctest --test-dir "$WIN" --output-on-failure -j"${JOBS:-$(nproc)}"
