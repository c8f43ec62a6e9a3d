#!/bin/sh
# SDL may be included only by the platform layer and by the device files
# (*_device.cpp, or *_device_desktop.cpp and *_device_web.cpp where a device
# has a platform's own form) of graphics, sound and input; no header ever
# includes it. The Win32 API (windows.h and the headers beside it) stays in
# the platform layer's *_windows.cpp files, through platform/windows_api.h.
src="${1:-$(dirname "$0")/../src}"
bad=$(grep -rlE '#include *[<"]SDL' "$src" | while read -r f; do
  case "$f" in
    "$src"/platform/*.cpp) ;;
    "$src"/graphics/*_device.cpp|"$src"/sound/*_device.cpp|"$src"/input/*_device.cpp) ;;
    "$src"/graphics/*_device_desktop.cpp|"$src"/graphics/*_device_web.cpp) ;;
    "$src"/graphics/*_device_windows.cpp) ;;
    *) echo "$f" ;;
  esac
done)
if [ -n "$bad" ]; then
  echo "SDL included outside the platform boundary:"; echo "$bad"; exit 1
fi
bad=$(grep -rliE '#include *[<"](windows|winbase|winuser|shellapi|platform/windows_api)\.h' "$src" | while read -r f; do
  case "$f" in
    "$src"/platform/*_windows.cpp|"$src"/platform/windows_api.h) ;;
    *) echo "$f" ;;
  esac
done)
if [ -n "$bad" ]; then
  echo "The Win32 API included outside the platform's Windows files:"; echo "$bad"; exit 1
fi
echo "platform boundary intact"
