# Checks of an installed water-demo under a root folder ("" for the system's own), shared by the
# install and the package tests. Sourced with the test's arguments (BUILD_DIR VERSION) and a
# name for its scratch folder: sets $build (absolute), $version and $scratch.
build=$(cd "$1" && pwd)
version=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/water-$3-XXXXXX")

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The files under root/usr, one absolute path a line, sorted.
files_under() {
  (cd "$1/" && find usr -type f -o -type l) | sed 's|^|/|' | LC_ALL=C sort
}

# The build tree's own picture of frame 9, made in its data folder as the README says.
reference_picture() {
  local out=$1
  (cd "$build/data" && WATER_IMAGE_DIR="$build/data" "$build/tools/water-capture" --frames 10 \
    --output "$out/reference-%d.png" >/dev/null 2>&1) || fail "the build tree's water-capture failed"
  echo "$out/reference-9.png"
}

# Both programs, started from `away` (a folder outside the checkout) with an empty environment,
# find their data: the capture writes into that folder a picture equal to `reference`, and the
# window program starts under Xvfb, reads its images and quits on SIGTERM.
check_programs_run_from_anywhere() {
  local bin=$1 away=$2 reference=$3
  for program in water-demo water-capture; do
    [ "$(env -i "$bin/$program" --version)" = "$program $version" ] ||
      fail "$program --version does not print '$program $version'"
  done
  (cd "$away" && env -i "$bin/water-capture" --frames 10 >"$away/capture.log" 2>&1) ||
    fail "water-capture from $away: $(cat "$away/capture.log")"
  cmp -s "$away/frame-0009.png" "$reference" ||
    fail "the installed water-capture's frame-0009.png differs from the build tree's"

  # -ac: the cleared environment holds no X authority.
  local log=$away/demo.log status=0
  (cd "$away" && xvfb-run -a -s "-screen 0 640x480x24 -ac" sh -c \
    'exec env -i DISPLAY="$DISPLAY" timeout --preserve-status -s TERM 3 "$0" >"$1" 2>&1' "$bin/water-demo" "$log") ||
    status=$?
  [ "$status" -eq 0 ] || fail "water-demo under Xvfb ended with status $status: $(cat "$log")"
  grep -q "GL version" "$log" || fail "water-demo did not start its view: $(cat "$log")"
  ! grep -q "Couldn't open\|doesn't look like" "$log" || fail "water-demo missed its images: $(cat "$log")"
}

# The menu entry, the manual pages and the AppStream metadata as their own tools check them.
check_desktop_files() {
  local root=$1
  desktop-file-validate "$root/usr/share/applications/water-demo.desktop" ||
    fail "desktop-file-validate rejects the menu entry"
  local page warnings
  for page in water-demo water-capture; do
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
      man --warnings -E UTF-8 -l "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man warns about $page.1: $warnings"
  done
  appstreamcli validate --no-net "$root/usr/share/metainfo/example.waterdemo.WaterDemo.metainfo.xml" ||
    fail "appstreamcli rejects the metainfo file"
  local size
  for size in 16 22 24 32 48 64 128 256 512; do
    file "$root/usr/share/icons/hicolor/${size}x${size}/apps/water-demo.png" |
      grep -q "PNG image data, $size x $size," || fail "the ${size}x${size} icon is not a PNG of that size"
  done
}
