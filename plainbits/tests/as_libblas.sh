#!/usr/bin/env bash
# Runs a program with plainbits as the only libblas.so.3: a folder of its own
# holding libblas.so.3 (a link to the object built) first in
# LD_LIBRARY_PATH, then libplainbits.so.0's and any FOLDER given (the
# reference LAPACK's), no preload. Its status is the program's, or 1 where a
# BLAS name it bound reached another object than plainbits' (LD_DEBUG=bindings).
#
#   as_libblas.sh BLAS_OBJECT LIBPLAINBITS_FOLDER [FOLDER ...] -- PROGRAM [ARGUMENT ...]
set -euo pipefail
usage() { echo "usage: $0 BLAS_OBJECT LIBPLAINBITS_FOLDER [FOLDER ...] -- PROGRAM [ARGUMENT ...]" >&2; exit 2; }
[ $# -ge 4 ] || usage
object=$(realpath "$1")
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/lib"
ln -s "$object" "$work/lib/libblas.so.3"
library_path=$work/lib
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  library_path+=:$(realpath "$1")
  shift
done
[ $# -ge 2 ] || usage
shift
program=$(realpath "$1")
shift
unset LD_PRELOAD
status=0
LD_LIBRARY_PATH=$library_path LD_DEBUG=bindings LD_DEBUG_OUTPUT=$work/bindings "$program" "$@" || status=$?
nm -D --defined-only "$object" | awk '{ sub(/@.*/, "", $3); print $3 }' > "$work/names"
stray=$(cat "$work"/bindings.* |
        awk -v ours="$work/lib/libblas.so.3" -v own="$program" -v names="$work/names" \
            -v allowed="xerbla_ cblas_xerbla xerbla_array_ lsame_" -f "$(dirname "$0")/blas_bindings.awk" | sort -u | head -5)
if [ -n "$stray" ]; then
  echo "FAIL: not bound to plainbits' libblas.so.3: $(echo $stray)"
  [ $status -ne 0 ] || status=1
fi
exit $status
