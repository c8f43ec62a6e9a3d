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
python3 - "$folder/hiscore.dat" <<'PY'
import sys
table = bytearray(128 * 48)
for d in range(3):
    for r in range(5):
        table[(6 * r + d) * 128:(6 * r + d) * 128 + 4] = b"\xff" * 4
        table[(6 * r + 3 + d) * 128:(6 * r + 3 + d) * 128 + 12] = b"Low" + b" " * 9
open(sys.argv[1], "wb").write(table)
PY
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11

key() { xdotool keydown "$1"; sleep "${2:-0.1}"; xdotool keyup "$1"; }

# Keys reach the game once a tapped Shift shows in its key recording.
heard() {
  before="$(grep -c "0x2A up" "$folder/keys.txt" 2>/dev/null || true)"
  tries=0
  while [ "$(grep -c "0x2A up" "$folder/keys.txt" 2>/dev/null || true)" = "$before" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 100 ] || { echo "the game does not hear its keys"; kill "$game"; exit 1; }
    xdotool windowfocus "$window" 2>/dev/null || true
    key Shift_L; sleep 0.2
  done
}

"$native/skyrattler" --windowed --data-dir "$folder" --settings "$folder/settings.cfg" \
  --dump-state "$state" --record "$folder/keys.txt" &
game=$!
window="$(timeout 20 xdotool search --sync --pid "$game" | head -n 1)"
[ -n "$window" ] || { echo "the game opened no window"; kill "$game"; exit 1; }
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus --sync "$window"
heard
key Return; sleep 3; key Up 1; xdotool keydown Right; xdotool keydown space; sleep 2
xdotool keyup space; xdotool keyup Right; key p; sleep 1; key p
xdotool windowfocus --sync "$window"
pauses="$(grep -c "0x19 up" "$folder/keys.txt" || true)"
xdotool windowunmap --sync "$window"; sleep 1
xdotool windowmap --sync "$window"; xdotool windowfocus --sync "$window"
heard; sleep 0.3
[ "$(grep -c "0x19 up" "$folder/keys.txt" || true)" = "$pauses" ] || key p
sleep 0.5
xdotool keydown Left; key space 1.5; xdotool keyup Left; key Escape; sleep 3
key z; key e; key d; key Return; sleep 2
key space; sleep 1
kill -TERM "$game"
wait "$game" || true
