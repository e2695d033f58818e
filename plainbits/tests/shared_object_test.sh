#!/usr/bin/env bash
# The shared object as shipped: its dynamic symbols are the C API's alone,
# and no fused multiply-add instruction is in it, on x86-64 and on AArch64.
#
#   shared_object_test.sh NM OBJDUMP LIBRARY
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 NM OBJDUMP LIBRARY" >&2; exit 2; }
nm=$1 objdump=$2 library=$3
failed=0
# (its version node, an absolute symbol, aside)
others=$("$nm" -D --defined-only "$library" | awk '$2 != "A" { print $NF }' | grep -v '^plainbits_' || true)
if [ -n "$others" ]; then
  echo "$library exports more than the C API:" $others >&2
  failed=1
fi
api=$("$nm" -D --defined-only "$library" | grep -c ' T plainbits_' || true)
[ "$api" -ge 8 ] || { echo "$library exports only $api functions of the C API" >&2; failed=1; }
# vfmadd/vfmsub/vfnmadd/vfnmsub (FMA3, AVX-512), vfmaddpd (FMA4); fmla,
# fmls, fmadd, fmsub, fnmadd, fnmsub (AArch64).
fused=$("$objdump" -d --no-show-raw-insn "$library" |
        grep -E -i $'\t(v?f(n)?m(add|sub)[0-9a-z]*|fml[as][a-z0-9.]*)\\b' || true)
if [ -n "$fused" ]; then
  echo "$library holds fused multiply-adds:" >&2
  echo "$fused" | head -5 >&2
  failed=1
fi
instructions=$("$objdump" -d --no-show-raw-insn "$library" | grep -c $'^ *[0-9a-f]*:\t' || true)
[ "$instructions" -gt 1000 ] || { echo "$objdump read only $instructions instructions of $library" >&2; failed=1; }
[ $failed -eq 0 ] && echo "$library: the C API's symbols only, $instructions instructions, no fused multiply-add"
exit $failed
