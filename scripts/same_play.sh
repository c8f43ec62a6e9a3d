#!/bin/sh
# The check that a change leaves the game's play alone: two builds play the
# same long sessions headless on the virtual clock (a modern session with
# the console, the options and two games, with mission packs and without; a classic
# session with colours, turns, bombs, a pause, the sound key and a game
# answered Y), and must give byte-identical state dumps, high-score files,
# output, screenshots and kept replays. Each kept replay is verified by both
# builds; their verdicts are printed side by side, since a change may mean
# to turn some of them (a forgery refused, a game once refused accepted).
#
#   sh scripts/same_play.sh OLD_SKYRATTLER NEW_SKYRATTLER [ARCHIVE_DIR]
#
# ARCHIVE_DIR (default: the folder of NEW_SKYRATTLER) holds the archives and
# sample-packs/. OLD_WRAP, when set, is put before the old build's command
# (faketime for a build that has no --date: a harness run records
# 2027-01-01 00:00:00). Exits 1 when anything but a verdict differs.
set -eu
old="$1" new="$2"
archives="$(cd "${3:-$(dirname "$2")}" && pwd)"
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
sessions="$root/tests/fixtures/windows"
differ=0

run() {  # side, session, keys, seed, frames, packs
  dir="$work/$2-$1" exe="$old" wrap="${OLD_WRAP:-}"
  [ "$1" = new ] && exe="$new" wrap=""
  mkdir -p "$dir/data"
  cp "$archives/graphics.qpk" "$archives/sound.qpk" "$dir/data/"
  [ "$6" = packs ] && cp "$archives"/sample-packs/*.srm "$dir/data/"
  shots="" i=50
  while [ "$i" -lt "$5" ]; do shots="$shots --screenshot $i:$dir/shot$i.png"; i=$((i + 97)); done
  # shellcheck disable=SC2086
  $wrap "$exe" --headless --data-dir "$dir/data" --virtual-clock 16 --seed "$4" --keys "$3" --frames "$5" \
    --dump-state "$dir/state.json" $shots >"$dir/stdout" 2>"$dir/stderr" || echo "exit $?" >>"$dir/stderr"
}

compare() {  # session
  a="$work/$1-old" b="$work/$1-new"
  for f in state.json data/hiscore.dat stdout stderr; do
    cmp -s "$a/$f" "$b/$f" || { echo "$1: $f differs"; differ=1; }
  done
  count=0
  for shot in "$a"/shot*.png; do
    count=$((count + 1))
    cmp -s "$shot" "$b/$(basename "$shot")" || { echo "$1: $(basename "$shot") differs"; differ=1; }
  done
  [ "$(ls "$a/data/replays")" = "$(ls "$b/data/replays")" ] || { echo "$1: other replays kept"; differ=1; }
  for replay in "$a"/data/replays/*.skyreplay; do
    name="$(basename "$replay")"
    cmp -s "$replay" "$b/data/replays/$name" || { echo "$1: $name differs"; differ=1; }
    for side in old new; do
      exe="$old"; [ "$side" = new ] && exe="$new"
      "$exe" --verify "$replay" --data-dir "$a/data" | tr -d '\n' |
        sed -n 's/.*"valid":\([a-z]*\),"reason":"\([^"]*\)".*"score":\([0-9-]*\).*/\1 \3 \2/p' >"$work/$side.verdict"
    done
    echo "$1: $name  old: $(cat "$work/old.verdict")  new: $(cat "$work/new.verdict")"
  done
  echo "$1: state, high scores, output, $count pictures and the replays compared"
}

run old modern "$sessions/modern_session.keys" 7 6100 packs
run new modern "$sessions/modern_session.keys" 7 6100 packs
compare modern
run old modern-alone "$sessions/modern_session.keys" 7 6100 none
run new modern-alone "$sessions/modern_session.keys" 7 6100 none
compare modern-alone
run old classic "$sessions/classic_session.keys" 3 5300 none
run new classic "$sessions/classic_session.keys" 3 5300 none
compare classic
[ "$differ" = 0 ] && echo "same play" || { echo "the play differs"; exit 1; }
