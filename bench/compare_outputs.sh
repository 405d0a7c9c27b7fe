#!/bin/bash
# Runs the example deck, each of its cases alone and every deck of
# engine/assembly/tests/decks through two builds, and compares every file the
# runs write (KDE, KDF, KDL, KDM, KDP, KDT, KDV, KDU and standard output)
# byte for byte but for the run's date and time and the registration line.
#
#   bench/compare_outputs.sh [--numbers TOLERANCE] PROGRAM_DIR_A PROGRAM_DIR_B
#
# Each PROGRAM_DIR holds keldrun and the server library of a build (its bin
# folder). Prints each file that differs and ends with status 1 when one
# does, 0 when all agree.
#
# With --numbers, a file that differs is compared again number by number:
# its lines must agree but for the numbers in them, and each pair of numbers
# must lie within the relative TOLERANCE (1e-5, say) of each other. Each
# such file is listed with its count of differing numbers, the largest
# relative difference and the largest difference in units of the last
# printed digit (of two numbers printed with the same digits after the point
# and the same exponent), and the worst pair with its line; the run ends
# with the worst of all files, and with status 1 when a line differs in its
# text or a pair lies beyond the tolerance.
set -u
tolerance=
if [ "${1:-}" = --numbers ]; then
  tolerance=$2
  shift 2
fi
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The first and the second case of the example alone.
example=$here/examples/aircooler.KDI
awk '/^START/ && ++n == 2 { exit } { print } END { print "FINISH" }' "$example" >"$work/first.KDI"
awk '/^START/ { ++n } n != 1 { print }' "$example" >"$work/second.KDI"

run_all() { # PROGRAM_DIR OUT: every deck in its own folder, with its companion files
  local program out deck name
  program=$(cd "$1" && pwd)
  out=$2
  mkdir -p "$out"
  # A registry of its own, so that the two builds never load each other's library.
  export KELD_WINDIR="$work/registry-$(basename "$out")"
  for deck in "$example" "$here"/engine/assembly/tests/decks/*.KDI "$work/first.KDI" \
    "$work/second.KDI"; do
    name=$(basename "$deck" .KDI)
    mkdir -p "$out/$name"
    for f in "$(dirname "$deck")/$name".KD?; do cp "$f" "$out/$name/"; done
    (cd "$out/$name" && "$program/keldrun" "$name.KDI" >stdout.txt 2>&1
      echo "exit $?" >>stdout.txt)
  done
}

# The lines that name the run's date and time, and the registration of the
# server, which differ between any two runs.
masked() {
  sed -E 's/[0-9]{2}-[A-Z]{3}-[0-9]{4}( AT)? +[0-9]{4}/DATE/g;
          s/[0-9]{2}:[0-9]{2}:[0-9]{2}/TIME/g; s/TIME: *[0-9]{4} ?HRS/TIME/g;
          s/^keldrun: registered .*/REGISTERED/' "$1"
}

# Number-by-number comparison of two masked files (see --numbers): prints
# one line for the file, and ends with status 1 when they differ beyond the
# tolerance or in their text.
compare_numbers() { # TOLERANCE NAME FILE_A FILE_B SUMMARY
  python3 - "$@" <<'EOF_PY'
import re
import sys
from decimal import Decimal

tolerance = float(sys.argv[1])
name = sys.argv[2]
number = re.compile(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[EeDd][-+]?\d+)?")

def read(path):
    with open(path, encoding="latin-1") as f:
        return f.read().splitlines()

def units(a, b):
    """Difference of a and b in units of the last printed digit, or None
    when the two are not printed alike."""
    def parts(t):
        m = re.fullmatch(r"([-+]?)(\d*)\.?(\d*)(?:[EeDd]([-+]?\d+))?", t)
        if not m:
            return None
        return len(m.group(3)), int(m.group(4) or 0), "." in t
    pa, pb = parts(a), parts(b)
    if pa is None or pa != pb:
        return None
    decimals, exponent, _ = pa
    mantissa = lambda t: Decimal(re.split(r"[EeDd]", t)[0] or "0")
    return int(abs(mantissa(a) - mantissa(b)).scaleb(decimals))

a_lines, b_lines = read(sys.argv[3]), read(sys.argv[4])
text_differs = len(a_lines) != len(b_lines)
differing = 0
worst_rel, worst_units, worst = 0.0, 0, ""
for la, lb in zip(a_lines, b_lines):
    if la == lb:
        continue
    if number.sub("#", la) != number.sub("#", lb):
        text_differs = True
        continue
    for ta, tb in zip(number.findall(la), number.findall(lb)):
        if ta == tb:
            continue
        differing += 1
        va = float(ta.replace("D", "E").replace("d", "e"))
        vb = float(tb.replace("D", "E").replace("d", "e"))
        scale = max(abs(va), abs(vb))
        rel = abs(va - vb) / scale if scale > 0 else 0.0
        u = units(ta, tb)
        if rel > worst_rel or not worst:
            worst_rel, worst = rel, f"{ta} / {tb} in: {la.strip()}"
        if u is not None:
            worst_units = max(worst_units, u)
beyond = worst_rel > tolerance
state = "text differs" if text_differs else ("beyond tolerance" if beyond else "within tolerance")
print(f"numbers: {name}: {state}: {differing} numbers differ, largest relative "
      f"{worst_rel:.3g}, largest {worst_units} in the last digit; worst {worst}")
with open(sys.argv[5], "a") as summary:
    summary.write(f"{worst_rel:.6g} {worst_units} {name}\n")
sys.exit(1 if text_differs or beyond else 0)
EOF_PY
}

run_all "$1" "$work/a"
run_all "$2" "$work/b"
status=0
count=0
while IFS= read -r f; do
  count=$((count + 1))
  if [ ! -f "$work/b/$f" ]; then
    echo "only in the first: $f"
    status=1
  elif ! cmp -s "$work/a/$f" "$work/b/$f" &&
    ! cmp -s <(masked "$work/a/$f") <(masked "$work/b/$f"); then
    echo "differs: $f"
    if [ -n "$tolerance" ]; then
      masked "$work/a/$f" >"$work/masked-a"
      masked "$work/b/$f" >"$work/masked-b"
      compare_numbers "$tolerance" "$f" "$work/masked-a" "$work/masked-b" "$work/numbers" ||
        status=1
    else
      status=1
    fi
  fi
done < <(cd "$work/a" && find . -type f | sort)
while IFS= read -r f; do
  [ -f "$work/a/$f" ] || { echo "only in the second: $f"; status=1; }
done < <(cd "$work/b" && find . -type f | sort)
echo "$count files compared"
if [ -n "$tolerance" ] && [ -s "$work/numbers" ]; then
  sort -g -r "$work/numbers" | awk 'NR == 1 { r = $1; f = $3 } { if ($2 > u) u = $2 }
    END { printf "worst: relative %s (%s), %d in the last digit\n", r, f, u }'
fi
exit $status
