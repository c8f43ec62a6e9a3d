#!/usr/bin/env bash
# Random keys over every screen and the console: the headless game of a
# sanitizer build (the one scripts/fuzz.sh makes) plays a few minutes of
# virtual time from seeded random key scripts, run after run. Any sanitizer
# report, crash, hang or failing exit status fails the soak.
# Usage: soak.sh BUILD_DIR. SOAK_MINUTES (default 3) is the virtual play time
# in all; SOAK_SEED (default 1) the first seed.
set -euo pipefail

build="${1:?usage: soak.sh BUILD_DIR}"
minutes="${SOAK_MINUTES:-3}"
seed="${SOAK_SEED:-1}"
game="$build/skyrattler"
for need in "$game" "$build/graphics.qpk" "$build/sound.qpk"; do
  [ -e "$need" ] || { echo "soak.sh: $need is missing (build skyrattler and game_archives)" >&2; exit 1; }
done
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# Leaks inside the system's font and video libraries are not the game's.
suppressions="$(mktemp)"
printf 'leak:libfontconfig\nleak:libSDL2\nleak:libdbus\nleak:libX11\n' >"$suppressions"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$suppressions}"
work="$(mktemp -d)"
trap 'rm -rf "$work" "$suppressions"' EXIT

# One random key script: presses of the keys the game knows, held for a
# few passes, and now and then the console opened and a command typed.
random_keys() {
  awk -v seed="$1" -v frames="$2" 'BEGIN {
    srand(seed)
    split("UP DOWN LEFT RIGHT UP DOWN LEFT RIGHT SPACE SPACE RETURN RETURN ESCAPE GRAVE P F2 F3 PAUSE Y N R G B S BACK 1 2 3 4 5 6 7 8 9 0 A E I O U", keys, " ")
    split("HELP DRIVERINFO UNLOCKTRICKS ARMORPLATED SUPPLYDROPSONLY PINBALLBLAST RETROFEELS JUMBOS WEIGHTS NONSENSE", words, " ")
    pass = 2
    while (pass < frames) {
      if (rand() < 0.04) {
        # Open the console, type a word (with a number for WEIGHTS), Enter.
        print pass, "GRAVE down"; print pass + 1, "GRAVE up"; pass += 8
        word = words[int(rand() * length(words)) + 1]
        if (word == "WEIGHTS") word = word " " int(rand() * 9)
        for (i = 1; i <= length(word); i++) {
          c = substr(word, i, 1)
          key = c == " " ? "SPACE" : c
          print pass, key, "down"; print pass + 1, key, "up"; pass += 2
        }
        print pass, "RETURN down"; print pass + 1, "RETURN up"; pass += 2
        continue
      }
      key = keys[int(rand() * length(keys)) + 1]
      hold = 1 + int(rand() * (rand() < 0.3 ? 90 : 12))
      print pass, key, "down"
      print pass + hold, key, "up"
      pass += 1 + int(rand() * 10)
    }
  }'
}

frames=3000
target=$((minutes * 60 * 1000))
played=0
runs=0
start=$(date +%s)
while [ "$played" -lt "$target" ]; do
  step=$([ $((runs % 2)) -eq 0 ] && echo 16 || echo 7)
  folder="$work/run$runs"
  mkdir -p "$folder"
  cp "$build/graphics.qpk" "$build/sound.qpk" "$folder/"
  if [ -d "$build/sample-packs" ]; then cp "$build/sample-packs/"*.srm "$folder/" 2>/dev/null || true; fi
  random_keys "$seed" "$frames" >"$work/keys$runs"
  status=0
  timeout 120 "$game" --headless --data-dir "$folder" --virtual-clock "$step" --seed "$seed" \
    --keys "$work/keys$runs" --frames "$frames" --dump-state "$work/state$runs.json" \
    >"$work/out$runs" 2>"$work/err$runs" || status=$?
  if [ "$status" -ne 0 ] || grep -q -e 'Sanitizer' -e 'runtime error:' "$work/err$runs"; then
    echo "soak: run $runs (seed $seed, clock $step ms) FAILED with status $status" >&2
    tail -40 "$work/err$runs" >&2
    cp "$work/keys$runs" "$build/soak-failed.keys"
    echo "soak: its key script is $build/soak-failed.keys" >&2
    exit 1
  fi
  # A run the keys end early (the Exit row) counts only the passes it ran.
  passes=$(grep -o '"PassNumber":[0-9]*' "$work/state$runs.json" | grep -o '[0-9]*$' || echo "$frames")
  played=$((played + passes * step))
  runs=$((runs + 1))
  seed=$((seed + 1))
done
echo "soak: $runs runs, $((played / 1000)) s of virtual play in $(( $(date +%s) - start )) s, no failure"
