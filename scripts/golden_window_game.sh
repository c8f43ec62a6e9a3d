#!/bin/sh
# A modern game in a window on the real clock, its keys sent from outside
# by xdotool: a climb and a bomb run, a pause, a focus loss (the window
# unmapped and mapped again), bombs on the way back, Esc, a name typed for
# the table, the results left with Space. Run inside an X server (xvfb-run).
#
#   sh scripts/golden_window_game.sh NATIVE_DIR FOLDER STATE_JSON
set -eu
native="$1" folder="$2" state="$3"
mkdir -p "$folder"
cp "$native/graphics.qpk" "$native/sound.qpk" "$folder/"
. "$(dirname "$0")/window_keys.sh"
low_table "$folder/hiscore.dat"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11

"$native/skyrattler" --windowed --data-dir "$folder" --settings "$folder/settings.cfg" \
  --dump-state "$state" --record "$folder/keys.txt" &
game=$!
window="$(timeout 20 xdotool search --sync --pid "$game" | head -n 1)"
[ -n "$window" ] || { echo "the game opened no window"; kill "$game"; exit 1; }
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus --sync "$window"
heard window
key Return; sleep 3; key Up 1; xdotool keydown Right; xdotool keydown space; sleep 2
xdotool keyup space; xdotool keyup Right; key p; sleep 1; key p
xdotool windowfocus --sync "$window"
pauses="$(grep -c "0x19 up" "$folder/keys.txt" || true)"
xdotool windowunmap --sync "$window"; sleep 1
xdotool windowmap --sync "$window"; xdotool windowfocus --sync "$window"
heard window; sleep 0.3
[ "$(grep -c "0x19 up" "$folder/keys.txt" || true)" = "$pauses" ] || key p
sleep 0.5
xdotool keydown Left; key space 1.5; xdotool keyup Left; key Escape; sleep 3
key z; key e; key d; key Return; sleep 2
key space; sleep 1
kill -TERM "$game"
wait "$game" || true
