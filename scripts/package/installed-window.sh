#!/usr/bin/env bash
# Starts the installed app the way its desktop entry does, with the home folder given, and
# checks its window: title, WM_CLASS and icon. Runs on a display (see scripts/host/with-display.sh):
#   installed-window.sh <home>
set -euo pipefail
home=$1
identifier=com.kesto.rovivi
entry=/usr/share/applications/$identifier.desktop

fail() { echo "FAIL: $*" >&2; exit 1; }
command=$(sed -n 's/^Exec=//p' "$entry")
[ -n "$command" ] || fail "$entry has no Exec line"

# Only what a desktop session would give the app: no variables from this checkout.
env -i HOME="$home" PATH=/usr/bin:/bin DISPLAY="$DISPLAY" NO_AT_BRIDGE=1 WEBKIT_DISABLE_DMABUF_RENDERER=1 \
  $command >"$home/app.log" 2>&1 &
app=$!
trap 'kill "$app" 2>/dev/null || true; wait "$app" 2>/dev/null || true' EXIT

window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Brem Rovivi$' | head -n 1) ||
  { cat "$home/app.log" >&2; fail "no window titled \"Brem Rovivi\" appeared"; }
echo "window $window: $(xprop -id "$window" WM_NAME)"

class=$(xprop -id "$window" WM_CLASS)
echo "window $window: $class"
[ "$class" = "WM_CLASS(STRING) = \"$identifier\", \"$identifier\"" ] || fail "WM_CLASS is not $identifier"
grep -qx "StartupWMClass=$identifier" "$entry" || fail "the desktop entry's StartupWMClass is not $identifier"

# -len: the icons are larger than what xprop reads by default.
sizes=$(xprop -len 16000000 -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -t'(' -k2 -n | tr '\n' ' ')
echo "window $window: _NET_WM_ICON holds $sizes"
[ -n "$sizes" ] || fail "the window has no icon"
# The host falls back to its embedded images, these exact sizes, only when the theme lacks the icon.
embedded="Icon (16 x 16) Icon (24 x 24) Icon (32 x 32) Icon (48 x 48) Icon (64 x 64) Icon (128 x 128) Icon (256 x 256) "
[ "$sizes" != "$embedded" ] || fail "the window took the embedded icon: the theme's installed icon was not found"

# The page creates its vault at start: wait until the web view has stored it.
data=$home/.local/share/$identifier
stored() { find "$data" -path '*indexeddb*' -type f -print -quit 2>/dev/null | grep -q .; }
timeout 60 bash -c "$(declare -f stored); data='$data'; until stored; do sleep 0.2; done" ||
  fail "the app stored nothing in $data"
echo "data directory: $data holds the vault"

# Close it as the user would: the page saves and closes its window, and the process ends. A
# page still opening its vault has no close handler yet and keeps the window, so ask again.
closed() { ! kill -0 "$app" 2>/dev/null; }
for _ in $(seq 1 30); do
  wmctrl -i -c "$window" 2>/dev/null || true
  for _ in $(seq 1 20); do closed && break 2; sleep 0.1; done
done
closed || fail "the app did not end after its window was closed"
trap - EXIT
wait "$app" || fail "the app ended with status $?"
echo "the app closed its window and ended"
