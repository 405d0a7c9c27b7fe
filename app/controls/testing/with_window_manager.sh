#!/bin/sh
# Runs a test command on a virtual X display (xvfb-run) with a window manager
# (openbox) that frames, places and focuses the windows as on a desktop, on
# Qt's X platform; the command sees KELD_WINDOW_MANAGER set. Exits 77 (a
# skipped test for CTest) when xvfb-run or openbox is missing.
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed"; exit 77; }
command -v openbox >/dev/null 2>&1 || { echo "openbox is not installed"; exit 77; }
exec xvfb-run -a -s '-screen 0 1024x768x24' sh -c '
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  # The window manager is up when it has named itself on the root window.
  for i in $(seq 1 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
  done
  KELD_WINDOW_MANAGER=openbox QT_QPA_PLATFORM=xcb "$@"
  rc=$?
  kill "$wm" 2>/dev/null
  exit $rc
' sh "$@"
