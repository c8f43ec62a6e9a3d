#!/bin/sh
# Pass rate and pass-interval spread of the game window on a display whose
# presents do not wait: a virtual X server, vsync forced off. Run after a
# build: sh scripts/pacing_check.sh [build folder]
set -e
build="${1:-build}"
command -v xvfb-run >/dev/null || { echo "needs xvfb-run (Debian package xvfb)"; exit 1; }
cd "$build"
SDL_RENDER_VSYNC=0 SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 1280x1024x24" \
  bench/bench_pacing --benchmark_counters_tabular=true
