#!/usr/bin/env bash
# bench-lab's bash completion, driven as bash drives it: the line and the
# cursor, the words split at COMP_WORDBREAKS, the function called, its
# replies read. Each case runs in a clean shell without bash-completion, with
# it loaded (where it is installed), and with "=" not breaking words.
#
#   completion_test.sh COMPLETION BENCH_LAB
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 COMPLETION BENCH_LAB" >&2; exit 2; }
completion=$(realpath "$1") bench_lab=$(realpath "$2")
loader=/usr/share/bash-completion/bash_completion
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
touch "$folder/results.json" "$folder/results-old.json" "$folder/other.json" "$folder/readme.txt"
mkdir "$folder/runs" "$folder/runs.json.d"
paths=$("$bench_lab" --help | sed -n 's/.*built in: //p' | tr -d ',' | xargs)

# line typed | what the completion must offer, " "-separated, as bash shows it
cases=(
  "bench-lab --json=res|results-old.json results.json"
  "bench-lab --quick --explain=oth|other.json"
  "bench-lab --explain=r|results-old.json results.json runs runs.json.d"
  "bench-lab --json=r|readme.txt results-old.json results.json runs runs.json.d"
  "bench-lab --benchmark_out=results.|results.json"
  "bench-lab --schedule_path=|$paths"
  "bench-lab --benchmark_list_tests=f|false"
  "bench-lab --schedule_p|--schedule_path="
  "bench-lab --qu|--quick"
)

replies() {  # MODE LINE: the replies, sorted, one line
  bash --norc --noprofile -c '
    mode=$1 line=$2 completion=$3 bench_lab=$4
    if [ "$mode" = loaded ]; then source /usr/share/bash-completion/bash_completion; fi
    if [ "$mode" = unbroken ]; then COMP_WORDBREAKS=${COMP_WORDBREAKS//=/}; fi
    source "$completion"
    COMP_LINE=$line COMP_POINT=${#line}
    # the words as bash splits them: at blanks, and at each "=" where it breaks words
    spaced=$line
    if [[ $COMP_WORDBREAKS == *=* ]]; then spaced=${line//=/ = }; fi
    read -r -a COMP_WORDS <<< "$spaced"
    [[ $spaced == *" " ]] && COMP_WORDS+=("")
    COMP_WORDS[0]=$bench_lab
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _bench_lab
    printf "%s\n" "${COMPREPLY[@]}" | sort | xargs' _ "$1" "$2" "$completion" "$bench_lab"
}

modes=(plain unbroken)
if [ -f "$loader" ]; then modes+=(loaded); else echo "bash-completion is not installed: its case is left out"; fi
failed=0
for mode in "${modes[@]}"; do
  for entry in "${cases[@]}"; do
    line=${entry%%|*} expected=${entry#*|}
    if [ "$mode" = unbroken ] && [[ $line == *=* ]]; then
      # without "=" breaking words, bash replaces the whole flag: the replies carry it
      flag=${line##* }
      flag=${flag%%=*}=
      expected=$(for word in $expected; do printf '%s ' "$flag$word"; done | xargs)
    fi
    expected=$(printf '%s\n' $expected | sort | xargs)
    got=$(cd "$folder" && replies "$mode" "$line")
    if [ "$got" != "$expected" ]; then
      echo "$mode: '$line' completes to '$got', not '$expected'" >&2
      failed=1
    fi
  done
done
[ "$failed" -eq 0 ] || exit 1
echo "completion: ${#cases[@]} lines, each in: ${modes[*]}"
