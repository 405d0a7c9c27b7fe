#!/usr/bin/env python3
"""Checks that clang compiles the fuzz targets, without building them.

    clang_fuzz_syntax.py SOURCE_DIR WORK_DIR [JOBS]

The fuzz build is made with clang (libFuzzer), the test build with g++: code
that g++ takes and clang refuses would break only the fuzz build, which no
test run builds. This configures the fuzz build of the README in WORK_DIR
(clang, KELD_FUZZ, KELD_SANITIZE, no tests) and runs clang with
-fsyntax-only -Werror on every file that building the fuzz targets compiles,
with that build's own command lines: everything of a compile but the code
generation. A file is checked again only when it, a header it includes, or
its command line changed (a ninja file of the checks keeps track). Any error
or warning fails the check, named.
"""

import json
import os
import re
import shlex
import shutil
import subprocess
import sys


def run(args, **kwargs):
    return subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          **kwargs)


def ninja_escape(text):
    return text.replace("$", "$$").replace("\n", "$\n")


def ninja_path(path):
    return path.replace("$", "$$").replace(" ", "$ ").replace(":", "$:")


def main():
    source, work = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    jobs = sys.argv[3] if len(sys.argv) > 3 else "2"
    for tool in ("clang++", "clang", "ninja", "cmake"):
        if shutil.which(tool) is None:
            print("clang_fuzz_syntax: %s is not installed (scripts/setup.sh installs it)" % tool,
                  file=sys.stderr)
            return 1
    tree = os.path.join(work, "tree")
    os.makedirs(tree, exist_ok=True)

    env = dict(os.environ, CXX="clang++", CC="clang")
    configured = run(["cmake", "-S", source, "-B", tree, "-G", "Ninja", "-DKELD_FUZZ=ON",
                      "-DKELD_SANITIZE=ON", "-DKELD_TESTS=OFF"], env=env)
    if configured.returncode != 0:
        print(configured.stdout)
        print("clang_fuzz_syntax: the fuzz build does not configure with clang", file=sys.stderr)
        return 1

    # The files that building the fuzz targets compiles.
    targets = run(["ninja", "-C", tree, "-t", "targets", "all"]).stdout
    fuzz = sorted(set(re.findall(r"^(fuzz/keld_fuzz_\w+):", targets, re.M)))
    if not fuzz:
        print("clang_fuzz_syntax: the fuzz build has no fuzz targets", file=sys.stderr)
        return 1
    commands = run(["ninja", "-C", tree, "-t", "commands", *fuzz]).stdout
    compiled = set()
    for line in commands.splitlines():
        words = shlex.split(line) if " -c " in line else []
        for k, word in enumerate(words[:-1]):
            if word == "-c" and re.search(r"\.(c|cc|cpp|cxx)$", words[k + 1]):
                compiled.add(os.path.normpath(os.path.join(tree, words[k + 1])))

    with open(os.path.join(tree, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    rules = ["rule syntax",
             "  command = cd $dir && $compile -fsyntax-only -Werror -MD -MF $out.d -MT $out"
             " && touch $out",
             "  depfile = $out.d",
             "  deps = gcc",
             "  description = clang -fsyntax-only $in",
             ""]
    checked = 0
    for entry in entries:
        file = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
        if file not in compiled:
            continue
        words = shlex.split(entry["command"])
        kept = []
        skip = False
        for word in words:
            if skip:
                skip = False
            elif word == "-o":
                skip = True
            elif word != "-c":
                kept.append(word)
        stamp = os.path.join(work, "checked", "%d.ok" % checked)
        checked += 1
        rules.append("build %s: syntax %s" % (ninja_path(stamp), ninja_path(file)))
        rules.append("  dir = %s" % ninja_escape(shlex.quote(entry["directory"])))
        rules.append("  compile = %s" % ninja_escape(" ".join(shlex.quote(w) for w in kept)))
    if checked < len(compiled):
        print("clang_fuzz_syntax: %d files without a compile command" % (len(compiled) - checked),
              file=sys.stderr)
        return 1
    os.makedirs(os.path.join(work, "checked"), exist_ok=True)
    ninja_file = os.path.join(work, "syntax.ninja")
    text = "\n".join(rules) + "\n"
    old = open(ninja_file, encoding="utf-8").read() if os.path.exists(ninja_file) else None
    if old != text:
        with open(ninja_file, "w", encoding="utf-8") as f:
            f.write(text)

    checks = run(["ninja", "-C", work, "-f", "syntax.ninja", "-j", jobs, "-k", "0"])
    print(checks.stdout)
    if checks.returncode != 0:
        print("clang_fuzz_syntax: clang refuses the code above (the fuzz build of the README "
              "would fail)", file=sys.stderr)
        return 1
    print("clang_fuzz_syntax: %d files of %d fuzz targets compile with clang"
          % (checked, len(fuzz)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
