#!/usr/bin/env bash
# Writes gsf_written.cfb, a compound file made by an independent writer (the
# `gsf` tool of libgsf-bin), which the storage tests read:
#   SCRATCH/NORVIN  a two-line deck (33 bytes, in the mini stream)
#   RESULTS         5000 bytes (i*7+3) mod 251 (in ordinary sectors)
#   EMPTY           no bytes
# Run it from this folder and review the diff of the binary file's listing
# (`gsf list gsf_written.cfb`) before committing a new one.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/SCRATCH"
printf 'START KELD 6.32 FIX S 0\r\nFINISH\r\n' > "$work/SCRATCH/NORVIN"
python3 -c "import sys; sys.stdout.buffer.write(bytes((i * 7 + 3) % 251 for i in range(5000)))" \
  > "$work/RESULTS"
: > "$work/EMPTY"
touch -d '2024-01-01 00:00:00' "$work/SCRATCH/NORVIN" "$work/RESULTS" "$work/EMPTY"
(cd "$work" && gsf createole "$here/gsf_written.cfb" SCRATCH RESULTS EMPTY)
gsf list "$here/gsf_written.cfb"
