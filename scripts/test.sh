#!/bin/sh
# Set up and build the game, its web version and its Windows version, run the whole test suite
# headless (the browser test among it), then a short fuzzing run of every
# file reader.
set -e
cd "$(dirname "$0")/.."
sh scripts/setup.sh
sh scripts/web.sh
# The Windows build, which the windows_under_wine test runs under Wine.
sh scripts/windows.sh

# The browser test drives Debian's Chromium from Node.js.
need=""
command -v chromium >/dev/null 2>&1 || need="$need chromium"
command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1 || need="$need nodejs npm"
if [ -n "$need" ]; then
  if [ "$(id -u)" = "0" ]; then
    echo "Installing:$need"
    # shellcheck disable=SC2086
    apt-get -o DPkg::Lock::Timeout=900 update -qq
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends $need
  else
    echo "The browser test needs more packages. Run this once, then try again:"
    echo "  sudo apt-get install -y$need"
    exit 1
  fi
fi
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
ctest --test-dir build --output-on-failure -j"$(nproc)"
if [ -x scripts/fuzz.sh ]; then
  FUZZ_SECONDS="${FUZZ_SECONDS:-10}" bash scripts/fuzz.sh
fi
