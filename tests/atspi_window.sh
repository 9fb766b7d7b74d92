#!/usr/bin/env bash
# The real window as a screen reader reads it: PROGRAM runs on a virtual X
# display with a session bus of its own, amounts are typed into it with
# xdotool, and its accessible tree is read over AT-SPI by SCRIPT (by default
# atspi_window.py). Exits 77 (skipped) where a tool is missing or no display
# server starts.
#   tests/atspi_window.sh PROGRAM [SCRIPT]
set -euo pipefail
program=$1
script=${2:-atspi_window.py}
here=$(cd "$(dirname "$0")" && pwd)

skip() { echo "SKIPPED: $*"; exit 77; }
for tool in xvfb-run xdotool dbus-run-session dbus-send; do
  command -v "$tool" >/dev/null || skip "$tool not found"
done
# The reader needs the distribution's Python, where python3-pyatspi lives.
python=""
for candidate in /usr/bin/python3 python3; do
  if "$candidate" -c 'import pyatspi' 2>/dev/null; then python=$candidate; break; fi
done
[ -n "$python" ] || skip "python3-pyatspi not found"
# The check uses displays of its own, so that its server, still going away,
# cannot stand in the way of the real run.
xvfb-run -a -n 90 true 2>/dev/null || skip "no X display server starts"

export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
exec xvfb-run -a dbus-run-session -- "$python" "$here/$script" "$program"
