#!/usr/bin/env bash
# Installs what the build and the tests need and is not on the machine yet.
# Safe to run again: it only installs what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

debian_packages=(
  # native host
  cmake g++ pkg-config libgtk-3-dev libwebkit2gtk-4.1-dev libbrotli-dev libgtest-dev libsecret-1-dev
  # end-to-end tests: browser, virtual display, window manager, WebDriver for the host window
  chromium xvfb xauth openbox xdotool wmctrl imagemagick webkit2gtk-driver
  # the device secret's tests: a private session bus and a keyring daemon
  dbus gnome-keyring
  # the Debian package: dependencies from the host's libraries, icon renders, validators, window checks
  dpkg-dev librsvg2-bin desktop-file-utils appstream x11-utils
)

missing=()
for pkg in "${debian_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
if ((${#missing[@]})); then
  echo "Installing Debian packages: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi

# npm ci only when the lock file changed since the last install.
stamp=node_modules/.installed-lock
if [ ! -f "$stamp" ] || ! cmp -s package-lock.json "$stamp"; then
  npm ci --no-audit --no-fund
  cp package-lock.json "$stamp"
fi
