#!/usr/bin/env bash
# Builds the command-line host and the engine's server (optimised, nothing
# else, in build/release: see release-build.sh) and runs the bundled example
# deck through them. The server is registered in the registry of the build
# tree (build/release/windows), not in the user's own; the deck is copied into
# a fresh work folder (build/example-run), where the engine writes its files.
# With --build-only it builds and runs nothing.
set -euo pipefail
source "$(dirname "$0")/release-build.sh"
release_build keldrun
[ "${1:-}" = "--build-only" ] && exit 0
out="$work/example-run"
rm -rf "$out"
mkdir -p "$out"
cp "$root/examples/aircooler.KDI" "$out/"
set +e
KELD_WINDIR="$release/windows" "$release/bin/keldrun" "$out/aircooler.KDI"
rc=$?
set -e
echo
echo "Engine files in $out:"
ls -1 "$out"
exit $rc
