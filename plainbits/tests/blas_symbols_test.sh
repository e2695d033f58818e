#!/usr/bin/env bash
# plainbits' libblas.so.3 exports exactly the dynamic symbols of the
# reference's (Debian's libblas3), name for name and kind for kind (its
# functions T, its two data B), and nothing else: no plainbits_ name (those
# are libplainbits.so.0's). The functions of a later reference release
# (LATER_NAMES, one argument) are exported beside an older reference's.
# Skipped (77) where the reference is not installed.
#
#   blas_symbols_test.sh NM BLAS_OBJECT REFERENCE_LIBBLAS "LATER_NAMES"
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 NM BLAS_OBJECT REFERENCE_LIBBLAS LATER_NAMES" >&2; exit 2; }
nm=$1 object=$2 reference=$3 later=$4
[ -e "$reference" ] || { echo "no reference BLAS at $reference: not checked"; exit 77; }
symbols() { "$nm" -D --defined-only "$1" | awk '$2 != "A" { sub(/@.*/, "", $3); print $2, $3 }' | sort -k2; }
expected=$( (symbols "$reference"; for name in $later; do echo "T $name"; done) | sort -u -k2)
got=$(symbols "$object")
if [ "$expected" != "$got" ]; then
  echo "$object's dynamic symbols are not the reference's ($reference):"
  echo "missing or of another kind: $(comm -23 <(echo "$expected") <(echo "$got") | wc -l)," \
       "extra: $(comm -13 <(echo "$expected") <(echo "$got") | wc -l)"
  diff <(echo "$expected") <(echo "$got") | head -40
  exit 1
fi
echo "$object: the $(echo "$expected" | wc -l) dynamic symbols of the reference's and its later releases, and no other"
