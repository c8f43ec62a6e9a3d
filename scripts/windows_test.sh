#!/bin/sh
# The Windows build under Wine against the Linux build: a long modern and a
# long classic scripted session, headless, must end in the same state dump
# and high-score file and draw the same pictures; then one windowed run
# under Xvfb with the software renderer must show the Linux window's
# picture; the zip unpacked in a folder of its own, a folder named beyond
# the code page and a read-only one; Alt+Enter between a window and full
# screen. Exits 77 (skipped) while there is no build-windows/ (made by
# scripts/windows.sh). Every Wine program shares one wineserver, started
# with the X display set (a wineserver started without one makes every
# later message box fail), in a fresh Wine prefix under build-windows/.
#
#   sh scripts/windows_test.sh [--measure] [LINUX_BUILD [WINDOWS_BUILD]]
#   --measure   also print the windowed game's pass rate under Wine
set -e
cd "$(dirname "$0")/.."
ROOT=$(pwd)
MEASURE=${MEASURE:-0}
if [ "$1" = "--measure" ]; then
  MEASURE=1
  shift
fi
export MEASURE
LINUX=$(cd "${1:-build}" && pwd)
WIN="${2:-$ROOT/build-windows}"
EXE="$WIN/skyrattler.exe"
if [ ! -f "$EXE" ] || ! command -v wine >/dev/null 2>&1; then
  echo "no Windows build ($EXE) or no wine: skipped"
  exit 77
fi
if [ -z "$DISPLAY" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" sh "$0" "$LINUX" "$WIN"
fi

export WINEPREFIX="$WIN/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
OUT="$WIN/windows-test"
rm -rf "$WINEPREFIX" "$OUT"
mkdir -p "$OUT"
mkdir -p "$WINEPREFIX"
wineserver -p
wineboot -i >/dev/null 2>&1
trap 'wineserver -k 2>/dev/null || true' EXIT
failed=0

same_pictures() {  # first, second
  [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]
}

session() {  # name, keys, seed, screenshot start, step
  keys="$ROOT/tests/fixtures/windows/$2"
  frames=$(($(tail -n 1 "$keys" | cut -d' ' -f1) + 100))
  for side in linux windows; do
    dir="$OUT/$1-$side"
    mkdir -p "$dir/data"
    cp "$LINUX/graphics.qpk" "$LINUX/sound.qpk" "$dir/data/"
    shots="" i=$4
    while [ $i -lt $frames ]; do shots="$shots --screenshot $i:$dir/shot$i.png"; i=$((i + $5)); done
    run="$LINUX/skyrattler"
    [ $side = windows ] && run="wine $EXE"
    # shellcheck disable=SC2086
    SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy $run --headless --data-dir "$dir/data" --virtual-clock 16 \
      --seed "$3" --keys "$keys" --frames $frames --dump-state "$dir/state.json" $shots \
      >"$dir/stdout" 2>"$dir/stderr" || echo "exit $?" >>"$dir/stderr"
  done
  a="$OUT/$1-linux" b="$OUT/$1-windows"
  for f in state.json data/hiscore.dat stdout stderr; do
    if [ -f "$a/$f" ] && cmp -s "$a/$f" "$b/$f"; then :; else echo "$1: $f differs"; failed=1; fi
  done
  # The harness records a fixed date: Windows keeps the very replays Linux
  # keeps, and each verifies.
  [ "$(ls "$a/data/replays")" = "$(ls "$b/data/replays")" ] || { echo "$1: other replays kept"; failed=1; }
  for replay in "$b"/data/replays/*.skyreplay; do
    cmp -s "$replay" "$a/data/replays/$(basename "$replay")" || { echo "$1: $(basename "$replay") differs"; failed=1; }
    "$LINUX/skyrattler" --verify "$replay" --data-dir "$a/data" | grep -q '"valid":true' ||
      { echo "$1: $(basename "$replay") does not verify"; failed=1; }
  done
  count=0
  for shot in "$a"/shot*.png; do
    count=$((count + 1))
    same_pictures "$shot" "$b/$(basename "$shot")" || { echo "$1: $(basename "$shot") differs"; failed=1; }
  done
  echo "$1 session: state, high scores, output, replays and $count pictures compared"
}

session modern modern_session.keys 7 50 97
session classic classic_session.keys 3 40 89

# The zip unpacked anywhere: the game keeps its files in its own folder;
# a folder named beyond the system's code page works (the wide command
# line); a second game on a folder in use stops with the message and
# leaves the folder alone, and the lock goes with the game that held it.
launch() {  # what it checks, expected exit code, arguments...
  what=$1 want=$2
  shift 2
  got=0
  SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy wine "$unpacked/skyrattler.exe" --headless "$@" \
    >"$OUT/launch/$what.out" 2>"$OUT/launch/$what.err" || got=$?
  [ "$got" = "$want" ] || { echo "launch: $what ended with $got, not $want"; failed=1; }
}
mkdir -p "$OUT/launch"
zip=$(ls "$ROOT"/dist/skyrattler-*-win64.zip | head -n 1)
unzip -q "$zip" -d "$OUT/launch"
unpacked=$(ls -d "$OUT"/launch/skyrattler-*-win64)
launch own-folder 0 --virtual-clock 16 --frames 30
[ -f "$unpacked/hiscore.dat" ] || { echo "launch: no hiscore.dat beside the unpacked game"; failed=1; }
named="$OUT/launch/Flüge Ünd Ōkami"
mkdir -p "$named"
cp "$unpacked/graphics.qpk" "$unpacked/sound.qpk" "$named/"
launch named-folder 0 --data-dir "$named" --virtual-clock 16 --frames 30 --dump-state "$named/state.json"
[ -f "$named/state.json" ] && [ -f "$named/hiscore.dat" ] || { echo "launch: nothing kept in $named"; failed=1; }
SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy wine "$unpacked/skyrattler.exe" --headless --frames 100000 \
  >"$OUT/launch/first.out" 2>"$OUT/launch/first.err" &
first=$!
sleep 4
before=$(ls -a "$unpacked")
launch second 1 --frames 3
grep -q "already running in the folder" "$OUT/launch/second.err" || { echo "launch: no message for a second game"; failed=1; }
[ "$(ls -a "$unpacked")" = "$before" ] || { echo "launch: the second game changed the folder"; failed=1; }
kill "$first" 2>/dev/null || true
wait "$first" 2>/dev/null || true
launch third 0 --virtual-clock 16 --frames 3
[ $failed = 0 ] && echo "launch: own folder, a folder named with ü, one game per folder"

# Unpacked where it may not write, the game keeps its files in
# %LOCALAPPDATA%\Skyrattler, with the archives copied in, and leaves its own
# folder as it was. Wine as root writes anywhere a Linux root may: the
# folder is a read-only bind mount there, and read-only by its mode for
# anyone else.
player="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/Skyrattler"
locked="$OUT/launch/read-only"
cp -r "$unpacked" "$OUT/launch/writable"
mkdir -p "$locked"
made_read_only() {
  if [ "$(id -u)" != 0 ]; then
    cp -r "$OUT/launch/writable/." "$locked/" && chmod -R a-w "$locked"
  else
    mount --bind "$OUT/launch/writable" "$locked" 2>/dev/null &&
      { mount -o remount,bind,ro "$locked" 2>/dev/null || { umount "$locked"; false; }; }
  fi
}
if made_read_only; then
  before=$(ls -a "$locked")
  SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy wine "$locked/skyrattler.exe" --headless --virtual-clock 16 --frames 30 \
    >"$OUT/launch/read-only.out" 2>"$OUT/launch/read-only.err" || echo "launch: read-only folder: exit $?" >>"$OUT/launch/read-only.err"
  [ "$(ls -a "$locked")" = "$before" ] || { echo "launch: the game wrote into its read-only folder"; failed=1; }
  if [ -f "$player/hiscore.dat" ] && cmp -s "$player/graphics.qpk" "$locked/graphics.qpk" &&
    cmp -s "$player/sound.qpk" "$locked/sound.qpk" && [ ! -s "$OUT/launch/read-only.err" ]; then
    echo "launch: a read-only folder's game keeps its files in %LOCALAPPDATA%\\Skyrattler"
  else
    echo "launch: nothing kept in $player (see $OUT/launch/read-only.err)"
    failed=1
  fi
  mountpoint -q "$locked" && umount "$locked"
  chmod -R u+w "$locked"
else
  echo "launch: no folder can be made read-only here: %LOCALAPPDATA%\\Skyrattler not tried"
fi

# The window: both games shown in a window of their own on the same X
# display, drawn by the software renderer, photographed from outside.
window() {  # side, command...
  side=$1
  shift
  dir="$OUT/window-$side"
  mkdir -p "$dir"
  cp "$LINUX/graphics.qpk" "$LINUX/sound.qpk" "$dir/"
  # The suite runs the rest headless; this one needs SDL's own video driver.
  env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$@" --windowed --renderer software --data-dir "$dir" --seed 7 \
    --virtual-clock 16 --frames 100000 >"$dir/stdout" 2>"$dir/stderr" &
  pid=$!
  # The title picture holds still from the third second on.
  sleep 12
  id=$(timeout 30 xdotool search --sync --onlyvisible --name "Skyrattler" 2>/dev/null | head -n 1)
  if [ -n "$id" ]; then
    import -window "$id" "$dir/window-full.png"
    # The client area: 640 x 480 whatever frame the window manager adds.
    convert "$dir/window-full.png" -gravity southeast -crop 640x480+0+0 +repage "$dir/window.png"
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
window linux "$LINUX/skyrattler"
window windows wine "$EXE"
if [ -f "$OUT/window-linux/window.png" ] && [ -f "$OUT/window-windows/window.png" ] &&
  same_pictures "$OUT/window-linux/window.png" "$OUT/window-windows/window.png"; then
  echo "window: the software renderer's picture is the Linux window's"
else
  echo "window: the pictures differ (see $OUT/window-*)"
  failed=1
fi
# Full screen and window: a first start in a window on this 1280 x 1024
# screen is the largest whole multiple of 640 x 480 (1280 x 960), centred;
# Alt+Enter makes it the whole screen with the picture between bars, and
# back; closed (Alt+F4) in full screen, the next start is full screen.
geometry() { xdotool getwindowgeometry "$1" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1,\2/p;s/.*Geometry: //p' | tr '\n' ' '; }
black() { [ "$(convert "$1" -crop "$2" +repage -format '%[fx:maxima]' info:)" = "0" ]; }
dir="$OUT/full-screen"
mkdir -p "$dir"
cp "$LINUX/graphics.qpk" "$LINUX/sound.qpk" "$dir/"
printf 'fullscreen = 0\n' >"$dir/settings.cfg"
env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy wine "$EXE" --renderer software --data-dir "$dir" --seed 7 \
  >"$dir/stdout" 2>"$dir/stderr" &
pid=$!
id=$(timeout 30 xdotool search --sync --onlyvisible --name "Skyrattler" 2>/dev/null | head -n 1)
if [ -n "$id" ]; then
  sleep 3
  xdotool windowfocus "$id"
  sleep 0.3
  xdotool key Escape
  sleep 2
  window_place=$(geometry "$id")
  import -window root "$dir/window.png"
  xdotool key alt+Return
  sleep 2
  full_place=$(geometry "$id")
  import -window root "$dir/full.png"
  xdotool key alt+Return
  sleep 2
  back_place=$(geometry "$id")
  xdotool key alt+Return
  sleep 2
  xdotool key alt+F4
fi
timeout 20 sh -c "while kill -0 $pid 2>/dev/null; do sleep 0.2; done" || { kill "$pid" 2>/dev/null; echo "full screen: Alt+F4 did not close the game"; failed=1; }
wait "$pid" 2>/dev/null || true
if [ "$window_place" = "0,32 1280x960 " ] && [ "$full_place" = "0,0 1280x1024 " ] && [ "$back_place" = "$window_place" ] &&
  black "$dir/full.png" 1280x32+0+0 && black "$dir/full.png" 1280x32+0+992 &&
  ! black "$dir/full.png" 1280x960+0+32 && grep -q '^fullscreen = 1' "$dir/settings.cfg"; then
  echo "full screen: a 1280 x 960 window, Alt+Enter to the whole screen with bars and back, kept at Alt+F4"
else
  echo "full screen: window $window_place, full screen $full_place, back $back_place (see $dir)"
  failed=1
fi

# --measure: the pass rate of the windowed game under Wine, from two runs
# of 60 and 660 passes (the difference is 600 passes of the main loop).
if [ "$MEASURE" = 1 ]; then
  dir="$OUT/pacing"
  mkdir -p "$dir"
  cp "$LINUX/graphics.qpk" "$LINUX/sound.qpk" "$dir/"
  timed() {
    start=$(date +%s.%N)
    env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy wine "$EXE" --windowed --data-dir "$dir" --frames "$1" >/dev/null 2>&1
    awk "BEGIN { print $(date +%s.%N) - $start }"
  }
  short=$(timed 60)
  long=$(timed 660)
  awk "BEGIN { d = $long - $short; printf \"pacing: 600 main-loop passes in %.2f s, %.1f passes a second\\n\", d, 600 / d }"
fi
exit $failed
