#!/bin/sh
# The engine's deck reader against `wc -l` on the same deck of about 100 000
# lines: the example deck's first case written again and again, then FINISH.
#
#   bench/deck_reader.sh BENCH_DIR [LINES] [PAIRS]
#
# BENCH_DIR holds keld_bench_deck_reader of an optimised build with
# -DKELD_BENCH=ON (build/release/bench). Prints
#   - the reader's time per pass and per line inside its process (the
#     benchmark's median of five repetitions);
#   - whole processes, run in turn with `wc -l` on the same deck (PAIRS pairs,
#     default 11, after one warm-up of each; CPU time, user + system, from the
#     kernel's accounting of each finished process): the median CPU time of
#     `wc -l`, of the reader's process (one pass: start, reading, echo files)
#     and of the same process that only copies the deck's lines to the echo
#     files (the floor of the reading and writing that a pass has), each with
#     the median of its ratios to `wc -l` pair by pair; and the reader's
#     process on a deck of one case, its fixed cost (start-up, the files'
#     opening);
#   - counted with callgrind (which does not move with the machine's load),
#     the instructions of one pass of the reader (RDCASE and what it calls),
#     of the whole reader process and of the whole `wc -l` process, each a
#     line.
set -eu
bench=$(cd "$1" && pwd)
lines=${2:-100000}
pairs=${3:-11}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk '/^START/ && ++n == 2 { exit } /^FINISH/ { exit } { print }' "$here/examples/aircooler.KDI" >"$work/case.KDI"
per=$(wc -l <"$work/case.KDI")
copies=$((lines / per))
[ "$copies" -ge 1 ] || copies=1
i=0
while [ $i -lt $copies ]; do cat "$work/case.KDI"; i=$((i + 1)); done >"$work/deck.KDI"
echo FINISH >>"$work/deck.KDI"
total=$(wc -l <"$work/deck.KDI")
{ cat "$work/case.KDI"; echo FINISH; } >"$work/one.KDI"

reader=$("$bench/keld_bench_deck_reader" "$work/deck.KDI" --benchmark_filter=BM_ReadDeck \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
  awk -F, '/_median"?,/ { print $4; exit }')
printf 'lines        %s\nreader       %s ms a pass in its process, %s us a line\n' \
  "$total" "$reader" "$(awk -v r="$reader" -v n="$total" 'BEGIN { printf "%.3f", r * 1000 / n }')"

# Whole processes in turn with wc -l, their CPU time from wait4's resource use.
python3 - "$pairs" "$bench/keld_bench_deck_reader" "$work/deck.KDI" "$work/one.KDI" <<'EOF'
import os, statistics, subprocess, sys

pairs, program, deck, one = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]

def cpu(command):
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(child.pid, 0)
    return usage.ru_utime + usage.ru_stime

wc = ["wc", "-l", deck]
runs = {
    "reader": [program, deck, "--benchmark_filter=BM_ReadDeck", "--benchmark_min_time=0"],
    "copy": [program, deck, "--benchmark_filter=BM_CopyDeck", "--benchmark_min_time=0"],
    "one case": [program, one, "--benchmark_filter=BM_ReadDeck", "--benchmark_min_time=0"],
}
times = {name: [] for name in runs}
ratios = {name: [] for name in runs}
wc_times = []
for name, command in runs.items():
    cpu(command)
    cpu(wc)
for _ in range(pairs):
    for name, command in runs.items():
        a = cpu(command)
        b = cpu(wc)
        times[name].append(a)
        wc_times.append(b)
        if b > 0:
            ratios[name].append(a / b)
print("wc -l        %.2f ms CPU (whole process, median of %d)" % (1000 * statistics.median(wc_times), len(wc_times)))
labels = {"reader": "reader", "copy": "copy only", "one case": "one case"}
for name in runs:
    ratio = "%.1f" % statistics.median(ratios[name]) if ratios[name] else "-"
    print("%-12s %.2f ms CPU (whole process), %s x wc -l (median of the pairs' ratios)"
          % (labels[name], 1000 * statistics.median(times[name]), ratio))
EOF

# Instruction counts: one pass of the reader, its whole process, and wc -l.
valgrind --tool=callgrind --callgrind-out-file="$work/reader.out" "$bench/keld_bench_deck_reader" \
  "$work/deck.KDI" --benchmark_filter=BM_ReadDeck --benchmark_min_time=0 >/dev/null 2>&1
reader_ir=$(callgrind_annotate --inclusive=yes "$work/reader.out" |
  awk '/keld::engine::RDCASE\(/ { gsub(",", "", $1); print $1; exit }')
process_ir=$(callgrind_annotate "$work/reader.out" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1; exit }')
valgrind --tool=callgrind --callgrind-out-file="$work/wc.out" wc -l "$work/deck.KDI" >/dev/null 2>&1
wc_ir=$(callgrind_annotate "$work/wc.out" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1; exit }')
awk -v r="$reader_ir" -v p="$process_ir" -v w="$wc_ir" -v n="$total" 'BEGIN {
  printf "reader       %.0f instructions a line (RDCASE), %.0f (whole process)\n", r / n, p / n
  printf "wc -l        %.1f instructions a line (whole process)\n", w / n }'
