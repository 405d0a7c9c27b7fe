#!/bin/sh
# The error log window showing a large errors file: writes an errors file of
# SIZE MiB (100 by default) of lines like the engine's warnings, then runs
# keld_bench_error_log on it RUNS times (5 by default), each a process of its
# own on a virtual display of its own, and prints the median time from the
# window's show to its first painted frame and the largest peak resident set
# (VmHWM) of the runs, with the peak before the window was shown.
#
#   bench/error_log.sh BENCH_DIR [SIZE_MIB] [RUNS]
#
# BENCH_DIR holds keld_bench_error_log of an optimised build with
# -DKELD_BENCH=ON (build/release/bench).
set -eu
bench=$(cd "$1" && pwd)
mib=${2:-100}
runs=${3:-5}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/virtual_display.sh"
start_virtual_display
awk -v bytes=$((mib * 1024 * 1024)) 'BEGIN {
  n = 0; total = 0
  while (total < bytes) {
    n++
    if (n % 3 == 1) line = sprintf(" ** WARNING W564  ELEMENT %7d: THE FAN OPERATING POINT LIES OUTSIDE THE FAN CURVE; THE CURVE IS EXTENDED", n)
    else if (n % 3 == 2) line = sprintf(" ** WARNING W201  ELEMENT %7d: TUBE-SIDE VELOCITY 0.41 M/S BELOW 0.5 M/S", n)
    else line = sprintf("    CASE %d STEP %d: HEAT BALANCE CLOSED AFTER %d ITERATIONS (RELATIVE ERROR 3.2E-07)", n % 17, n, n % 23)
    printf "%s\r\n", line
    total += length(line) + 2
  }
}' >"$work/c.KDE"
printf 'file         %s bytes, %s lines\n' "$(wc -c <"$work/c.KDE")" "$(wc -l <"$work/c.KDE")"
r=0
while [ $r -lt "$runs" ]; do
  XDG_RUNTIME_DIR=$work DISPLAY=$display QT_QPA_PLATFORM=xcb "$bench/keld_bench_error_log" "$work/c.KDE" >"$work/run$r.txt"
  r=$((r + 1))
done
cat "$work"/run*.txt | awk '
  $1 == "shown_ms" { t[++n] = $2 }
  $1 == "peak_before_kb" && $2 > before { before = $2 }
  $1 == "peak_after_kb" && $2 > after { after = $2 }
  END {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (t[j] < t[i]) { x = t[i]; t[i] = t[j]; t[j] = x }
    m = n % 2 ? t[(n + 1) / 2] : (t[n / 2] + t[n / 2 + 1]) / 2
    printf "shown        %.0f ms (median of %d; %.0f to %.0f)\n", m, n, t[1], t[n]
    printf "peak memory  %.0f MB (%.0f MB before the window)\n", after / 1024, before / 1024
  }'
