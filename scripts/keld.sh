#!/usr/bin/env bash
# scripts/keld.sh [CASE]: builds the desktop program keld optimised, with
# what it needs at its start and in its windows (build/release: see
# release-build.sh), and starts it on the case CASE (default: the example
# below). The program's Windows folder is the build's own
# (build/release/windows), where the build registered the engine's server, so
# a run from the program finds the engine at once and nothing is written into
# the user's settings. A case of examples/ (the default among them) is opened
# as a copy in a fresh work folder (build/keld-case), which the script names,
# so that a run or a save writes nothing into examples/; any other case is
# opened where it is. Without a display the program is built but not started:
# the script says how to get one.
set -euo pipefail
source "$(dirname "$0")/release-build.sh"
default_case="$root/examples/glycol_cooler.KDI"

case "${1:-}" in
  -h | --help)
    echo "usage: scripts/keld.sh [CASE]   (default CASE: ${default_case#"$root"/})"
    exit 0
    ;;
esac
[ $# -le 1 ] || { echo "keld.sh: one case at a time; usage: scripts/keld.sh [CASE]" >&2; exit 2; }
case_file="${1:-$default_case}"
if [ ! -f "$case_file" ]; then
  echo "keld.sh: no case file $case_file" >&2
  exit 2
fi

# The program, its databanks, the data-sheet template and the server with
# its registration (the fan databank, the data-sheet layout, the engine list
# and the help file are copied into the program folder when the build is
# configured).
release_build keld keld_databank_keld keld_ppp_databank keld_sheet_template_ott \
  KELD1310_registration

if [ -z "${QT_QPA_PLATFORM:-}" ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    cat >&2 <<TEXT
keld.sh: keld is built ($release/bin/keld), but there is no display to show it
on (neither DISPLAY nor WAYLAND_DISPLAY is set). Run this script in a desktop
session (or over ssh -X), or start a virtual display and run it there:
    Xvfb :9 -noreset -screen 0 1600x1000x24 &
    DISPLAY=:9 scripts/keld.sh ${1:-}
(the windows are then on the virtual screen, for a screenshot or a VNC server).
QT_QPA_PLATFORM=offscreen starts it without any window, every box answered at once.
TEXT
    exit 1
  fi
  if [ -z "${WAYLAND_DISPLAY:-}" ] && command -v xwininfo >/dev/null 2>&1 &&
    ! xwininfo -root >/dev/null 2>&1; then
    echo "keld.sh: keld is built, but the display DISPLAY=$DISPLAY cannot be reached;" \
      "start it (for example Xvfb $DISPLAY -noreset &) or set DISPLAY to one that runs" >&2
    exit 1
  fi
fi
# A case of examples/ is copied, with the files beside it that carry its name
# (its connection file, say), into the work folder, and opened there.
case_path=$(cd "$(dirname "$case_file")" && pwd)/$(basename "$case_file")
if [ "${case_path#"$root/examples/"}" != "$case_path" ]; then
  copy="$work/keld-case"
  rm -rf "$copy"
  mkdir -p "$copy"
  stem=$(basename "$case_path")
  stem=${stem%.*}
  cp -- "$(dirname "$case_path")/$stem".* "$copy/"
  case_file="$copy/$(basename "$case_path")"
  echo "keld.sh: opening a copy of ${case_path#"$root"/} in $copy (a run and a save write there;" \
    "the example stays as it is, and the next start copies it again)" >&2
fi
exec env KELD_WINDIR="$release/windows" "$release/bin/keld" "$case_file"
