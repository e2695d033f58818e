#!/usr/bin/env bash
# netlib's BLAS test programs (Debian's libblas-test) with plainbits' libblas.so.3
# preloaded: the Fortran programs xblat1d, xblat2d and xblat3d, and the CBLAS
# ones xdcblat1, 2 and 3 on the reference BLAS beside them. The routines the
# shim replaces must be answered by it, pass the computational tests and the
# tests of error exits (xerbla called with the right routine and argument);
# nothing may fail.
#
#   netlib_blas_test.sh SHIM [LIBPLAINBITS_FOLDER]   the folder where the shim finds libplainbits.so.0
set -euo pipefail
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: $0 SHIM [LIBPLAINBITS_FOLDER]" >&2; exit 2; }
shim=$(realpath "$1")
library_path=${2:+$(realpath "$2"):}
programs=/usr/lib/${DEB_HOST_MULTIARCH:-$(gcc -print-multiarch)}/blas
[ -x "$programs/xblat2d" ] || { echo "$0: no $programs/xblat2d: install libblas-test" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

# run NAME [INPUT]: the program under the shim, its symbol bindings logged.
run() {
  local name=$1 input=${2:-/dev/null} status=0
  LD_LIBRARY_PATH=$library_path$programs LD_PRELOAD=$shim LD_DEBUG=bindings LD_DEBUG_OUTPUT=$work/$name.bindings \
    "$programs/$name" < "$input" > "$work/$name.txt" 2>&1 || status=$?
  [ $status -eq 0 ] || fail "$name exited with $status: $(head -c 300 "$work/$name.txt")"
  cat "$work/$name".bindings.* > "$work/$name.bindings" 2>/dev/null || true
}

# The CBLAS programs are built against the reference CBLAS of the release's
# libblas-test; one its dynamic loader cannot start (status 127: a library or
# symbol the release's packages do not give it) is reported as not run.
loads() {
  local name=$1 status=0
  LD_LIBRARY_PATH=$library_path$programs "$programs/$name" < /dev/null > "$work/$name.load" 2>&1 || status=$?
  if [ $status -eq 127 ]; then
    echo "NOT RUN: $name: $(head -c 300 "$work/$name.load")"
    return 1
  fi
}
answered_by_shim() {  # NAME SYMBOL...
  local name=$1 symbol
  shift
  for symbol in "$@"; do
    grep -q "to $shim \[0\]: normal symbol \`$symbol'" "$work/$name.bindings" ||
      fail "$name: $symbol was not answered by the shim"
  done
}
passed() {  # FILE ROUTINE WHAT...
  local file=$1 routine=$2
  shift 2
  for what in "$@"; do
    grep -qE "^ *$routine +PASSED THE $what" "$file" || fail "$file: $routine did not pass the $what"
  done
}

run xblat1d
answered_by_shim xblat1d ddot_ daxpy_
grep -q "FAIL" xblat1d.txt && fail "xblat1d: $(grep -m3 FAIL xblat1d.txt)"
[ "$(grep -c -- '----- PASS -----' xblat1d.txt)" -gt 0 ] || fail "xblat1d passed nothing"

run xblat2d "$programs/dblat2.in"
answered_by_shim xblat2d dgemv_
passed dblat2.out DGEMV "TESTS OF ERROR-EXITS" "COMPUTATIONAL TESTS"
run xblat3d "$programs/dblat3.in"
answered_by_shim xblat3d dgemm_ dsyrk_
passed dblat3.out DGEMM "TESTS OF ERROR-EXITS" "COMPUTATIONAL TESTS"
passed dblat3.out DSYRK "TESTS OF ERROR-EXITS" "COMPUTATIONAL TESTS"

outputs=(dblat2.out dblat3.out)
if loads xdcblat1; then
  run xdcblat1
  answered_by_shim xdcblat1 cblas_ddot cblas_daxpy
  outputs+=(xdcblat1.txt)
fi
if loads xdcblat2; then
  run xdcblat2 "$programs/din2"
  answered_by_shim xdcblat2 cblas_dgemv
  passed xdcblat2.txt cblas_dgemv "TESTS OF ERROR-EXITS" "COLUMN-MAJOR COMPUTATIONAL TESTS" "ROW-MAJOR    COMPUTATIONAL TESTS"
  outputs+=(xdcblat2.txt)
fi
if loads xdcblat3; then
  run xdcblat3 "$programs/din3"
  answered_by_shim xdcblat3 cblas_dgemm cblas_dsyrk
  for routine in cblas_dgemm cblas_dsyrk; do
    passed xdcblat3.txt $routine "TESTS OF ERROR-EXITS" "COLUMN-MAJOR COMPUTATIONAL TESTS" "ROW-MAJOR    COMPUTATIONAL TESTS"
  done
  outputs+=(xdcblat3.txt)
fi
# A failure of a routine the shim answers fails the test; one of the
# system's BLAS (the other routines these programs test) is only named.
ours='D(DOT|AXPY|GEMV|GEMM|SYRK)\b|cblas_d(dot|axpy|gemv|gemm|syrk)\b'
for output in "${outputs[@]}"; do
  while IFS= read -r line; do
    if echo "$line" | grep -qiE "$ours"; then fail "$output: $line"; else echo "the system's BLAS, not the shim: $output: $line"; fi
  done < <(grep -iE "FAIL|SUSPECT|NOT DETECTED" "$output" || true)
done
[ $failed -eq 0 ] && echo "netlib's BLAS tests: the shim answered them and passed, error exits included (${outputs[*]})"
exit $failed
