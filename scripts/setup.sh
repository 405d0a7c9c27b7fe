#!/usr/bin/env bash
# Installs the Debian packages the project needs, when they are missing:
# compiler, CMake, Ninja, ccache (the build uses it when present), the LLVM
# linker lld (the build links with it when present), GoogleTest and
# GoogleMock, Google Benchmark, Xerces-C (the input file's XML form, the data
# sheet's document), zlib (the data sheet's OpenDocument package), Qt 6
# Widgets, Print Support, D-Bus and Test (qt6-base-dev), Charts (with the
# OpenGL module's CMake files of libqt6opengl6-dev, which Charts needs) and SVG
# for the desktop program, the data browser and the currency server; libX11,
# libX11-xcb and libXi for the hook library PtrWatch and its XInput 2 test;
# and for the tests: Xvfb (xvfb) with xauth, xvfb-run and x11-utils'
# xwininfo for the virtual displays, openbox as the window manager of the
# tests that need window frames, xdotool to drive real windows, xclip to read
# the clipboard, dbus-daemon for the currency server's private session bus,
# poppler-utils for pdftotext, which reads back the printing tests' PDF pages,
# the DejaVu fonts, and fonts-liberation2, the families metric-compatible
# with the forms' fonts that every window and the widget tests' pictures are
# drawn in, the independent
# compound-file tools that the storage tests check against (gsf of libgsf-bin
# writes and reads them, python3-olefile reads them), xmllint (libxml2-utils),
# the independent parser that the data model's writer tests check the XML
# form with, and python3-ezdxf, the independent DXF reader the drawings'
# tests read their DXF files with, and python3-odf, the independent ODF
# reader the word-processor data sheet's test reads the written sheet's
# bookmarks with; and clang with its runtimes (libFuzzer, the sanitizers) for
# the fuzz build, whose files the test entry keld_clang_fuzz_syntax runs
# through clang's front end.
set -euo pipefail

packages=(g++ cmake ninja-build ccache lld googletest libgtest-dev libgmock-dev libbenchmark-dev libxerces-c-dev
  zlib1g-dev
  qt6-base-dev xvfb xauth x11-utils fonts-dejavu-core fonts-liberation2
  qt6-charts-dev libqt6opengl6-dev qt6-svg-dev poppler-utils openbox
  libgsf-bin python3-olefile
  libxml2-utils python3-ezdxf python3-odf
  dbus-daemon xdotool xclip libx11-dev libx11-xcb-dev libxi-dev
  clang libclang-rt-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo=(sudo -n)
else
  echo "setup: missing packages; as root, run: apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! "${sudo[@]}" apt-get update -qq; then
  echo "setup: apt-get update failed; installing from the package lists already on this machine" >&2
fi
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
