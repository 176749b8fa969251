#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, when any is missing, and
# fetches Debian's zlib sources for the web build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libpng-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libsdl2-dev
  xvfb xauth x11-apps libxtst-dev openbox
  clang clang-format libclang-rt-14-dev valgrind
  # The web build and its browser tests.
  emscripten chromium dpkg-dev
  # Installing and packaging: the pictures folder, the icons' scaling, the package's checks.
  libglib2.0-dev libswscale-dev lintian appstream desktop-file-utils man-db file
)
# The machine image brings its own Node and npm; Debian's are the fallback.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Emscripten's own zlib would be downloaded, which cannot work offline; the web build compiles
# Debian's zlib source package instead, unpacked once into the build tree: the version of the
# desktop's zlib1g-dev, so that both builds read the map files with the same zlib.
zlib_dir="$root/build/third_party/zlib"
if [ ! -f "$zlib_dir/zlib.h" ]; then
  "$root/scripts/enable-deb-src.sh"
  version=$(dpkg-query -W -f='${source:Version}' zlib1g-dev)
  work=$(mktemp -d)
  chmod 755 "$work" # apt fetches as its own user
  trap 'rm -rf "$work"' EXIT
  (cd "$work" && apt-get source --download-only -qq "zlib=$version" >/dev/null &&
    dpkg-source --no-check -x zlib_*.dsc unpacked >/dev/null) # apt checked the files' hashes
  mkdir -p "$(dirname "$zlib_dir")"
  rm -rf "$zlib_dir"
  mv "$work/unpacked" "$zlib_dir"
  echo "Unpacked Debian's zlib sources into ${zlib_dir#"$root"/}"
fi
