#!/usr/bin/env python3
"""Mutation sweep of the engine through keldrun (a manual check, not run in CI).

Every example deck and the engine's test decks are changed one way at a time
and each changed deck is run through keldrun, as a user runs it, in a folder
of its own. The changes: every data line removed; every numeric field blank,
0, -1, 1E30, 1E-30, 2147483648 and a word; every data line swapped with the
next. Each run is classed by how it ended:

  clean     exit 0, the monitor's last status "KD9 -- KELD successfully completed"
  fatal     exit 1 with a numbered fatal error in the errors-and-warnings file
            (or, for a file that cannot be opened, the monitor's fatal line)
  unnamed   exit 1 without a numbered message
  fault     any other end: a signal, a sanitizer report, a trapped
            floating-point fault, exit 2, a missing closing status
  hang      not ended within the time limit

The counts are printed at the end, and the decks of every unnamed, fault and
hang run are kept in the output folder (with keldrun's output) to be run again.

usage: tools/mutation_sweep.py --keldrun build/release/bin/keldrun [-j 3]
           [--limit N] [--timeout S] [--keep DIR] [--decks FILE...]
"""

import argparse
import concurrent.futures
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

SOURCE = Path(__file__).resolve().parent.parent

# The example decks and every test deck of the engine and of the input file
# libraries (the fuzz seeds of the engine's input phase among them).
DEFAULT_DECKS = sorted(
    str(p.relative_to(SOURCE))
    for pattern in ("examples/*.KDI", "engine/*/tests/decks/*.KDI", "engine/*/tests/data/*.KDI",
                    "engine/*/fuzz/seeds/*.KDI", "app/inputfile/tests/data/*.KDI",
                    "datamodel/*/tests/data/*.KDI")
    for p in SOURCE.glob(pattern))

FIELD_VALUES = [
    ("blank", ""),
    ("0", "0"),
    ("-1", "-1"),
    ("1E30", "1E30"),
    ("1E-30", "1E-30"),
    ("2147483648", "2147483648"),
    ("word", "XYZ"),
]

NUMBER = re.compile(r"^[+-]?(\d+\.?\d*|\.\d+)([Ee][+-]?\d+)?$")
FATAL_NUMBERED = re.compile(r"\*\* FATAL ERROR\s+\d+|\*\*\* ERROR [A-Z]\d+|ERROR\s+\d+ IN LINE")
FAULT_TEXT = re.compile(r"AddressSanitizer|UndefinedBehaviorSanitizer|runtime error:|"
                        r"floating-point|FLOATING POINT|SIGFPE|SIGSEGV|exception", re.I)


def is_control(line, word):
    return line.lstrip(" ").upper().startswith(word)


def is_data_line(line):
    s = line.lstrip(" ")
    return bool(s) and not s.startswith("*")


def fixed_format(lines):
    for line in lines:
        if is_control(line, "START"):
            words = line.split()
            return len(words) >= 3 and words[2].upper().startswith("FI")
    return True


def numeric_fields(line, fixed):
    """(start, width, text) of each numeric field of a record line."""
    indent = 1 if line.startswith(" ") else 0
    if len(line) < indent + 3 or not line[indent:indent + 3].isdigit():
        return []
    first = indent + 4
    fields = []
    if fixed:
        for k in range(6):
            start = first + 10 * k
            if start >= min(len(line), 64):
                break
            width = min(10, 64 - start)
            text = line[start:start + width].strip()
            if NUMBER.match(text):
                fields.append((start, width, text))
        return fields
    for m in re.finditer(r"[^ ,]+", line[first:]):
        if NUMBER.match(m.group(0)):
            fields.append((first + m.start(), len(m.group(0)), m.group(0)))
    return fields


def with_field(line, field, value, fixed):
    start, width, _ = field
    if fixed:
        line = line.ljust(start + width)
        return line[:start] + value.rjust(width)[:max(width, len(value))] + line[start + width:]
    return line[:start] + (value or "*") + line[start + width:]


def mutants_of(deck):
    """(tag, lines) of every change of the deck."""
    lines = Path(SOURCE / deck).read_text(encoding="latin-1").splitlines()
    fixed = fixed_format(lines)
    data = [i for i, line in enumerate(lines) if is_data_line(line)]
    for i in data:
        yield f"L{i + 1}_removed", lines[:i] + lines[i + 1:]
        for k, field in enumerate(numeric_fields(lines[i], fixed)):
            for name, value in FIELD_VALUES:
                if NUMBER.match(value) and float(value) == float(field[2]):
                    continue
                changed = list(lines)
                changed[i] = with_field(lines[i], field, value, fixed)
                yield f"L{i + 1}_field{k + 1}_{name}", changed
    for a, b in zip(data, data[1:]):
        changed = list(lines)
        changed[a], changed[b] = changed[b], changed[a]
        yield f"L{a + 1}_swapped_L{b + 1}", changed


def classify(code, out, errors):
    if code is None:
        return "hang"
    if FAULT_TEXT.search(out):
        return "fault"
    statuses = [l for l in out.splitlines() if l.startswith("KD9 ")]
    if code == 0 and statuses and "successfully" in statuses[-1]:
        return "clean"
    if code == 1 and statuses and "fatal error" in statuses[-1]:
        if FATAL_NUMBERED.search(errors) or "** FATAL ERROR:" in out:
            return "fatal"
        return "unnamed"
    return "fault"


def run_one(keldrun, deck, tag, lines, timeout, scratch, env):
    folder = Path(tempfile.mkdtemp(prefix="m-", dir=scratch))
    try:
        stem = Path(deck).stem
        deck_path = folder / (stem + ".KDI")
        deck_path.write_text("\r\n".join(lines) + "\r\n", encoding="latin-1")
        connection = (SOURCE / deck).with_suffix(".KDU")
        if connection.exists():
            shutil.copy(connection, folder / (stem + ".KDU"))
        started = time.monotonic()
        try:
            done = subprocess.run([keldrun, str(deck_path)], cwd=folder, env=env,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                  timeout=timeout)
            code, out = done.returncode, done.stdout.decode("latin-1")
        except subprocess.TimeoutExpired as e:
            code, out = None, (e.stdout or b"").decode("latin-1")
        seconds = time.monotonic() - started
        errors_file = folder / (stem + ".KDE")
        errors = errors_file.read_text(encoding="latin-1") if errors_file.exists() else ""
        kind = classify(code, out, errors)
        kept = None
        if kind in ("unnamed", "fault", "hang"):
            kept = (deck_path.read_text(encoding="latin-1"), out, errors)
        return deck, tag, kind, code, seconds, kept
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--keldrun", required=True)
    ap.add_argument("-j", "--jobs", type=int, default=2)
    ap.add_argument("--limit", type=int, default=0, help="run at most N mutants (a fixed sample)")
    ap.add_argument("--timeout", type=float, default=60.0)
    ap.add_argument("--keep", default="mutation-sweep-kept")
    ap.add_argument("--decks", nargs="*", default=DEFAULT_DECKS)
    args = ap.parse_args()
    if args.jobs > 3:
        sys.exit("at most 3 jobs: the machine is shared")

    mutants = [(d, tag, lines) for d in args.decks for tag, lines in mutants_of(d)]
    if args.limit and len(mutants) > args.limit:
        mutants = random.Random(47).sample(mutants, args.limit)
    print(f"{len(mutants)} mutants of {len(args.decks)} decks, {args.jobs} at a time", flush=True)

    keep = Path(args.keep)
    scratch = tempfile.mkdtemp(prefix="keld-sweep-")
    env = dict(os.environ)
    env["KELD_WINDIR"] = os.path.join(scratch, "windows")
    counts = {k: 0 for k in ("clean", "fatal", "unnamed", "fault", "hang")}
    slowest = 0.0
    try:
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            futures = [pool.submit(run_one, os.path.abspath(args.keldrun), d, tag, lines,
                                   args.timeout, scratch, env) for d, tag, lines in mutants]
            for n, f in enumerate(concurrent.futures.as_completed(futures), 1):
                deck, tag, kind, code, seconds, kept = f.result()
                counts[kind] += 1
                slowest = max(slowest, seconds)
                if kept:
                    keep.mkdir(parents=True, exist_ok=True)
                    base = keep / f"{Path(deck).stem}_{tag}_{kind}"
                    base.with_suffix(".KDI").write_text(kept[0], encoding="latin-1")
                    base.with_suffix(".out").write_text(kept[1] + "\n--- errors file\n" + kept[2],
                                                        encoding="latin-1")
                    print(f"{kind}: {deck} {tag} (exit {code})", flush=True)
                if n % 1000 == 0:
                    print(f"{n} done: {counts}", flush=True)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print(f"counts: {counts}; slowest run {slowest:.1f} s")
    return 0 if counts["fault"] == 0 and counts["hang"] == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
