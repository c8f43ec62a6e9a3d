#!/bin/sh
# Set up and build the game and its web version, run the whole test suite
# headless (the browser test among it), then a short fuzzing run of every
# file reader.
set -e
cd "$(dirname "$0")/.."
sh scripts/setup.sh
sh scripts/web.sh
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
ctest --test-dir build --output-on-failure -j"$(nproc)"
if [ -x scripts/fuzz.sh ]; then
  FUZZ_SECONDS="${FUZZ_SECONDS:-10}" bash scripts/fuzz.sh
fi
