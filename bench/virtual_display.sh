# Sourced by the benchmarks that show windows. start_virtual_display makes
# the run's temporary folder (work), removed with the display at the
# script's end, starts Xvfb on the first free display number from 120, sets
# display (":N") and waits until the display takes connections.
start_virtual_display() {
  work=$(mktemp -d)
  xvfb=""
  trap 'if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null; fi; rm -rf "$work"' EXIT
  d=120
  while [ -e "/tmp/.X11-unix/X$d" ] || [ -e "/tmp/.X$d-lock" ]; do d=$((d + 1)); done
  Xvfb ":$d" -noreset -screen 0 1600x1000x24 >/dev/null 2>&1 &
  xvfb=$!
  display=":$d"
  i=0
  while [ ! -e "/tmp/.X11-unix/X$d" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
}
