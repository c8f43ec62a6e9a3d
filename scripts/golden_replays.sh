#!/bin/sh
# Makes the golden replays of a release: games played by that release's own
# builds, each kept with the verdict the release's own --verify gives it.
# The suite replays them for ever after (tests/replays/golden_test.cpp), so a
# change that makes a released game stop verifying, or play out otherwise,
# fails it. Run it with the builds of the release, before any later change:
#
#   sh scripts/golden_replays.sh NATIVE_DIR WEB_DIR WINDOWS_DIR OUT_DIR
#
# NATIVE_DIR holds skyrattler and its two archives, WEB_DIR the page
# (index.html, skyrattler.wasm, ...), WINDOWS_DIR skyrattler.exe unpacked from
# its zip. OUT_DIR gets, for each game, NAME.skyreplay, NAME.verdict.json
# (the release's verdict) and, for each run, RUN.state.json (the state at
# the end of the run). The window game needs xvfb-run and xdotool, the page game
# Debian's Chromium with playwright-core (NODE_PATH), the Wine game wine.
set -eu
native="$(cd "$1" && pwd)" web="$(cd "$2" && pwd)" windows="$(cd "$3" && pwd)"
mkdir -p "$4"
out="$(cd "$4" && pwd)"
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

# A classic game: bombs, a pause, a turn, more bombs, Esc; then the play-
# again question answered.
cat >"$work/classic.keys" <<'KEYS'
10 DOWN down
12 DOWN up
20 RETURN down
22 RETURN up
40 F2 down
42 F2 up
60 SPACE down
300 SPACE up
320 P down
322 P up
360 P down
362 P up
400 LEFT down
402 LEFT up
420 SPACE down
700 SPACE up
800 ESCAPE down
802 ESCAPE up
KEYS
{ cat "$work/classic.keys"; printf '900 N down\n902 N up\n'; } >"$work/classic_n.keys"
# Y plays again at once: the next game is a replay of its own, ended by N.
{ cat "$work/classic.keys"; cat <<'KEYS'; } >"$work/classic_y.keys"
900 Y down
902 Y up
960 SPACE down
1100 SPACE up
1200 ESCAPE down
1202 ESCAPE up
1300 N down
1302 N up
KEYS

verdict() {  # replay, name
  "$native/skyrattler" --verify "$1" --data-dir "$work/verify" >"$out/$2.verdict.json" || true
  cp "$1" "$out/$2.skyreplay"
  echo "$2: $(wc -c <"$1") bytes, $(cat "$out/$2.verdict.json")"
}

# One headless run on the virtual clock; its kept replays in the order kept.
harness() {  # name, keys, frames, seed
  dir="$work/$1"
  mkdir -p "$dir"
  cp "$native/graphics.qpk" "$native/sound.qpk" "$dir/"
  "$native/skyrattler" --headless --data-dir "$dir" --virtual-clock 16 --seed "$4" --keys "$2" \
    --frames "$3" --dump-state "$out/$1.state.json" >"$dir/out" 2>&1
  ls -tr "$dir/replays/"*.skyreplay
}

mkdir -p "$work/verify"
cp "$native/graphics.qpk" "$native/sound.qpk" "$work/verify/"

# The long sessions of the Windows comparison: two modern games at
# Challenging, the second with the first's leftovers; a classic game
# answered Y, and the game that follows, ended by closing the window.
sessions="$root/tests/fixtures/windows"
set -- $(harness modern_session "$sessions/modern_session.keys" 6100 7)
verdict "$1" modern_session
verdict "$2" modern_session_next
set -- $(harness classic_session "$sessions/classic_session.keys" 5300 3)
verdict "$1" classic_session
verdict "$2" classic_session_next
verdict "$(harness classic_n "$work/classic_n.keys" 1000 3)" classic_n
set -- $(harness classic_y "$work/classic_y.keys" 1400 3)
verdict "$1" classic_y
verdict "$2" classic_y_next

# The Windows build under Wine, in a prefix of its own: the first game of
# the long modern session.
export WINEPREFIX="$work/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX" "$work/wine"
cp "$windows/graphics.qpk" "$windows/sound.qpk" "$work/wine/"
wineboot -i >/dev/null 2>&1
wine "$windows/skyrattler.exe" --headless --data-dir "$work/wine" --virtual-clock 16 --seed 7 \
  --keys "$sessions/modern_session.keys" --frames 6100 --dump-state "$out/modern_wine.state.json" \
  >"$work/wine/out" 2>&1
wineserver -w
verdict "$(ls -tr "$work/wine/replays/"*.skyreplay | head -n 1)" modern_wine

# A game in a window on the real clock, keys sent from outside.
xvfb-run -a -s "-screen 0 1280x1024x24" sh "$root/scripts/golden_window_game.sh" "$native" "$work/window" \
  "$out/modern_window.state.json"
verdict "$(ls "$work/window/replays/"*.skyreplay)" modern_window

# A game in the page on its real clock.
node "$root/web/test/golden_page_game.js" --site "$web" --out "$work/page.skyreplay" \
  --state "$out/modern_page.state.json"
verdict "$work/page.skyreplay" modern_page
