#!/bin/sh
# Makes the Debian package from the build folder as a maintainer would
# (cpack -G DEB), checks that it holds the same tree as `cmake --install`
# under /usr and depends on Debian packages only, then unpacks it into a
# scratch root and starts the game headless from there.
set -e
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work/out" >/dev/null)
deb=$(ls "$work"/out/skyrattler_*.deb)

# Every dependency is a package Debian knows (and this machine has).
depends=$(dpkg-deb -f "$deb" Depends)
for name in $(echo "$depends" | tr ',' '\n' | sed 's/(.*)//; s/|.*//' | tr -d ' '); do
  dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "install ok installed" ||
    { echo "dependency $name is not an installed Debian package"; exit 1; }
done
for needed in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libfontconfig1 fonts-dejavu-core; do
  echo "$depends" | grep -q "$needed" || { echo "the package does not depend on $needed"; exit 1; }
done

# The same tree as the installation under /usr.
DESTDIR="$work/ref" cmake --install "$build" --prefix /usr >/dev/null
dpkg -x "$deb" "$work/root"
(cd "$work/ref" && find . | sort) > "$work/ref.txt"
(cd "$work/root" && find . | sort) > "$work/root.txt"
diff "$work/ref.txt" "$work/root.txt" || { echo "the package's tree differs from cmake --install"; exit 1; }

# The unpacked game starts through its launcher with a folder of the player's.
export XDG_DATA_HOME="$work/home" SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
"$work/root/usr/bin/skyrattler" --headless --virtual-clock 16 --seed 1 --frames 3
test -f "$XDG_DATA_HOME/skyrattler/hiscore.dat" || { echo "the unpacked game kept no high scores"; exit 1; }
echo "package $(basename "$deb") installs the game's tree and starts"
