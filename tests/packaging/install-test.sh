#!/usr/bin/env bash
# `cmake --install` into a scratch DESTDIR: exactly the expected files; both programs, run from
# an unrelated folder with an empty environment, find their data beside their executable; the
# menu entry, manual pages, metainfo and icons pass their tools' checks.
# Usage: install-test.sh BUILD_DIR VERSION
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/installed-checks.sh" "$1" "$2" install
trap 'rm -rf "$scratch"' EXIT
DESTDIR="$scratch/root" cmake --install "$build" --prefix /usr >/dev/null

diff -u "$here/installed-files.txt" <(files_under "$scratch/root") ||
  fail "cmake --install laid out other files than expected (- expected, + installed)"

mkdir "$scratch/away"
reference=$(reference_picture "$scratch")
check_programs_run_from_anywhere "$scratch/root/usr/bin" "$scratch/away" "$reference"
check_desktop_files "$scratch/root"

# The installed images are the ones read, not the build tree's: with sky and stone swapped in
# the installed copy the picture changes.
data=$scratch/root/usr/share/water-demo
mv "$data/sky.raw" "$data/swap" && mv "$data/stone3.raw" "$data/sky.raw" && mv "$data/swap" "$data/stone3.raw"
mkdir "$scratch/swapped"
(cd "$scratch/swapped" && env -i "$scratch/root/usr/bin/water-capture" --frames 10 >/dev/null 2>&1) ||
  fail "water-capture over the swapped images failed"
! cmp -s "$scratch/swapped/frame-0009.png" "$reference" ||
  fail "swapping the installed images changed nothing: the program read other images"
echo "installed tree: files, both programs from $scratch/away, desktop entry, manual pages, metainfo, icons: ok"
