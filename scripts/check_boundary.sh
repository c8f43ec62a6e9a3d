#!/bin/sh
# SDL may be included only by the platform layer and by the device files
# (*_device.cpp, or *_device_desktop.cpp and *_device_web.cpp where a device
# has a platform's own form) of graphics, sound and input; no header ever
# includes it.
src="${1:-$(dirname "$0")/../src}"
bad=$(grep -rlE '#include *[<"]SDL' "$src" | while read -r f; do
  case "$f" in
    "$src"/platform/*.cpp) ;;
    "$src"/graphics/*_device.cpp|"$src"/sound/*_device.cpp|"$src"/input/*_device.cpp) ;;
    "$src"/graphics/*_device_desktop.cpp|"$src"/graphics/*_device_web.cpp) ;;
    *) echo "$f" ;;
  esac
done)
if [ -n "$bad" ]; then
  echo "SDL included outside the platform boundary:"; echo "$bad"; exit 1
fi
echo "platform boundary intact"
