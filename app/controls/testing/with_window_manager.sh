#!/bin/sh
# Runs a test command on a virtual X display of its own (Xvfb) with a window
# manager (openbox) that frames, places and focuses the windows as on a
# desktop, on Qt's X platform; the command sees KELD_WINDOW_MANAGER set.
# Exits 77 (a skipped test for CTest) when Xvfb or openbox is missing.
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed"; exit 77; }
command -v openbox >/dev/null 2>&1 || { echo "openbox is not installed"; exit 77; }
# Xvfb picks a free display number itself (-displayfd) and writes it once it
# accepts clients, so that runs started at once never meet on one display.
fd_file=$(mktemp "${TMPDIR:-/tmp}/keld-display-XXXXXX")
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
server=$!
for i in $(seq 1 300); do
  [ -s "$fd_file" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
display=$(head -n 1 "$fd_file")
rm -f "$fd_file"
if [ -z "$display" ]; then
  echo "Xvfb did not start"
  kill "$server" 2>/dev/null
  exit 1
fi
export DISPLAY=":$display"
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
kill "$server" 2>/dev/null
wait
exit $rc
