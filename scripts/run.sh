#!/usr/bin/env bash
# Starts Varnelo. Without a display it starts it under Xvfb, writes a screenshot of the
# screen to build/screen.png once the first window is up, and runs until interrupted.
set -euo pipefail
cd "$(dirname "$0")/.."
program=build/release/bin/varnelo
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program" "$@"
fi
display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT INT TERM
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.1
done
# A window manager draws the caption, which is the program's status line.
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm $xvfb 2>/dev/null || true' EXIT INT TERM
sleep 0.5
echo "No display found: Varnelo runs under Xvfb on $display (interrupt with Ctrl+C)."
DISPLAY=$display VARNELO_SCREENSHOT="$PWD/build/screen.png" "$program" "$@"
