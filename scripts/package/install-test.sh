#!/usr/bin/env bash
# Installs the Debian package on this machine, starts the installed app on a private virtual
# display with a private home, and checks that the user's data survives an upgrade, a removal
# and a purge. It changes the machine (root, apt-get), so it is not part of make test:
#   install-test.sh [package.deb]        (default: builds one from build/host)
set -euo pipefail
cd "$(dirname "$0")/../.."

package=brem-rovivi
fail() { echo "FAIL: $*" >&2; exit 1; }
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  sudo -n true 2>/dev/null || fail "this test installs a package: run it as root or with password-less sudo"
  as_root=(sudo -n)
fi
if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
  fail "$package is installed already; remove it first, this test removes what it installs"
fi

deb=$(realpath "${1:-$(scripts/package/build-deb.sh | tail -n 1)}")
version=$(dpkg-deb --field "$deb" Version)
work=$(mktemp -d "${TMPDIR:-/tmp}/rovivi-install-XXXXXX")
home=$work/home
mkdir -p "$home"
data=$home/.local/share/com.kesto.rovivi
cleanup() {
  "${as_root[@]}" dpkg --purge "$package" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

# The same package, one version older, to upgrade from.
older=$work/${package}_${version}~older.deb
dpkg-deb --raw-extract "$deb" "$work/older"
sed -i "s/^Version: .*/Version: ${version}~older/" "$work/older/DEBIAN/control"
dpkg-deb --root-owner-group --build "$work/older" "$older" >/dev/null

apt_install() {
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "$1" </dev/null >/dev/null
}
snapshot() { (cd "$data" && find . -type f -print0 | sort -z | xargs -0 md5sum); }
expect_data_kept() {
  [ -d "$data" ] || fail "$data is gone after $1"
  snapshot | cmp -s - "$work/snapshot" || fail "the files in $data changed after $1"
  echo "ok: $1 kept $data ($(wc -l <"$work/snapshot") files)"
}

echo "== install ${version}~older and start it"
apt_install "$older"
scripts/host/with-display.sh scripts/package/installed-window.sh "$home"
snapshot >"$work/snapshot"

echo "== upgrade to $version"
apt_install "$deb"
[ "$(dpkg-query -W -f='${Version}' "$package")" = "$version" ] || fail "the upgrade did not install $version"
expect_data_kept "the upgrade"

echo "== start $version from its installed path"
[ "$(command -v brem-rovivi)" = /usr/bin/brem-rovivi ] || fail "brem-rovivi is not on the PATH at /usr/bin"
scripts/host/with-display.sh scripts/package/installed-window.sh "$home"
snapshot >"$work/snapshot"

echo "== remove"
"${as_root[@]}" apt-get remove -y -qq "$package" </dev/null >/dev/null
[ ! -e /usr/bin/brem-rovivi ] || fail "/usr/bin/brem-rovivi is still there after the removal"
expect_data_kept "the removal"

# The package has no configuration files, so a removal leaves nothing for a purge.
if dpkg-query -W "$package" >/dev/null 2>&1; then
  echo "== purge"
  "${as_root[@]}" dpkg --purge "$package" >/dev/null
  expect_data_kept "the purge"
fi
echo "PASS: install, upgrade, start and remove"
