#!/usr/bin/env bash
# The installed cblas.h declares what the reference CBLAS's header declares:
# the same functions, each with the same parameter types, as the compiler
# reads them (gcc -aux-info), the reference's CBLAS_INT taken as int and an
# enum's top-level const, which is no part of a function's type, left aside. Skipped
# (77) where the reference's header (libblas-dev's cblas-netlib.h) is missing.
# The functions of a later reference release (LATER_NAMES: the cblas_ ones
# are declared) are declared beside an older header's, each as the later
# header declares it where that is the one installed.
# The header also compiles as C++ and as strict C89, without a warning.
#
#   cblas_header_test.sh CC CBLAS_H "LATER_NAMES" [REFERENCE_H]
set -euo pipefail
[ $# -ge 3 ] && [ $# -le 4 ] || { echo "usage: $0 CC CBLAS_H LATER_NAMES [REFERENCE_H]" >&2; exit 2; }
cc=$1 ours=$(realpath "$2") later=$3
reference=${4:-/usr/include/$("$cc" -print-multiarch)/cblas-netlib.h}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

echo "#include \"$ours\"" > "$work/ours.c"
"$cc" -std=c89 -pedantic -Wall -Wextra -Werror -fsyntax-only "$work/ours.c" || { echo "FAIL: not strict C89" >&2; failed=1; }
cp "$work/ours.c" "$work/ours.cpp"
"$cc" -x c++ -std=c++17 -Wall -Wextra -Werror -fsyntax-only "$work/ours.cpp" ||
  { echo "FAIL: not C++" >&2; failed=1; }

# declarations HEADER: its cblas_ functions as the compiler reads them, one a line, sorted.
declarations() {
  local header=$1 name
  name=$(basename "$header" .h)
  echo "#include \"$header\"" > "$work/$name.c"
  "$cc" -std=c11 -fsyntax-only -aux-info "$work/$name.aux" "$work/$name.c"
  grep -F "$header:" "$work/$name.aux" | grep -F " cblas_" |
    sed 's|^/\*.*\*/ ||; s/\bint32_t\b/int/g; s/const \(CBLAS_[A-Z]*\) \([,)]\)/\1\2/g; s/ *;$//; s/  */ /g' | sort
}
if [ ! -f "$reference" ]; then
  echo "no $reference (libblas-dev): the declarations are not compared"
  [ $failed -eq 0 ] && exit 77
  exit 1
fi
ours_declared=$(declarations "$ours")
reference_declared=$(declarations "$reference")
# A later function the reference's header lacks: ours declares it, and it is set aside.
for name in $later; do
  [[ $name == cblas_* ]] || continue
  grep -q " $name (" <<< "$reference_declared" && continue
  grep -q " $name (" <<< "$ours_declared" || { echo "FAIL: $ours does not declare $name" >&2; failed=1; }
  ours_declared=$(grep -v " $name (" <<< "$ours_declared")
done
if [ "$ours_declared" != "$reference_declared" ]; then
  echo "FAIL: $ours and $reference declare differently:" >&2
  diff <(echo "$reference_declared") <(echo "$ours_declared") >&2 || true
  failed=1
fi
count=$(echo "$ours_declared" | grep -c .)
[ "$count" -ge 149 ] || { echo "FAIL: only $count functions read from $ours" >&2; failed=1; }
[ $failed -eq 0 ] && echo "$ours: the $count functions of $reference, each as it declares it"
exit $failed
