#!/usr/bin/env bash
# Builds the command-line host and the engine's server (optimised, nothing
# else) and runs the bundled example deck through them. The server is
# registered in the registry of the build tree (build/release/windows), not in
# the user's own; the engine's files are written into a fresh folder under
# build/. The engine's sources are compiled in groups (KELD_ENGINE_GROUPS),
# which bench/compare_outputs.sh showed to write the same files byte for byte
# as a build of its files one by one. With --build-only it builds and runs
# nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELD_TESTS=OFF \
  -DKELD_ENGINE_GROUPS=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target keldrun
[ "${1:-}" = "--build-only" ] && exit 0
out="$root/build/example-run"
rm -rf "$out"
mkdir -p "$out"
cp "$root/examples/aircooler.KDI" "$out/"
set +e
KELD_WINDIR="$build/windows" "$build/bin/keldrun" "$out/aircooler.KDI"
rc=$?
set -e
echo
echo "Engine files in $out:"
ls -1 "$out"
exit $rc
