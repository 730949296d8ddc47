#!/usr/bin/env bash
# Starts Sondel with a tone file under a virtual display and a private D-Bus session with its
# accessibility bus, and reads its window there with read_window.py. Exits 77 (skipped) when a tool it
# needs is missing. Usage: read_window.sh SONDEL_BINARY
set -u
sondel=$1
here=$(cd "$(dirname "$0")" && pwd)
skip() { echo "skipped: $*"; exit 77; }

for tool in xvfb-run dbus-run-session sox timeout; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
# The system's Python carries the Debian bindings, whichever python3 comes first on PATH.
python=/usr/bin/python3
[ -x "$python" ] && "$python" -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is not installed"
[ -e /usr/share/dbus-1/services/org.a11y.Bus.service ] || skip "at-spi2-core is not installed"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
sox -n -r 22050 -c 1 "$work/Tone.wav" synth 0.5 sine 330 || { echo "sox could not make the tone"; exit 1; }

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 QT_QPA_PLATFORM=xcb
export SONDEL_READ_SCRIPT="$here/read_window.py" SONDEL_BINARY="$sondel" SONDEL_PYTHON="$python"
export SONDEL_TONE="$work/Tone.wav"
# The session and the display end with the script; timeout stops everything should one of them hang.
timeout -k 10 150 dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  "$SONDEL_BINARY" "$SONDEL_TONE" >"$HOME/sondel.log" 2>&1 &
  app=$!
  timeout 90 "$SONDEL_PYTHON" "$SONDEL_READ_SCRIPT" Tone
  result=$?
  kill "$app" 2>/dev/null
  wait "$app" 2>/dev/null
  [ $result -eq 0 ] || cat "$HOME/sondel.log"
  exit $result
'
