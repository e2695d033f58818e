#!/usr/bin/env bash
# The shared object as shipped: its dynamic symbols are the C API's alone,
# exactly those of the Debian package's symbols file, and no fused
# multiply-add instruction is in it, on x86-64 and on AArch64.
#
#   shared_object_test.sh NM OBJDUMP LIBRARY SYMBOLS_FILE
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 NM OBJDUMP LIBRARY SYMBOLS_FILE" >&2; exit 2; }
nm=$1 objdump=$2 library=$3 symbols=$4
failed=0
# (its version node, an absolute symbol, aside)
others=$("$nm" -D --defined-only "$library" | awk '$2 != "A" { print $NF }' | grep -v '^plainbits_' || true)
if [ -n "$others" ]; then
  echo "$library exports more than the C API:" $others >&2
  failed=1
fi
exported=$("$nm" -D --defined-only "$library" | awk '$2 == "T" { sub(/@.*/, "", $3); print $3 }' | sort)
listed=$(sed -n 's/^ \(plainbits_[a-z0-9_]*\)@.*/\1/p' "$symbols" | sort)
if [ "$exported" != "$listed" ]; then
  echo "$library's functions and $symbols differ:" >&2
  diff <(echo "$listed") <(echo "$exported") >&2 || true
  failed=1
fi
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
