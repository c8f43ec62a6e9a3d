#!/bin/sh
# Every folder of src/ includes only from itself and from the folders that
# src/layers.txt puts below it. Prints each include that breaks the layers,
# with its file and line, and fails; a folder missing from the list fails too.
src="${1:-$(dirname "$0")/../src}"
layers="$src/layers.txt"
[ -f "$layers" ] || { echo "no layer list at $layers"; exit 1; }

status=0
for dir in "$src"/*/; do
  folder=$(basename "$dir")
  grep -q "^$folder:" "$layers" || { echo "src/$folder is in no layer of src/layers.txt"; status=1; }
done

bad=$(for file in "$src"/*/*.h "$src"/*/*.cpp; do
  [ -e "$file" ] || continue
  folder=$(basename "$(dirname "$file")")
  allowed=" $folder $(sed -n "s/^$folder:[[:space:]]*//p" "$layers") "
  grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/' "$file" | while IFS= read -r hit; do
    line=${hit%%:*}
    target=$(printf '%s\n' "$hit" | sed -E 's/.*#[[:space:]]*include[[:space:]]*"([a-z_]+)\/.*/\1/')
    case "$allowed" in
      *" $target "*) ;;
      *) echo "src/$folder/$(basename "$file"):$line includes from $target/, which is not below $folder/" ;;
    esac
  done
done)
if [ -n "$bad" ]; then
  echo "includes against the layers of src/layers.txt:"; echo "$bad"; status=1
fi
[ $status -eq 0 ] && echo "every include goes down the layers"
exit $status
