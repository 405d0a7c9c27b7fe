#!/bin/sh
# Instruction counts of the engine on the example deck, with callgrind
# (valgrind --tool=callgrind). Counts do not move with the machine's load,
# times do: compare builds by these figures, and by the benchmarks' medians.
#
#   bench/count_instructions.sh PROGRAM_DIR [DECK]
#
# PROGRAM_DIR holds keldrun and the server library of an optimised build
# (build/rel/bin of `cmake -DCMAKE_BUILD_TYPE=Release`); DECK defaults to the
# example deck. Printed, each as the instructions callgrind counted:
#   rating        the main calculations of the deck's first case (one rating),
#                 and its instructions an element (the calls of the element
#                 routine QACALC)
#   rating-2      the same of the deck's second case, when it has one
#   output        the output phase of the first case
#   process       the whole keldrun process of the deck
#   input-only    the whole process of the first case run as a check (CHEC):
#                 start-up and the input phase alone
#   true          the process /bin/true, the floor of any process
# The runs write into a scratch folder; the server is registered in a
# registry of that folder, so that two builds measured one after the other
# never load each other's library. bench/compare_outputs.sh checks that two
# builds write the same files.
set -eu
program_dir=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
deck=${2:-$here/examples/aircooler.KDI}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export KELD_WINDIR="$work/registry"

# The first case of the deck alone (up to the second START line), and the
# same case stopped by its input checks.
awk '/^START/ && ++n == 2 { exit } { print } END { print "FINISH" }' "$deck" >"$work/first.KDI"
# The second case alone, behind the lines that come before the first case.
awk '/^START/ { ++n } n != 1 { print }' "$deck" >"$work/second.KDI"
awk '/^202/ && !done { $0 = substr($0, 1, 14) sprintf("%10s", "-" ($3 + 0) ".") substr($0, 25); done = 1 }
  { print }' "$work/first.KDI" >"$work/check.KDI"
cp "$deck" "$work/deck.KDI"

total() { # callgrind's count of every instruction of one run of the command
  out=$1
  shift
  valgrind --tool=callgrind --callgrind-out-file="$out" "$@" >/dev/null 2>&1 || true
  callgrind_annotate "$out" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1; exit }'
}
elements() { # the calls of the element routine QACALC in a callgrind file
  callgrind_annotate --tree=caller "$1" |
    awk '/\* .*keld::engine::QACALC\(/ { print n + 0; exit }
         /^ *[0-9,]+ .*< / { c = $0; sub(/.*\(/, "", c); sub(/x\).*/, "", c); gsub(",", "", c); n += c }
         /^$/ { n = 0 }'
}
per() { # $1 / $2, or - when either is not a number
  awk -v a="$1" -v b="$2" 'BEGIN { if (a + 0 > 0 && b + 0 > 0) printf "%.0f", a / b; else print "-" }'
}
inclusive() { # the instructions of a function and its callees in a callgrind file
  callgrind_annotate --inclusive=yes "$1" |
    awk -v name="$2" 'index($0, name) { gsub(",", "", $1); print $1; exit }'
}

# One warm-up run registers the server.
"$program_dir/keldrun" "$work/first.KDI" >/dev/null 2>&1 || true

total "$work/first.out" "$program_dir/keldrun" "$work/first.KDI" >/dev/null
rating=$(inclusive "$work/first.out" 'keld::engine::MAINSW(int&)')
output=$(inclusive "$work/first.out" 'keld::engine::WOUTPT(int&, int&,')
elements1=$(elements "$work/first.out")
rating2=-
elements2=-
if grep -q '^START' "$work/second.KDI"; then
  total "$work/second.out" "$program_dir/keldrun" "$work/second.KDI" >/dev/null
  rating2=$(inclusive "$work/second.out" 'keld::engine::MAINSW(int&)')
  elements2=$(elements "$work/second.out")
fi
process=$(total "$work/process.out" "$program_dir/keldrun" "$work/deck.KDI")
check=$(total "$work/check.out" "$program_dir/keldrun" "$work/check.KDI")
floor=$(total "$work/true.out" /bin/true)
printf 'rating      %s (%s elements, %s an element)\nrating-2    %s (%s elements, %s an element)\n' \
  "$rating" "$elements1" "$(per "$rating" "$elements1")" \
  "$rating2" "$elements2" "$(per "$rating2" "$elements2")"
printf 'output      %s\nprocess     %s\ninput-only  %s\ntrue        %s\n' \
  "$output" "$process" "$check" "$floor"
