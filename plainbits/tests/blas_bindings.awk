# The bindings (LD_DEBUG=bindings) that did not reach plainbits' libblas.so.3:
# a BLAS name (one of the file `names`) bound to another object than `ours`,
# or any name bound to another BLAS, except the names the program `own`
# defines itself (its handlers, its copies of the CBLAS flags) and the names
# `allowed` anywhere (a program's library may bring its xerbla_, a LAPACK
# its lsame_). Prints "NAME to OBJECT" for each.
#
#   awk -v ours=PATH -v own=PATH -v names=FILE [-v allowed="NAME ..."] -f blas_bindings.awk BINDINGS...
BEGIN {
  while ((getline name < names) > 0) blas[name] = 1
  count = split(allowed, list, " ")
  for (i = 1; i <= count; ++i) free[list[i]] = 1
}
/ normal symbol `/ {
  symbol = $0; sub(/.*normal symbol `/, "", symbol); sub(/'.*/, "", symbol)
  to = $0; sub(/.* to /, "", to); sub(/ \[.*/, "", to)
  object = to; sub(/.*\//, "", object)
  if (to == own || to == ours || symbol in free) next
  if (symbol in blas || object ~ /blas/) print symbol " to " to
}
