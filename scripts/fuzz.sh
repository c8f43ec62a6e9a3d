#!/usr/bin/env bash
# Builds every libFuzzer target of fuzz/ (fuzz_*.cpp) with clang, address and
# undefined-behaviour checks, and runs each one for a bounded time; then
# builds the game itself the same way and soaks it in random keys
# (scripts/soak.sh, a few minutes of virtual play in well under a minute).
# FUZZ_SECONDS (default 15) is the time per target, SOAK_MINUTES (default 3)
# the virtual play time, 0 for none; a crash, a leak, a time-out or
# undefined behaviour makes the script fail.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-15}"
jobs="${FUZZ_JOBS:-4}"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

# Debian's clang-14 package names its compilers with the version.
cc=""
for candidate in clang-14 clang; do
  if command -v "$candidate" >/dev/null && command -v "${candidate/clang/clang++}" >/dev/null; then
    cc="$candidate"
    break
  fi
done
if [ -z "$cc" ]; then
  echo "fuzz.sh: clang not found (apt-get install clang-14 libclang-rt-14-dev)" >&2
  exit 1
fi
cxx="${cc/clang/clang++}"

mkdir -p "$build"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKYRATTLER_FUZZ=ON -DSKYRATTLER_TESTS=OFF -DSKYRATTLER_BENCH=OFF \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log" >&2; exit 1; }

targets=()
for source in "$root"/fuzz/fuzz_*.cpp; do
  [ -e "$source" ] || continue
  targets+=("$(basename "$source" .cpp)")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz.sh: no fuzz_*.cpp targets in $root/fuzz" >&2
  exit 1
fi
cmake --build "$build" -j"$jobs" --target "${targets[@]}" qpkpack >"$build/build.log" 2>&1 ||
  { tail -60 "$build/build.log" >&2; exit 1; }

# Seeds: whatever fuzz/corpus/TARGET holds, and for the archive reader a
# real archive from the packer, so the fuzzer starts past the header checks.
seed_archive() {
  local dir="$1" work
  work="$(mktemp -d)"
  printf 'BM tiny picture' >"$work/a.bmp"
  printf 'RIFF tiny wave' >"$work/b.wav"
  "$build/tools/packer/qpkpack" "$dir/seed.qpk" "$work/a.bmp" "$work/b.wav"
  rm -rf "$work"
}

status=0
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  artifacts="$build/artifacts/$target/"
  mkdir -p "$corpus" "$artifacts"
  if [ -d "$root/fuzz/corpus/$target" ]; then cp -r "$root/fuzz/corpus/$target/." "$corpus/"; fi
  if [ "$target" = fuzz_archive ]; then seed_archive "$corpus"; fi
  log="$build/$target.log"
  if "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$artifacts" "$corpus" >"$log" 2>&1; then
    echo "$target: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$log" | tail -1), no failure"
  else
    echo "$target: FAILED (log $log, inputs in $artifacts)" >&2
    grep -v -e '^Error: ' -e '^Invalid ' "$log" | tail -40 >&2
    status=1
  fi
done

if [ "${SOAK_MINUTES:-3}" != 0 ]; then
  cmake --build "$build" -j"$jobs" --target skyrattler game_archives sample_packs >"$build/build-game.log" 2>&1 ||
    { tail -60 "$build/build-game.log" >&2; exit 1; }
  "$root/scripts/soak.sh" "$build" || status=1
fi
exit $status
