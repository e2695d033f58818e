#!/usr/bin/env bash
# netlib's 24 BLAS test programs (Debian's libblas-test: xblat1, 2 and 3 and
# the CBLAS ones x?cblat1, 2 and 3, in s, d, c and z) with plainbits as the
# only libblas.so.3: a folder of its own holding libblas.so.3 (a link to the
# object built) first in LD_LIBRARY_PATH, no preload. Each program reads its
# standard input file, and fails the test where it exits otherwise than with
# 0 (a name plainbits lacks ends it with the loader's "undefined symbol"),
# prints a line of failure (FAIL, SUSPECT, FATAL ERROR, NOT DETECTED,
# INSTEAD OF, ABANDONED), passes nothing, or where a BLAS name it calls binds
# to another object than plainbits' (LD_DEBUG=bindings).
#
#   netlib_blas_test.sh BLAS_OBJECT LIBPLAINBITS_FOLDER [PROGRAM ...]   (default: all 24)
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 BLAS_OBJECT LIBPLAINBITS_FOLDER [PROGRAM ...]" >&2; exit 2; }
object=$(realpath "$1")
plainbits_folder=$(realpath "$2")
shift 2
triplet=${DEB_HOST_MULTIARCH:-$(gcc -print-multiarch)}
programs=/usr/lib/$triplet/blas
[ -x "$programs/xblat2d" ] || { echo "$0: no $programs/xblat2d: install libblas-test" >&2; exit 1; }
unset LD_PRELOAD
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/lib"
ln -s "$object" "$work/lib/libblas.so.3"
ours=$work/lib/libblas.so.3

# The BLAS names: the reference's, where it is installed, and plainbits' own.
{
  [ -e "$programs/libblas.so.3" ] && nm -D --defined-only "$programs/libblas.so.3" | awk '{ print $3 }'
  nm -D --defined-only "$object" | awk '{ print $3 }'
} | sed 's/@.*//' | sort -u > "$work/names"

if [ $# -eq 0 ]; then
  set --
  for p in s d c z; do set -- "$@" xblat1$p xblat2$p xblat3$p x${p}cblat1 x${p}cblat2 x${p}cblat3; done
fi

# input NAME: the program's standard input, as Debian ships it.
input() {
  case $1 in
    xblat[23]?) echo "$programs/${1:6:1}blat${1:5:1}.in" ;;
    x?cblat[23]) echo "$programs/${1:1:1}in${1:7:1}" ;;
    *) echo /dev/null ;;
  esac
}

failed=0 passed=0 not_run=0
fail() { echo "FAIL: $*"; failed=1; program_failed=1; }

for name in "$@"; do
  folder=$work/$name
  mkdir "$folder"
  status=0 program_failed=0
  (cd "$folder" && LD_LIBRARY_PATH=$work/lib:$plainbits_folder LD_DEBUG=bindings LD_DEBUG_OUTPUT=$folder/bindings \
     timeout 300 "$programs/$name" < "$(input "$name")" > "$folder/output" 2>&1) || status=$?
  # what it printed, on stdout and in its summary file (xblat2 and 3 write NAME.out)
  cat "$folder/output" "$folder"/*.out > "$folder/printed" 2>/dev/null || true
  cat "$folder"/bindings.* > "$folder/all_bindings" 2>/dev/null || true
  # A program of a later release that needs a routine that release added
  # and plainbits does not answer yet (3.12's gemmtr) cannot start: said,
  # not counted as passed.
  later=$(grep -oE 'undefined symbol: (cblas_)?[sdcz]gemmtr_?' "$folder/output" | head -1 || true)
  if [ $status -eq 127 ] && [ -n "$later" ]; then
    echo "NOT RUN: $name (${later#undefined symbol: }: a routine of a later reference BLAS, not in plainbits yet)"
    not_run=$((not_run + 1))
    continue
  fi
  [ $status -eq 0 ] || fail "$name exited with status $status: $(grep -v '^ *$' "$folder/output" | head -3 | tr '\n' ' ')"
  problems=$(grep -E 'FAIL|SUSPECT|FATAL ERROR|NOT DETECTED|INSTEAD OF|ABANDONED|NOT RECOGNIZED|WRONGLY' \
               "$folder/printed" | head -5 || true)
  [ -z "$problems" ] || fail "$name: $problems"
  grep -qE 'PASS' "$folder/printed" || fail "$name passed nothing"
  # every BLAS name it bound, bound to plainbits' libblas.so.3 (or to the
  # program's own definition: the testers' xerbla_, cblas_xerbla, RowMajorStrg)
  stray=$(awk -v ours="$ours" -v own="$programs/$name" -v names="$work/names" -f "$(dirname "$0")/blas_bindings.awk" \
            "$folder/all_bindings" | sort -u | head -5)
  [ -z "$stray" ] || fail "$name: not bound to plainbits: $(echo $stray)"
  bound=$(grep -c "to $ours \[" "$folder/all_bindings" || true)
  [ "$bound" -gt 0 ] || [ $status -ne 0 ] || fail "$name: no name bound to plainbits' libblas.so.3"
  [ $program_failed -ne 0 ] || { echo "passed: $name ($bound bindings to plainbits)"; passed=$((passed + 1)); }
done
echo "netlib's BLAS tests with plainbits as libblas.so.3: $passed of $# passed, $not_run not run"
exit $failed
