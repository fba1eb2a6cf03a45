#!/usr/bin/env bash
# Starts Varnelo. Without a display it starts it under Xvfb, writes a screenshot of the
# screen to build/screen.png once the first window is up, and runs until interrupted.
# Ctrl+C ends the program first (it saves its settings as its Exit button does), then the
# window manager and Xvfb, and the command ends with success.
set -euo pipefail
cd "$(dirname "$0")/.."
program=${VARNELO_PROGRAM:-build/release/bin/varnelo}
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program" "$@"
fi
display=:$((90 + RANDOM % 400))
# Xvfb and the window manager run in sessions of their own, so Ctrl+C in the terminal reaches
# neither: they must outlive the program, or it would lose its display while it ends.
setsid Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
wm=
stop_display() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap stop_display EXIT
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.1
done
# A window manager draws the caption, which is the program's status line.
DISPLAY=$display setsid openbox >/dev/null 2>&1 &
wm=$!
sleep 0.5
echo "No display found: Varnelo runs under Xvfb on $display (interrupt with Ctrl+C)."
# With job control the program becomes the terminal's foreground job: Ctrl+C reaches it alone
# (not make, not this script), it ends as its Exit button does, and this script goes on to stop
# the display and end with the program's status.
if [ -t 0 ]; then
  set -m
fi
status=0
DISPLAY=$display VARNELO_SCREENSHOT="$PWD/build/screen.png" "$program" "$@" || status=$?
exit "$status"
