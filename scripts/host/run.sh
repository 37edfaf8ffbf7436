#!/usr/bin/env bash
# Starts the app window, or, where no display is available, serves the app for a browser.
set -euo pipefail
cd "$(dirname "$0")/../.."
host=build/host/brem-rovivi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$host"
fi
echo "No display is available (DISPLAY and WAYLAND_DISPLAY are unset), so the app window cannot open."
echo "Serving the app for a web browser instead; open the address below. Ctrl+C stops it."
exec "$host" --serve
