# Shared by the scripts that play the game in a window with keys from
# outside (xdotool): sourced, with $folder (the game's data folder, where it
# records its keys in keys.txt), $game (its pid) and $window set by the caller.

key() { xdotool keydown "$1"; sleep "${2:-0.1}"; xdotool keyup "$1"; }

# Keys reach the game once a tapped Shift (which no screen heeds) shows in
# its key recording: keys sent during the logo are not read, and a window
# mapped again may get the focus a while later on a busy machine.
heard() {
  before="$(grep -c "0x2A up" "$folder/keys.txt" 2>/dev/null || true)"
  tries=0
  while [ "$(grep -c "0x2A up" "$folder/keys.txt" 2>/dev/null || true)" = "$before" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 100 ] || { echo "$1: the game does not hear its keys"; kill "$game"; exit 1; }
    xdotool windowfocus "$window" 2>/dev/null || true
    key Shift_L; sleep 0.2
  done
}

# Three tables of five rows of score -1 (a record of 128 bytes per value),
# so that any score is entered and the game's name entry is played.
low_table() {
  python3 - "$1" <<'PY'
import sys
table = bytearray(128 * 48)
for d in range(3):
    for r in range(5):
        table[(6 * r + d) * 128:(6 * r + d) * 128 + 4] = b"\xff" * 4
        table[(6 * r + 3 + d) * 128:(6 * r + 3 + d) * 128 + 12] = b"Low" + b" " * 9
open(sys.argv[1], "wb").write(table)
PY
}
