#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test, then the bundled example through the optimised engine.
# A compiler or linker warning in either build fails the run (the builds'
# output is searched, so that the compile commands, and with them the objects
# ccache keeps, are those of every other build; ccache replays a cached
# object's warnings). The run has a temporary folder of its own ($TMPDIR),
# which must be empty at its end: a test that leaves a file or folder behind
# fails the run, named; so does a test that changes the build's program
# folder (bin/) or Windows folder (windows/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/keld-test-run-XXXXXX")
# Qt makes a runtime folder in the temporary folder when the session has
# none (as under CI): the run gets one of its own beside it, removed with it.
runtime=""
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  runtime=$(mktemp -d "${TMPDIR:-/tmp}/keld-test-runtime-XXXXXX")
  chmod 700 "$runtime"
  export XDG_RUNTIME_DIR="$runtime"
fi
trap 'rm -rf "$tmp" ${runtime:+"$runtime"}' EXIT
export TMPDIR="$tmp"
# KELD_JOBS, as for the other scripts, is the number of compile jobs of both
# builds (default: one per core) and sets how many test entries run at once.
jobs=${KELD_JOBS:-$(nproc)}
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "test.sh: KELD_JOBS must be a whole number of jobs above 0, not '$jobs'" >&2
  exit 2
fi
export KELD_JOBS="$jobs"
build="$root/build/asan"

# Fails naming the warnings that a build's output holds.
no_warnings() {
  if grep -E "warning:" "$1" >&2; then
    echo "test.sh: the $2 build gave the warnings above" >&2
    exit 1
  fi
}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELD_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$jobs" 2>&1 | tee "$tmp/asan-build.log"
no_warnings "$tmp/asan-build.log" sanitizer
rm "$tmp/asan-build.log"
# The optimised engine and its command-line host (nothing else) build at low
# priority while the tests run, on the cores that the last long tests leave.
# They build without the engine's link-time optimisation, which writes the
# same files (bench/compare_outputs.sh) and on two cores costs minutes of
# compiling and linking that this run, which checks results, does not need;
# so they build in a folder of their own (build/release-test), and the
# user's build/release keeps its settings.
export KELD_ENGINE_LTO=OFF
export KELD_RELEASE_DIR="$root/build/release-test"
release_log="$build/release-build.log"
nice -n 10 bash "$root/scripts/run-example.sh" --build-only >"$release_log" 2>&1 &
release=$!
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The build's program folder (bin/) and Windows folder (windows/) as the
# build left them: the tests may read them, never change them (user data go
# to the Windows folders of the tests' own), and the run fails naming what
# differs at its end.
shared_folders() {
  find "$build/bin" "$build/windows" -printf '%p %y %s %T@\n' 2>/dev/null | LC_ALL=C sort
}
shared_folders >"$tmp/shared-before.txt"
set +e
# The entries run on one more than the jobs (KELD_JOBS): a real-window
# entry waits for its windows most of its time, and the core it leaves runs
# another entry meanwhile. Of them, the smoke test's entries (the resource
# "display") wait on what their screens show, not on the clock, each on a
# display of its own: one for five jobs run at once, two at least, beside the
# other entries. An entry that fails fails the run: nothing is run twice.
displays=$((jobs / 5 > 2 ? jobs / 5 : 2))
printf '{"version": {"major": 1, "minor": 0},\n "local": [{"display": [{"id": "0", "slots": %d}]}]}\n' \
  "$displays" >"$tmp/resources.json"
ctest --test-dir "$build" --output-on-failure -j "$((jobs + 1))" \
  --resource-spec-file "$tmp/resources.json"
tests=$?
rm "$tmp/resources.json"
wait "$release"
built=$?
set -e
if [ "$built" -ne 0 ]; then
  cat "$release_log" >&2
  echo "test.sh: the optimised build of the engine failed" >&2
  exit 1
fi
no_warnings "$release_log" optimised
shared_folders >"$tmp/shared-after.txt"
changed=$(LC_ALL=C comm -3 "$tmp/shared-before.txt" "$tmp/shared-after.txt" | awk '{print "  " $1}' | LC_ALL=C sort -u)
rm "$tmp/shared-before.txt" "$tmp/shared-after.txt"
[ "$tests" -eq 0 ] || exit "$tests"
if [ -n "$changed" ]; then
  echo "test.sh: the run changed these in the build's program or Windows folder:" >&2
  echo "$changed" >&2
  exit 1
fi
# The bundled example through the optimised build, as the README's first
# command runs it: the optimiser must not meet the engine's floating-point
# traps where the debug build does not.
bash "$root/scripts/run-example.sh" >/dev/null
left=$(find "$tmp" -mindepth 1 -maxdepth 1 -printf '  %f\n')
if [ -n "$left" ]; then
  echo "test.sh: the run left these in its temporary folder $tmp:" >&2
  echo "$left" >&2
  exit 1
fi
