#!/usr/bin/env bash
# The Debian package: built by CPack, lintian without errors, installed with apt on this
# machine, both programs run from a folder outside the checkout, `dpkg -L` lists exactly the
# expected files, and a purge leaves none of them behind. Needs root (apt).
# Usage: package-test.sh BUILD_DIR VERSION
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/installed-checks.sh" "$1" "$2" package
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
apt_get() {
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 -qq "$@" >/dev/null
}
cleanup() {
  dpkg-query -W water-demo >/dev/null 2>&1 && apt_get purge -y water-demo
  rm -rf "$scratch"
}
trap cleanup EXIT

(cd "$build" && cpack -G DEB -B "$scratch/deb" >/dev/null)
deb="$scratch/deb/water-demo_${version}_amd64.deb"
[ -f "$deb" ] || fail "cpack made no $(basename "$deb"): $(ls "$scratch/deb")"

echo "lintian:"
lintian --info --fail-on error "$deb" || fail "lintian reports errors"

chmod 755 "$scratch" "$scratch/deb" # apt reads the package as its own user
apt_get install -y "$deb"
diff -u "$here/installed-files.txt" \
  <(dpkg -L water-demo | while read -r p; do [ -d "$p" ] || echo "$p"; done | LC_ALL=C sort) ||
  fail "dpkg -L lists other files than expected (- expected, + listed)"

mkdir "$scratch/away"
reference=$(reference_picture "$scratch")
check_programs_run_from_anywhere /usr/bin "$scratch/away" "$reference"
check_desktop_files ""

apt_get purge -y water-demo
! dpkg-query -W -f='${Status}' water-demo 2>/dev/null | grep -q installed ||
  fail "water-demo is still installed after the purge"
left=$(while read -r p; do [ ! -e "$p" ] || echo "$p"; done <"$here/installed-files.txt")
[ -z "$left" ] || fail "the purge left: $left"
[ ! -e /usr/share/water-demo ] && [ ! -e /usr/share/doc/water-demo ] ||
  fail "the purge left the package's folders"
echo "package $(basename "$deb"): lintian, install, programs from $scratch/away, dpkg -L, purge: ok"
