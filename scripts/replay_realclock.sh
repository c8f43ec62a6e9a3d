#!/bin/sh
# A modern and a classic game played on the real clock in a window under
# Xvfb, with keys sent from outside (xdotool): a bomb run, a pause, a focus
# loss (the window unmapped and mapped again) and, in the modern game, a
# name typed for the table (whose rows all hold -1, so that any score
# qualifies); then --verify of the kept replay, and a headless --replay of it
# must end in the live game's state dump, field by field (all but the
# console's start-up lines and AudioAvailable: the window had sound, the
# headless replay has none).
# Usage: scripts/replay_realclock.sh BUILD_DIR   (exit 77 without xvfb-run or xdotool)
set -eu
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "needs xvfb-run and xdotool"; exit 77; }
build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
# The window is a real one on the X server, whatever the test run asks.
export SDL_VIDEODRIVER=x11

. "$(dirname "$0")/window_keys.sh"

# The window loses the focus for a second and gets it back; the game
# pauses itself with a P of its own, which the recording shows, and the P
# that follows takes the pause off again. Without a window manager the X
# server does not always say the focus went: then there is no pause to end.
away() {
  xdotool windowfocus --sync "$window"
  pauses="$(grep -c "0x19 up" "$folder/keys.txt" || true)"
  xdotool windowunmap --sync "$window"; sleep 1
  xdotool windowmap --sync "$window"; xdotool windowfocus --sync "$window"
  heard "$1"; sleep 0.3
  if [ "$(grep -c "0x19 up" "$folder/keys.txt" || true)" != "$pauses" ]; then
    key p
  else
    echo "$1: (the X server did not tell the game the focus went)"
  fi
  sleep 0.5
}

play() {  # $1: modern or classic
  folder="$work/$1"
  mkdir -p "$folder"
  cp "$build/graphics.qpk" "$build/sound.qpk" "$folder/"
  low_table "$folder/hiscore.dat"
  "$build/skyrattler" --windowed --data-dir "$folder" --settings "$folder/settings.cfg" \
    --dump-state "$folder/live.json" --record "$folder/keys.txt" &
  game=$!
  window="$(timeout 20 xdotool search --sync --pid "$game" | head -n 1)"
  [ -n "$window" ] || { echo "$1: the game opened no window"; kill "$game"; exit 1; }
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus --sync "$window"
  heard "$1"
  if [ "$1" = modern ]; then
    key Return; sleep 3; key Up 1; xdotool keydown Right; xdotool keydown space; sleep 2
    xdotool keyup space; xdotool keyup Right; key p; sleep 1; key p
    away "$1"
    xdotool keydown Left; key space 1.5; xdotool keyup Left; key Escape; sleep 3
    key z; key e; key d; key Return; sleep 2
  else
    key Down; key Return; sleep 1; key F2; sleep 1; key space 2; key p; sleep 1; key p
    away "$1"; key Left; key space 1; key Escape; sleep 1
  fi
  kill -TERM "$game"
  wait "$game" || true
  replay="$(ls "$folder/replays/"*.skyreplay 2>/dev/null | head -n 1)"
  [ -n "$replay" ] || { echo "$1: no replay kept"; cat "$folder/debug.txt"; exit 1; }
  "$build/skyrattler" --verify "$replay" --data-dir "$folder" > "$folder/verdict.json" ||
    { echo "$1: the replay does not verify"; cat "$folder/verdict.json"; exit 1; }
  "$build/skyrattler" --headless --virtual-clock 16 --data-dir "$folder" --replay "$replay" \
    --dump-state "$folder/replayed.json" || { echo "$1: the replay does not play"; exit 1; }
  python3 - "$folder/live.json" "$folder/replayed.json" <<'PY'
import json, sys
live, replayed = (json.load(open(path)) for path in sys.argv[1:3])
differ = []
def walk(a, b, at):
    if isinstance(a, dict):
        for k in a:
            if k not in ("ConsoleLines", "AudioAvailable"): walk(a[k], b.get(k) if isinstance(b, dict) else None, at + k + ".")
    elif isinstance(a, list) and isinstance(b, list) and len(a) == len(b):
        for i, (u, v) in enumerate(zip(a, b)): walk(u, v, at + str(i) + ".")
    elif a != b:
        differ.append(f"{at} live {a} replayed {b}")
walk(live, replayed, "")
if differ: sys.exit("\n".join(differ))
PY
  grep -q '"valid":true' "$folder/verdict.json" || { cat "$folder/verdict.json"; exit 1; }
  [ "$1" = classic ] || grep -q '"name":"zed"' "$folder/verdict.json" || { echo "modern: no name in the replay"; exit 1; }
  echo "$1: $(wc -c < "$replay") bytes, $(grep '"passes"' "$folder/verdict.json")  same state"
}

if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1280x1024x24" sh "$0" "$@"; fi
play modern
play classic
