#!/bin/sh
# The browser test of the web build: Debian's Chromium, headless, driven by
# playwright-core from npm (kept in the cache folder, never a browser of its
# own), plays the harness session in the page and compares it with the
# desktop game's headless run, after the announcer check on the page's own
# sound archive, carries replays between the page and the desktop
# (web/test/replay_test.js), verifies the golden and forged replays in the
# page against the desktop (web/test/verify_test.js), plays it by touch on
# an emulated phone (web/test/phone_test.js), and sends a game to the score
# server that serves it (web/test/scores_test.js). Skipped (exit 77) while
# build-web/ is absent.
#
#   sh scripts/web_test.sh [--measure]
set -e
cd "$(dirname "$0")/.."
if [ ! -f build-web/index.html ] || [ ! -f build-web/skyrattler.wasm ]; then
  echo "no web build (sh scripts/web.sh makes one): browser test skipped"
  exit 77
fi
if ! command -v chromium >/dev/null 2>&1; then
  if [ "$(id -u)" = "0" ]; then
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends chromium
  else
    echo "The browser test needs Debian's Chromium. Run this once, then try again:"
    echo "  sudo apt-get install -y chromium"
    exit 1
  fi
fi
VERSION=$(sed -n 's/.*"playwright-core": *"\([^"]*\)".*/\1/p' web/test/package.json)
DRIVER="${XDG_CACHE_HOME:-$HOME/.cache}/skyrattler-web/driver-playwright-core-$VERSION"
if [ ! -f "$DRIVER/node_modules/playwright-core/package.json" ]; then
  mkdir -p "$DRIVER"
  cp web/test/package.json "$DRIVER/"
  # Never a browser download: the test runs Debian's Chromium.
  (cd "$DRIVER" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --no-audit --no-fund --loglevel=error >/dev/null)
fi
# The page carries its own, smaller copy of the sounds: the announcer must
# still be understood in it.
PAGE_SOUNDS=build-web/cmake/package/skyrattler/sound.qpk
case " $* " in
  *" --measure "*) ;;
  *) if [ -f "$PAGE_SOUNDS" ]; then
       /usr/bin/python3 tools/hear_voices.py "$PAGE_SOUNDS" assets/speech.txt
     else
       echo "web_test.sh: the page's sound archive $PAGE_SOUNDS is missing" >&2
       exit 1
     fi ;;
esac
NODE_PATH="$DRIVER/node_modules" node web/test/browser_test.js --site build-web --game build/skyrattler \
  --archives build "$@"
# Replays between the page and the desktop, both ways.
NODE_PATH="$DRIVER/node_modules" node web/test/replay_test.js --site build-web --game build/skyrattler --archives build
# The page's own verifier: the golden replays valid, the forged ones refused,
# every verdict the desktop's.
NODE_PATH="$DRIVER/node_modules" node web/test/verify_test.js --site build-web --game build/skyrattler \
  --archives build --forge build/tests/forge_replays
# The page served by the score server: a game sent to its board (skipped
# while the server is not built).
if [ -x build/skyrattler-scores ]; then
  NODE_PATH="$DRIVER/node_modules" node web/test/scores_test.js --site build-web --scores build/skyrattler-scores \
    --game build/skyrattler "$@"
else
  echo "no build/skyrattler-scores: the page's score board test skipped"
fi
# The phone: played by touch, offline, and replaced by a rebuild.
NODE_PATH="$DRIVER/node_modules" exec node web/test/phone_test.js --site build-web "$@"
