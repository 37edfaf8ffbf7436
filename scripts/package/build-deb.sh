#!/usr/bin/env bash
# Builds the Debian package of the app from the release build in build/host (make build first):
#   build-deb.sh [output directory]        (default build/package)
# The last line printed is the path of the package.
set -euo pipefail
cd "$(dirname "$0")/../.."
umask 022

package=brem-rovivi
host=build/host/brem-rovivi
out=${1:-build/package}
source=packaging/linux

fail() { echo "build-deb.sh: $*" >&2; exit 1; }
for tool in dpkg-deb dpkg-shlibdeps strip; do
  command -v "$tool" >/dev/null || fail "$tool is missing; run scripts/install-deps.sh"
done
[ -x "$host" ] || fail "$host is missing; build it first (make build)"
grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' build/host/CMakeCache.txt ||
  fail "build/host is not a release build; run make build"

# The version is the one compiled into the host ("Brem Rovivi 0.2.0").
version=$("$host" --version | awk '{ print $NF }')
[[ "$version" =~ ^[0-9][A-Za-z0-9.+~]*$ ]] || fail "the host reports no usable version: '$version'"
arch=$(dpkg --print-architecture)

work=$(mktemp -d "${TMPDIR:-/tmp}/rovivi-deb-XXXXXX")
trap 'rm -rf "$work"' EXIT
# dpkg-shlibdeps expects a source tree: debian/control beside debian/<package>/.
mkdir -p "$work/debian"
printf 'Source: %s\n\nPackage: %s\nArchitecture: any\n' "$package" "$package" >"$work/debian/control"
root=$work/debian/$package

install -D -m 0755 "$host" "$root/usr/bin/$package"
strip --remove-section=.comment --remove-section=.note "$root/usr/bin/$package"
install -D -m 0644 "$source/com.kesto.rovivi.desktop" "$root/usr/share/applications/com.kesto.rovivi.desktop"
install -D -m 0644 "$source/com.kesto.rovivi.metainfo.xml" "$root/usr/share/metainfo/com.kesto.rovivi.metainfo.xml"
(cd "$source/icons" && find hicolor -type f) | while read -r icon; do
  install -D -m 0644 "$source/icons/$icon" "$root/usr/share/icons/$icon"
done

# Depends: the packages that hold the shared libraries the host links. DEBIAN/ marks the
# package root for dpkg-shlibdeps.
mkdir -p "$root/DEBIAN"
depends=$(cd "$work" && dpkg-shlibdeps -O "debian/$package/usr/bin/$package" | sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || fail "dpkg-shlibdeps found no dependencies"

(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
control=$(<"$source/control")
control=${control//@VERSION@/$version}
control=${control//@ARCH@/$arch}
control=${control//@INSTALLED_SIZE@/$(du -sk "$root/usr" | cut -f1)}
control=${control//@DEPENDS@/$depends}
printf '%s\n' "$control" >"$root/DEBIAN/control"
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"

mkdir -p "$out"
deb="$out/${package}_${version}_${arch}.deb"
dpkg-deb --root-owner-group --build "$root" "$deb" >/dev/null
echo "$deb"
