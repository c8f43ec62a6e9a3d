#!/bin/sh
# Set up, build what the game needs (the executable and its archives, not
# the tests or benchmarks) and start it; extra arguments go to the game.
set -e
cd "$(dirname "$0")/.."
sh scripts/setup.sh --game skyrattler game_archives
exec ./build/skyrattler "$@"
