#!/bin/sh
# Runs a test command on a virtual X display of its own (Xvfb) with a window
# manager (openbox) that frames, places and focuses the windows as on a
# desktop, on Qt's X platform; the command sees KELD_WINDOW_MANAGER set.
# The screen is 1024 x 768 pixels, or the size KELD_SCREEN names ("1600x1000").
# Exits 77 (a skipped test for CTest) when Xvfb or openbox is missing.
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed"; exit 77; }
command -v openbox >/dev/null 2>&1 || { echo "openbox is not installed"; exit 77; }
# A folder of the run's own for the display number and openbox's cache (its
# log), removed at the end: nothing is written into the user's home.
own=$(mktemp -d "${TMPDIR:-/tmp}/keld-display-XXXXXX")
fd_file="$own/display.txt"
# Xvfb picks a free display number itself (-displayfd) and writes it once it
# accepts clients, so that runs started at once never meet on one display;
# it never resets (-noreset), so that a client that connects while another
# disconnects is not cut off.
Xvfb -displayfd 3 -noreset -screen 0 ${KELD_SCREEN:-1024x768}x24 -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
server=$!
for i in $(seq 1 300); do
  [ -s "$fd_file" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
display=$(head -n 1 "$fd_file")
if [ -z "$display" ]; then
  echo "Xvfb did not start"
  kill "$server" 2>/dev/null
  rm -rf "$own"
  exit 1
fi
export DISPLAY=":$display"
XDG_CACHE_HOME="$own/cache" openbox --sm-disable >/dev/null 2>&1 &
wm=$!
# The window manager is up when it has named itself on the root window.
up=""
for i in $(seq 1 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && { up=yes; break; }
  kill -0 "$wm" 2>/dev/null || break
  sleep 0.05
done
if [ -z "$up" ]; then
  echo "openbox did not start on display $DISPLAY"
  kill "$wm" "$server" 2>/dev/null
  wait
  rm -rf "$own"
  exit 1
fi
KELD_WINDOW_MANAGER=openbox QT_QPA_PLATFORM=xcb "$@"
rc=$?
kill "$wm" 2>/dev/null
kill "$server" 2>/dev/null
wait
rm -rf "$own"
exit $rc
