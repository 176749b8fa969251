#!/usr/bin/env bash
# Installs the Debian packages a use of the checkout needs, when any is missing:
#   scripts/install-deps.sh desktop        building the release preset and running the demo
#   scripts/install-deps.sh desktop web    and the web page: Emscripten, Node, Debian's zlib sources
#   scripts/install-deps.sh all            everything ./run-tests runs (tests, checks, web, browser)
# Only the web part edits apt's sources (to fetch zlib's sources).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

desktop=(
  cmake ninja-build g++ pkg-config
  zlib1g-dev libpng-dev
  # Pictures: JPEG through libjpeg-turbo, its EXIF orientation through libexif.
  libjpeg62-turbo-dev libexif-dev
  # Clips: libwebp's animation encoder, FFmpeg's libraries; their tools decode clips in tests.
  libwebp-dev libavformat-dev libavcodec-dev libswscale-dev libavutil-dev webp ffmpeg
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libsdl2-dev
  # The pictures folder (GLib's user folders); the icons' scaling (libswscale, above).
  libglib2.0-dev
  # The release preset builds the test suites and the benchmarks beside the programs.
  libgtest-dev libgmock-dev libbenchmark-dev
)
# What the suites run beyond the build: X servers for the window tests, the format check, the
# sanitizers' and fuzzers' compiler, Valgrind.
tests=(
  xvfb xauth x11-apps libxtst-dev openbox
  clang clang-format libclang-rt-14-dev valgrind
  # Installing and packaging: the package's checks.
  lintian appstream desktop-file-utils man-db file
)
# The web build and its browser tests; dpkg-dev unpacks zlib's source package.
web=(emscripten chromium dpkg-dev)

packages=()
with_web=false
[ $# -gt 0 ] || set -- desktop
for part in "$@"; do
  case "$part" in
    desktop) packages+=("${desktop[@]}") ;;
    web) packages+=("${web[@]}"); with_web=true ;;
    all) packages+=("${desktop[@]}" "${tests[@]}" "${web[@]}"); with_web=true ;;
    *) echo "install-deps.sh: unknown part '$part' (desktop, web or all)" >&2; exit 2 ;;
  esac
done
if $with_web; then
  # The machine image brings its own Node and npm; Debian's are the fallback.
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi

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

$with_web || exit 0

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
