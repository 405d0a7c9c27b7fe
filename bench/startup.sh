#!/bin/sh
# The desktop program's start to its mapped main window, warm: the program
# (and a second build of it, for a comparison) started on a copy of the
# example case RUNS times (31 by default) on a virtual display of its own,
# the two builds in turn, after three starts of each that are not counted.
# Prints the median and the quartiles of each, and the median of the paired
# differences (B - A) when two are given; each for the time to the mapped
# window and for the processor time the program used until then (which moves
# less with the machine's load).
#
#   bench/startup.sh BENCH_DIR KELD_A [KELD_B] [RUNS]
#
# BENCH_DIR holds keld_bench_startup (an optimised build with -DKELD_BENCH=ON:
# build/release/bench); KELD_A and KELD_B are bin/keld of optimised builds,
# each beside its databanks, its Windows folder (windows/, where its build
# registered the engine's server) one level up; a build copied elsewhere for
# the comparison is registered where it lies, in the copy of its folder.
set -eu
bench=$(cd "$1" && pwd)
a=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
b=""
runs=31
if [ $# -ge 3 ]; then
  case "$3" in
    *[!0-9]*) b=$(cd "$(dirname "$3")" && pwd)/$(basename "$3"); runs=${4:-31} ;;
    *) runs=$3 ;;
  esac
fi
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/bench/virtual_display.sh"
start_virtual_display
cp "$here/examples/aircooler.KDI" "$work/aircooler.KDI"
mkdir -m 700 "$work/runtime"
# Each build's own Windows folder, copied: a start writes its settings there.
for p in $a $b; do
  w="$work/windows-$(echo "$p" | cksum | cut -d' ' -f1)"
  mkdir -p "$w"
  cp -r "$(dirname "$p")/../windows/." "$w/"
  # A copied build: its registration names the folder it was built in.
  built=$(sed -n 's|^@="\(.*\)/libKELD1310.so"$|\1|p' "$w/registry.txt" | head -n 1)
  if [ -n "$built" ]; then sed -i "s|$built|$(dirname "$p")|g" "$w/registry.txt"; fi
done
start() {
  w="$work/windows-$(echo "$1" | cksum | cut -d' ' -f1)"
  DISPLAY="$display" XDG_RUNTIME_DIR="$work/runtime" KELD_WINDIR="$w" QT_QPA_PLATFORM=xcb \
    LD_LIBRARY_PATH="$(dirname "$1")" "$bench/keld_bench_startup" 1 aircooler "$1" "$work/aircooler.KDI"
}
for p in $a $b; do start "$p" >/dev/null; start "$p" >/dev/null; start "$p" >/dev/null; done
r=0
while [ $r -lt "$runs" ]; do
  ta=$(start "$a")
  if [ -n "$b" ]; then
    tb=$(start "$b")
    echo "$ta $tb" >>"$work/times.txt"
  else
    echo "$ta" >>"$work/times.txt"
  fi
  r=$((r + 1))
done
stats() {
  sort -n | awk '{ t[++n] = $1 } END {
    printf "%.1f ms (quartiles %.1f to %.1f, %d starts)", t[int((n + 1) / 2)], t[int((n + 3) / 4)], t[int((3 * n + 1) / 4)], n }'
}
# Columns: A's time and processor time, then B's.
for what in "window 1 3" "cpu 2 4"; do
  set -- $what
  printf '%-6s A  %s  %s\n' "$1" "$(cut -d' ' -f"$2" "$work/times.txt" | stats)" "$a"
  if [ -n "$b" ]; then
    printf '%-6s B  %s  %s\n' "$1" "$(cut -d' ' -f"$3" "$work/times.txt" | stats)" "$b"
    printf '%-6s B - A  %s\n' "$1" "$(awk -v x="$2" -v y="$3" '{ print $y - $x }' "$work/times.txt" | stats)"
  fi
done
