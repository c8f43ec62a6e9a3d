#!/bin/sh
# Installs the built game into a temporary prefix and starts it through the
# launcher as a player would: the high scores must land in the player's own
# folder, never in the installation.
set -e
build="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
export XDG_DATA_HOME="$work/home/.local/share" SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
"$work/prefix/bin/skyrattler" --headless --virtual-clock 16 --seed 1 --frames 3
player="$XDG_DATA_HOME/skyrattler"
test -f "$player/hiscore.dat" || { echo "no high scores in $player"; exit 1; }
test "$(wc -c < "$player/hiscore.dat")" -eq 6144 || { echo "high-score file has the wrong size"; exit 1; }
if find "$work/prefix" -name hiscore.dat | grep -q .; then echo "high scores written into the installation"; exit 1; fi
# A folder set up by an older launcher holds links to the archives; the game
# reads no file through a link, so the launcher puts copies in their place.
for archive in graphics.qpk sound.qpk; do
  ln -sf "$work/prefix/share/skyrattler/$archive" "$player/$archive"
done
"$work/prefix/bin/skyrattler" --headless --virtual-clock 16 --seed 1 --frames 3
for archive in graphics.qpk sound.qpk; do
  if [ -L "$player/$archive" ] || ! cmp -s "$player/$archive" "$work/prefix/share/skyrattler/$archive"; then
    echo "the launcher left $archive as a link or a stale copy"; exit 1
  fi
done
test -f "$work/prefix/share/applications/skyrattler.desktop" || { echo "no desktop entry"; exit 1; }
echo "installed game runs from its launcher"
