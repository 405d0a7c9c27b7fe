#!/bin/sh
# The engine's deck reader against `wc -l` on the same deck of about 100 000
# lines: the example deck's first case written again and again, then FINISH.
#
#   bench/deck_reader.sh BENCH_DIR [LINES]
#
# BENCH_DIR holds keld_bench_deck_reader of an optimised build with
# -DKELD_BENCH=ON (build/rel/bench). Prints the reader's time per pass and per
# line (the benchmark's median of five repetitions), the median CPU time of
# five runs of `wc -l` (user + system, from /usr/bin/time) and their ratio;
# then, counted with callgrind (which does not move with the machine's load),
# the instructions of one pass of the reader (RDCASE and what it calls) and
# of the whole `wc -l` process, each a line.
set -eu
bench=$(cd "$1" && pwd)
lines=${2:-100000}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk '/^START/ && ++n == 2 { exit } /^FINISH/ { exit } { print }' "$here/examples/aircooler.KDI" >"$work/case.KDI"
per=$(wc -l <"$work/case.KDI")
copies=$((lines / per))
: >"$work/deck.KDI"
i=0
while [ $i -lt $copies ]; do cat "$work/case.KDI"; i=$((i + 1)); done >"$work/deck.KDI"
echo FINISH >>"$work/deck.KDI"
total=$(wc -l <"$work/deck.KDI")

reader=$("$bench/keld_bench_deck_reader" "$work/deck.KDI" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
  awk -F, '/_median"?,/ { print $4; exit }')
# wc -l: five runs over twenty copies of the deck (one copy takes less than
# the clock of /usr/bin/time), the median of their CPU seconds over twenty.
for r in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20; do cat "$work/deck.KDI"; done >"$work/twenty.KDI"
wc_cpu=$(for r in 1 2 3 4 5; do
  /usr/bin/time -f '%U %S' wc -l "$work/twenty.KDI" 2>&1 >/dev/null | awk '{ print ($1 + $2) / 20 }'
done | sort -n | sed -n 3p)
printf 'lines        %s\nreader       %s ms a pass (CPU), %s us a line\nwc -l        %s s (CPU)\n' \
  "$total" "$reader" "$(awk -v r="$reader" -v n="$total" 'BEGIN { printf "%.3f", r * 1000 / n }')" \
  "$wc_cpu"
awk -v r="$reader" -v w="$wc_cpu" 'BEGIN { if (w > 0) printf "ratio        %.1f\n", r / 1000 / w; else print "ratio        - (wc -l below the clock of /usr/bin/time)" }'

# Instruction counts: one pass of the reader, and wc -l.
valgrind --tool=callgrind --callgrind-out-file="$work/reader.out" "$bench/keld_bench_deck_reader" \
  "$work/deck.KDI" --benchmark_min_time=0 >/dev/null 2>&1
reader_ir=$(callgrind_annotate --inclusive=yes "$work/reader.out" |
  awk '/keld::engine::RDCASE\(/ { gsub(",", "", $1); print $1; exit }')
valgrind --tool=callgrind --callgrind-out-file="$work/wc.out" wc -l "$work/deck.KDI" >/dev/null 2>&1
wc_ir=$(callgrind_annotate "$work/wc.out" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1; exit }')
awk -v r="$reader_ir" -v w="$wc_ir" -v n="$total" 'BEGIN {
  printf "reader       %.0f instructions a line\nwc -l        %.1f instructions a line (whole process)\n", r / n, w / n }'
