#!/bin/sh
# The game's real window on a virtual X server, driven by real key and
# mouse events (xdotool): the first window's size on two screens, the
# window kept at 640 x 480 or more, a click on each main menu row doing what
# Enter on it does, and the F1 screen changing the window size, a volume and
# the keys, saved at once. Exit 77 (skipped) without xvfb-run or xdotool.
#   sh scripts/window_check.sh BUILD_DIR
set -u
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "needs xvfb-run and xdotool"; exit 77; }
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap '[ "$failed" = 0 ] && rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# One game in its own folder on a screen of the given size; the commands of
# the rest of the line run (under the same X server) once its window is up
# and the logo skipped, then the game is stopped and its state dumped.
session() {  # name screen settings-text commands...
  name=$1 screen=$2 settings=$3
  shift 3
  dir="$work/$name"
  mkdir -p "$dir"
  cp "$build/graphics.qpk" "$build/sound.qpk" "$dir/"
  printf '%s' "$settings" >"$dir/settings.cfg"
  cat >"$dir/drive.sh" <<DRIVE
"$build/skyrattler" --data-dir "$dir" --renderer software --dump-state "$dir/state.json" >"$dir/out.txt" 2>&1 &
game=\$!
for i in \$(seq 1 100); do
  win=\$(xdotool search --name '^Skyrattler DX\$' 2>/dev/null | head -n 1)
  [ -n "\$win" ] && break
  sleep 0.1
done
dir="$dir"
# The logo starts a second after the window opens; Esc cuts it short.
sleep 1.6
xdotool key --window "\$win" Escape
sleep 2
$*
sleep 0.3
kill -TERM \$game 2>/dev/null
wait \$game
DRIVE
  SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 ${screen}x24" sh "$dir/drive.sh"
}

field() { grep -o "\"$2\":[^,}]*" "$work/$1/state.json" | head -n 1 | cut -d: -f2; }
geometry() { sed -n 's/^size \(.*\)$/\1/p' "$work/$1/size.txt" | tail -n 1; }
windowed='fullscreen = 0
'
# Reads the window's size into size.txt.
measure='xdotool getwindowgeometry --shell "$win" | sed -n "s/WIDTH=/size /p;s/HEIGHT=/ /p" | tr -d "\n" | sed "s/ \([0-9]*\)$/x\1/" >"$dir/size.txt"; echo >>"$dir/size.txt"'

# The first window: the largest whole multiple of 640 x 480 that fits.
for case in "1920x1080 1280x960" "3840x2160 2560x1920"; do
  set -- $case
  session "first-$1" "$1" "$windowed" "$measure"
  got=$(sed 's/^size //' "$work/first-$1/size.txt" | tr -d ' ')
  [ "$got" = "$2" ] || fail "first window on $1 is $got, not $2"
done

# Made smaller by hand, the window grows back to 640 x 480.
session shrink 1920x1080 "$windowed" "xdotool windowsize \"\$win\" 300 200; sleep 0.8; $measure"
got=$(sed 's/^size //' "$work/shrink/size.txt" | tr -d ' ')
[ "$got" = "640x480" ] || fail "the window shrank to $got"

# A click on each main menu row does what Enter on it does. The window is
# 1280 x 960 at (320, 60): the picture twice its size.
click() { echo "xdotool mousemove --window \"\$win\" $(( $1 * 2 )) $(( $2 * 2 )) click 1; sleep 1.2"; }
for case in "0 Screen 2" "1 Screen 1" "2 InOptionsMenu true" "3 Screen 3"; do
  set -- $case
  session "row-$1" 1920x1080 "$windowed" "$(click 300 $((206 + 25 * $1)))"
  got=$(field "row-$1" "$2")
  [ "$got" = "$3" ] || fail "a click on main menu row $1 left $2 = $got, not $3"
done
session row-4 1920x1080 "$windowed" "$(click 300 306); sleep 1; xdotool search --name '^Skyrattler DX\$' >\"\$dir/left.txt\" || true"
[ -s "$work/row-4/left.txt" ] && fail "a click on Exit left the game running"

# F1 in a running game: the window size, an effect volume, a key and a
# controller button name bound on the Keys page, read from the file before
# the game ends; the game stays paused and the new key climbs.
key() { echo "xdotool key --window \"\$win\" --delay 120 $*; sleep 0.3"; }
f1="$(key Return) ; sleep 1.5; $(key F1 Right Down Down Right Right); cp \"\$dir/settings.cfg\" \"\$dir/after-display.cfg\"
$(key Up Up Right Down Down Left); cp \"\$dir/settings.cfg\" \"\$dir/after-sound.cfg\"
$(key Up Up Right Down Return w); cp \"\$dir/settings.cfg\" \"\$dir/after-keys.cfg\"
$(key Escape); cp \"\$dir/settings.cfg\" \"\$dir/closed.cfg\"
$(key p); xdotool keydown --window \"\$win\" w; sleep 1; xdotool keyup --window \"\$win\" w; $(key p)"
session f1 1920x1080 "$windowed" "$f1"
grep -q '^window_size = 1280x960' "$work/f1/after-display.cfg" || fail "the window size was not saved at once"
grep -q '^effects_volume = 90' "$work/f1/after-sound.cfg" || fail "the effects volume was not saved at once"
grep -q '^bind W = UP' "$work/f1/after-keys.cfg" || fail "the new key was not saved at once"
grep -q '^bind W = UP' "$work/f1/closed.cfg" || fail "closing the screen lost the new key"
[ "$(field f1 Paused)" = "true" ] || fail "the game was not paused again by P"
# W climbs now: the chopper is higher than after the same time without it.
[ "$(field f1 ChopperY | cut -d. -f1)" -lt "$(field row-0 ChopperY | cut -d. -f1)" ] ||
  fail "the bound W did not climb ($(field f1 ChopperY) against $(field row-0 ChopperY))"
[ "$(field f1 Screen)" = "2" ] || fail "F1 or Esc left the modern game"

[ "$failed" = 0 ] && echo "window, mouse and F1 checks passed"
exit "$failed"
