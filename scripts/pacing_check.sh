#!/bin/sh
# Pass rate and pass-interval spread of the game window on a display whose
# presents do not wait: a virtual X server, vsync forced off (SDL's hint).
# First the pacing benchmark (the real renderer in a real window), then the
# whole game: two runs of 60 and 660 main-loop passes, whose difference in
# time is 600 passes of the real main loop. Run after a build:
#   sh scripts/pacing_check.sh [build folder]
set -e
build=$(cd "${1:-build}" && pwd)
command -v xvfb-run >/dev/null || { echo "needs xvfb-run (Debian package xvfb)"; exit 1; }
export SDL_RENDER_VSYNC=0 SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
screen="-screen 0 1280x1024x24"

(cd "$build" && xvfb-run -a -s "$screen" bench/bench_pacing --benchmark_counters_tabular=true)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/graphics.qpk" "$build/sound.qpk" "$work/"
run() {
  start=$(date +%s.%N)
  xvfb-run -a -s "$screen" "$build/skyrattler" --windowed --data-dir "$work" --frames "$1" >/dev/null 2>&1
  end=$(date +%s.%N)
  awk "BEGIN { print $end - $start }"
}
short=$(run 60)
long=$(run 660)
awk "BEGIN { d = $long - $short; printf \"whole game, vsync off: 600 main-loop passes in %.2f s, %.1f passes a second\\n\", d, 600 / d }"
