#!/usr/bin/env bash
# Runs a command on a private virtual display with a window manager (Xvfb + openbox), so that
# windowed tests need no real display: with-display.sh <command> [args…]
set -euo pipefail
if (($# == 0)); then
  echo "usage: with-display.sh <command> [args…]" >&2
  exit 2
fi
for tool in Xvfb openbox; do
  command -v "$tool" >/dev/null || { echo "with-display.sh: $tool is missing; run scripts/install-deps.sh" >&2; exit 1; }
done

workdir=$(mktemp -d "${TMPDIR:-/tmp}/rovivi-display-XXXXXX")
xvfb_pid= wm_pid=
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$workdir"
}
trap cleanup EXIT

# -displayfd picks a free display number and writes it once the server accepts clients.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1600x1000x24 -nolisten tcp -noreset >"$workdir/xvfb.log" 2>&1 &
xvfb_pid=$!
number=
# Generous: on a busy machine the server can take many seconds to come up.
for _ in $(seq 1 600); do
  if read -r -t 0.1 number <&"$display_fd" && [ -n "$number" ]; then break; fi
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$workdir/xvfb.log" >&2; echo "with-display.sh: Xvfb did not start" >&2; exit 1; }
done
[ -n "$number" ] || { echo "with-display.sh: Xvfb gave no display number" >&2; exit 1; }
export DISPLAY=":$number"
unset WAYLAND_DISPLAY
export NO_AT_BRIDGE=1
# Xvfb has no GPU: paint in software so that screen captures show the page.
export WEBKIT_DISABLE_DMABUF_RENDERER=1

openbox --sm-disable >"$workdir/openbox.log" 2>&1 &
wm_pid=$!
# Wait until the window manager owns the screen, or moves and maximizing do nothing.
for _ in $(seq 1 400); do
  if command -v wmctrl >/dev/null && wmctrl -m >/dev/null 2>&1; then break; fi
  sleep 0.05
done

set +e
"$@"
status=$?
exit "$status"
