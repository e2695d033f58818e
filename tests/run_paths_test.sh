#!/usr/bin/env bash
# No program or library of the build or of a staged install searches a
# relative or empty run path entry: an empty entry is the working directory,
# where anyone may have left a library that the program would load.
#
#   run_paths_test.sh READELF FOLDER...
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 READELF FOLDER..." >&2; exit 2; }
readelf=$1
shift
checked=0 bad=0
while IFS= read -r -d '' file; do
  head -c 4 "$file" | grep -q $'^\x7fELF' || continue
  checked=$((checked + 1))
  paths=$("$readelf" -d "$file" 2>/dev/null | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]/\2/p')
  [ -n "$paths" ] || continue
  while IFS= read -r entry; do
    case $entry in
      /* | '$ORIGIN' | '$ORIGIN/'*) ;;
      *) echo "$file: run path entry '$entry' of '$paths' is relative or empty" >&2; bad=1 ;;
    esac
  done < <(printf '%s\n' "$paths" | tr ':' '\n')
done < <(find "$@" -type f \( -perm -u+x -o -name '*.so*' \) -print0)
[ "$checked" -gt 0 ] || { echo "$0: no program or library under $*" >&2; exit 1; }
[ "$bad" -eq 0 ] || exit 1
echo "run paths: $checked programs and libraries, every entry absolute"
