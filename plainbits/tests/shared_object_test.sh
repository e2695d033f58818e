#!/usr/bin/env bash
# A shared object as shipped: its dynamic symbols are exactly those of its
# Debian package's symbols file, and no fused
# multiply-add instruction is in it, on x86-64 and on AArch64.
#
#   shared_object_test.sh NM OBJDUMP LIBRARY SYMBOLS_FILE
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 NM OBJDUMP LIBRARY SYMBOLS_FILE" >&2; exit 2; }
nm=$1 objdump=$2 library=$3 symbols=$4
failed=0
# Every symbol it defines (its version node, an absolute symbol, aside)
# against the names its symbols file lists.
defined=$("$nm" -D --defined-only "$library" | awk '$2 != "A" { sub(/@.*/, "", $3); print $3 }' | sort)
listed=$(awk '/^ / { split($1, name, "@"); if (name[1] != name[2]) print name[1] }' "$symbols" | sort)  # not the node
if [ -z "$listed" ] || [ "$defined" != "$listed" ]; then
  echo "$library's symbols and $symbols differ:" >&2
  diff <(echo "$listed") <(echo "$defined") >&2 || true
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
[ "$instructions" -gt 100 ] || { echo "$objdump read only $instructions instructions of $library" >&2; failed=1; }
[ $failed -eq 0 ] && echo "$library: the symbols of $symbols only, $instructions instructions, no fused multiply-add"
exit $failed
