#!/usr/bin/env bash
# The reference LAPACK's own test programs (Debian's liblapack-test) over
# plainbits: a folder of its own holding libblas.so.3 (a link to plainbits'
# object) and liblapack.so.3 (a link to the reference LAPACK, liblapack3),
# first in LD_LIBRARY_PATH, no preload; every BLAS call LAPACK makes gets
# plainbits' bits. Each run is a program and its input file: the
# linear-equation tests xlintst{s,d,c,z} (with the mixed-precision and RFP
# ones), the eigenvalue and SVD tests xeigtst{s,d,c,z} on each input Debian
# ships for them. A run fails where the program exits otherwise than with 0
# or ends before its "End of tests", prints a test ratio over its threshold
# ("N out of M tests failed"), a failed test of error exits, an illegal
# value, an INFO returned in error, or a balancing test's failure, runs no
# test, or where a BLAS name it calls binds to another object than
# plainbits' libblas.so.3 (LD_DEBUG=bindings). Exits 77 (skipped) where
# liblapack-test or liblapack3 is not installed.
#
#   lapack_test_programs.sh BLAS_OBJECT LIBPLAINBITS_FOLDER [PROGRAM:INPUT ...]   (default: all runs)
#
# INPUT is a file of /usr/lib/<triplet>/lapack without its ".in":
# xeigtstd:svd runs xeigtstd < svd.in.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 BLAS_OBJECT LIBPLAINBITS_FOLDER [PROGRAM:INPUT ...]" >&2; exit 2; }
object=$(realpath "$1")
plainbits_folder=$(realpath "$2")
shift 2
triplet=${DEB_HOST_MULTIARCH:-$(gcc -print-multiarch)}
programs=/usr/lib/$triplet/lapack
lapack=$programs/liblapack.so.3
[ -e "$lapack" ] || { echo "SKIPPED: no $lapack: install liblapack3"; exit 77; }
[ -x "$programs/xlintstd" ] || { echo "SKIPPED: no $programs/xlintstd: install liblapack-test"; exit 77; }
unset LD_PRELOAD
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/lib"
ln -s "$object" "$work/lib/libblas.so.3"
ln -s "$(realpath "$lapack")" "$work/lib/liblapack.so.3"
ours=$work/lib/libblas.so.3

# The BLAS names: the reference's, where it is installed, and plainbits' own.
{
  [ -e "/usr/lib/$triplet/blas/libblas.so.3" ] &&
    nm -D --defined-only "/usr/lib/$triplet/blas/libblas.so.3" | awk '{ print $3 }'
  nm -D --defined-only "$object" | awk '{ print $3 }'
} | sed 's/@.*//' | sort -u > "$work/names"

if [ $# -eq 0 ]; then
  set --
  for p in s d c z; do set -- "$@" xlintst$p:${p}test xlintstrf$p:${p}test_rfp; done
  set -- "$@" xlintstds:dstest xlintstzc:zctest
  for p in s d c z; do
    for input in nep sep se2 svd ${p}ec ${p}ed ${p}gg ${p}gd ${p}sb ${p}sg ${p}bb glm gqr gsv csd lse \
                 ${p}bal ${p}bak ${p}gbal ${p}gbak; do
      set -- "$@" xeigtst$p:$input
    done
  done
fi

# Failures over plainbits that the same run over the reference BLAS (and over
# OpenBLAS's) does not have: RUN|SECTIONS|MATRIX TYPES|ROUTINES|WHY. Such a
# run fails where anything else fails, or where these sections fail with
# other matrix types or other routines' INFO; where they pass, it says so.
known_findings='
xeigtsts:nep|SHS|20||LAPACK 3.12'"'"'s single-precision SCHKHS, one 16 by 16 of type 20 (seed 1507 2152 3082 3573): test 11 at 25.9 against a threshold of 20; it passes with the reference'"'"'s sgemm, strmm or sgemv alone in place of plainbits'"'"' (a case on its threshold, not a lost range); 3.11 passes
'

# what_failed OUTPUT: the failing sections, matrix types and routines a
# tester printed ("SECTIONS|TYPES|ROUTINES", each sorted), or "other" where
# it printed a failure of another kind.
what_failed() {
  { grep -E 'out of|[Ff]ail|FAIL|[Ii]llegal|ILLEGAL| INFO|[Ii]nvalid|\*\*\*|[Ww]rong|not called|type +[0-9]|JTYPE=' "$1" || true; } |
    { grep -v 'example number where' || true; } |
    awk '/out of .* tests failed/ { s = $0; sub(/:.*/, "", s); sub(/ drivers/, "", s); gsub(/ /, "", s); sections[s] = 1; next }
         / returned INFO/ { r = $0; sub(/ returned INFO.*/, "", r); sub(/.* /, "", r); routines[r] = 1; next }
         /Error code from/ { r = $0; sub(/.*Error code from /, "", r); sub(/ .*/, "", r); routines[r] = 1; next }
         /type +[0-9]|JTYPE=/ { line = $0
                                while (match(line, /(type +|JTYPE= *)[0-9]+/)) {
                                  t = substr(line, RSTART, RLENGTH); sub(/.*[ =]/, "", t); types[t] = 1
                                  line = substr(line, RSTART + RLENGTH) }
                                next }
         { other = 1 }
         function joined(set,   k, n, list, i, j, x, out) {
           n = 0; for (k in set) list[++n] = k
           for (i = 2; i <= n; ++i) { x = list[i]; for (j = i - 1; j >= 1 && list[j] > x; --j) list[j + 1] = list[j]; list[j + 1] = x }
           out = ""; for (i = 1; i <= n; ++i) out = out (i > 1 ? " " : "") list[i]; return out }
         END { if (other) print "other"; else print joined(sections) "|" joined(types) "|" joined(routines) }'
}

# sorted WORDS: the words in order, one space apart
sorted() { for word in $1; do echo "$word"; done | sort; }

failed=0 passed=0 known=0
fail() { echo "FAIL: $*"; failed=1; run_failed=1; }

for run in "$@"; do
  program=${run%%:*} input=$programs/${run#*:}.in
  [ -x "$programs/$program" ] && [ -e "$input" ] || { fail "$run: no $programs/$program or no $input"; continue; }
  folder=$work/${run/:/_}
  mkdir "$folder"
  status=0 run_failed=0 known_failure=
  start=$(date +%s.%N)
  (cd "$folder" && LD_LIBRARY_PATH=$work/lib:$plainbits_folder LD_DEBUG=bindings LD_DEBUG_OUTPUT=$folder/bindings \
     timeout 600 "$programs/$program" < "$input" > "$folder/output" 2>&1) || status=$?
  seconds=$(awk -v start="$start" -v end="$(date +%s.%N)" 'BEGIN { printf "%.1f", end - start }')
  [ $status -eq 0 ] || fail "$run exited with status $status: $(grep -v '^ *$' "$folder/output" | tail -3 | tr '\n' ' ')"
  grep -q 'End of tests' "$folder/output" || fail "$run ended before its End of tests"
  case $run in
    *bal | *bak)
      # The balancing testers print their largest error and their count of
      # failures, and judge neither: what they print must be what they print
      # over the reference BLAS (time aside; xeigtsts' sbal prints an error
      # of Infinity there too), and count no failure.
      if [ -e "/usr/lib/$triplet/blas/libblas.so.3" ]; then
        mkdir "$folder/reference"
        ln -s "$(realpath "/usr/lib/$triplet/blas/libblas.so.3")" "$folder/reference/libblas.so.3"
        ln -s "$(realpath "$lapack")" "$folder/reference/liblapack.so.3"
        (cd "$folder" && LD_LIBRARY_PATH=$folder/reference timeout 600 "$programs/$program" < "$input" \
           > "$folder/reference_output" 2>&1) || fail "$run exited with an error over the reference BLAS"
        differing=$(diff <(grep -v 'time used' "$folder/reference_output") <(grep -v 'time used' "$folder/output") |
                    grep '^>' | head -3 || true)
        [ -z "$differing" ] || fail "$run: not what it prints over the reference BLAS: $differing"
      fi
      awk -F= '/number of examples where info is not 0/ { if ($2 + 0 != 0) bad = 1; seen = 1 }
               END { exit !(seen && !bad) }' "$folder/output" ||
        fail "$run: $(grep -E 'info is not 0' "$folder/output" | tr -s ' ' | tr '\n' ' ')" ;;
    *)
      grep -qE 'tests run|tests done' "$folder/output" || fail "$run ran no test"
      got=$(what_failed "$folder/output")
      finding=$(echo "$known_findings" | grep "^$run|" || true)
      if [ "$got" = "||" ]; then
        [ -z "$finding" ] || echo "NOTE: $run passes, its known failure over plainbits too: ${finding##*|}"
      else
        IFS='|' read -r _ sections types routines why <<< "$finding"
        IFS='|' read -r got_sections got_types got_routines <<< "$got"
        # the known sections, or some of them, and nothing else
        if [ -n "$finding" ] && [ "$got" != other ] &&
           [ -z "$(comm -23 <(sorted "$got_sections") <(sorted "$sections"))" ] &&
           [ -z "$(comm -23 <(sorted "$got_types") <(sorted "$types"))" ] &&
           [ -z "$(comm -23 <(sorted "$got_routines") <(sorted "$routines"))" ]; then
          known_failure="sections $got_sections, matrix types $got_types${got_routines:+, INFO from $got_routines}: $why"
        else
          fail "$run: $(grep -E 'out of|[Ff]ail|FAIL|[Ii]llegal|ILLEGAL| INFO|[Ii]nvalid|\*\*\*|[Ww]rong|not called' \
                          "$folder/output" | grep -v 'example number where' | head -5 || true)"
        fi
      fi ;;
  esac
  cat "$folder"/bindings.* > "$folder/all_bindings" 2>/dev/null || true
  # every BLAS name it bound, bound to plainbits' libblas.so.3 (the tester's
  # own xerbla_ aside, and LAPACK's lsame_, xerbla_ and xerbla_array_)
  stray=$(awk -v ours="$ours" -v own="$programs/$program" -v names="$work/names" \
              -v allowed="xerbla_ xerbla_array_ lsame_" -f "$(dirname "$0")/blas_bindings.awk" \
              "$folder/all_bindings" | sort -u | head -5 || true)
  [ -z "$stray" ] || fail "$run: not bound to plainbits: $(echo $stray)"
  lapack_names=$(grep "binding file $work/lib/liblapack.so.3 .* to $ours \[" "$folder/all_bindings" |
                 sed 's/.*normal symbol `//; s/'"'"'.*//' | sort -u | wc -l || true)
  [ "$lapack_names" -gt 0 ] || fail "$run: no BLAS name of LAPACK's bound to plainbits' libblas.so.3"
  ran=$(awk '{ while (match($0, /\( *[0-9]+ tests run\)/)) { t = substr($0, RSTART + 1, RLENGTH); n += t + 0
                                                               $0 = substr($0, RSTART + RLENGTH) } }
             END { print n + 0 }' "$folder/output")
  [ $run_failed -eq 0 ] || continue
  summary=$(printf '%s (%s tests, %s s; %d BLAS names of LAPACK bound to plainbits)' \
              "$run" "$ran" "$seconds" "$lapack_names")
  if [ -n "$known_failure" ]; then
    echo "KNOWN FAILURE over plainbits, not over the reference BLAS: $summary: $known_failure"
    known=$((known + 1))
  else
    echo "passed: $summary"
    passed=$((passed + 1))
  fi
done
echo "The reference LAPACK's test programs over plainbits as libblas.so.3: $passed of $# passed, $known known failures"
exit $failed
