#!/bin/bash
# Runs the example deck, each of its cases alone and every deck of
# engine/assembly/tests/decks through two builds, and compares every file the
# runs write (KDE, KDF, KDL, KDM, KDP, KDT, KDV, KDU and standard output)
# byte for byte but for the run's date and time and the registration line.
#
#   bench/compare_outputs.sh PROGRAM_DIR_A PROGRAM_DIR_B
#
# Each PROGRAM_DIR holds keldrun and the server library of a build (its bin
# folder). Prints each file that differs and ends with status 1 when one
# does, 0 when all agree.
set -u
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
    status=1
  fi
done < <(cd "$work/a" && find . -type f | sort)
while IFS= read -r f; do
  [ -f "$work/a/$f" ] || { echo "only in the second: $f"; status=1; }
done < <(cd "$work/b" && find . -type f | sort)
echo "$count files compared"
exit $status
