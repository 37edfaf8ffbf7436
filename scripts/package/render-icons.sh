#!/usr/bin/env bash
# Renders the app icon's PNG sizes from its SVG into the hicolor tree the package installs and
# the host embeds. Run it after editing the SVG, and commit the PNGs with it.
set -euo pipefail
cd "$(dirname "$0")/../.."
command -v rsvg-convert >/dev/null || { echo "render-icons.sh: rsvg-convert is missing; run scripts/install-deps.sh" >&2; exit 1; }

out=${1:-packaging/linux/icons/hicolor}
for size in 16 24 32 48 64 128 256 512; do
  mkdir -p "$out/${size}x${size}/apps"
  rsvg-convert --width "$size" --height "$size" --output "$out/${size}x${size}/apps/com.kesto.rovivi.png" \
    packaging/linux/icons/hicolor/scalable/apps/com.kesto.rovivi.svg
done
