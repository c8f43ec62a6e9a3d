#!/bin/sh
# Set up, build and run the whole test suite headless, then a short fuzzing
# run of every file reader.
set -e
cd "$(dirname "$0")/.."
sh scripts/setup.sh
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
ctest --test-dir build --output-on-failure -j"$(nproc)"
if [ -x scripts/fuzz.sh ]; then
  FUZZ_SECONDS="${FUZZ_SECONDS:-10}" bash scripts/fuzz.sh
fi
