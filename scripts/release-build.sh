# Sourced by run-example.sh and keld.sh: the optimised build in build/release
# (or in the folder KELD_RELEASE_DIR names: the test command's own
# build/release-test, so that the user's build keeps its settings).
# release_build <target>... installs the packages that are missing
# (setup.sh), configures the build (Release, no tests, the engine's sources
# compiled in groups) and builds the targets named, on $KELD_JOBS jobs
# (default: one per core). Every build registers the engine's server KELD1310
# in the build tree's own Windows folder ($release/windows), never in the
# user's. The engine's groups (KELD_ENGINE_GROUPS) were shown by
# bench/compare_outputs.sh to write the same files byte for byte as a build of
# its files one by one. $work is the folder of the scripts' work copies (the
# example run, the case keld.sh opens): build/ for build/release, the build's
# own folder for another; both lie below build/, which git ignores.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
release="${KELD_RELEASE_DIR:-$root/build/release}"
if [ "$release" = "$root/build/release" ]; then
  work="$root/build"
else
  work="$release"
fi

release_build() {
  bash "$root/scripts/setup.sh"
  # KELD_ENGINE_LTO=OFF in the environment builds the engine without its
  # link-time optimisation (same results, a shorter build); unset, the build
  # keeps the setting it has (on by default).
  local lto=()
  [ -n "${KELD_ENGINE_LTO:-}" ] && lto=("-DKELD_ENGINE_LTO=$KELD_ENGINE_LTO")
  cmake -S "$root" -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELD_TESTS=OFF \
    -DKELD_ENGINE_GROUPS=ON "${lto[@]}" >/dev/null
  cmake --build "$release" -j "${KELD_JOBS:-$(nproc)}" --target "$@"
}
