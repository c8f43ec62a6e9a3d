#!/bin/sh
# Set up, build and start the game (extra arguments go to the game).
set -e
cd "$(dirname "$0")/.."
sh scripts/setup.sh
exec ./build/skyrattler "$@"
