#!/usr/bin/env bash
# scripts/install-deps.sh on a machine where nothing is installed, with apt and dpkg replaced by
# recorders: the desktop part asks for the desktop's packages only and leaves apt's sources and
# zlib's sources alone; the web part adds Emscripten and Chromium and fetches zlib's sources.
set -euo pipefail
source_root="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# A checkout of the script alone, whose source-list step only records that it ran.
setup() {
  rm -rf "$work/root" "$work/bin" "$work/log"
  mkdir -p "$work/root/scripts" "$work/bin"
  cp "$source_root/scripts/install-deps.sh" "$work/root/scripts/"
  printf '#!/bin/sh\necho enable-deb-src >>"%s/log"\n' "$work" >"$work/root/scripts/enable-deb-src.sh"
  # Nothing is installed; zlib1g-dev's source version for the web part.
  printf '#!/bin/sh\ncase "$*" in *source:Version*) echo 1:1.0 ;; *) exit 1 ;; esac\n' >"$work/bin/dpkg-query"
  printf '#!/bin/sh\necho "apt-get $*" >>"%s/log"\n' "$work" >"$work/bin/apt-get"
  printf '#!/bin/sh\nmkdir -p unpacked && touch unpacked/zlib.h\n' >"$work/bin/dpkg-source"
  printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
  chmod +x "$work/root/scripts/"*.sh "$work/bin/"*
  touch "$work/log"
}

installed() { grep '^apt-get install' "$work/log" || true; }

# The desktop: its build's packages, nothing of the web's, apt's sources untouched.
setup
PATH="$work/bin:$PATH" "$work/root/scripts/install-deps.sh" desktop >/dev/null
for p in cmake g++ libsdl2-dev libpng-dev libgtest-dev; do
  installed | grep -qw -- "$p" || fail "desktop: $p not installed: $(installed)"
done
for p in emscripten chromium dpkg-dev clang-format xvfb; do
  installed | grep -qw -- "$p" && fail "desktop installs $p: $(installed)"
done
grep -q enable-deb-src "$work/log" && fail "desktop edits apt's sources"
grep -q 'apt-get source' "$work/log" && fail "desktop fetches zlib's sources"
[ -e "$work/root/build" ] && fail "desktop unpacks zlib's sources"

# With no part named, the desktop is meant.
setup
PATH="$work/bin:$PATH" "$work/root/scripts/install-deps.sh" >/dev/null
installed | grep -qw emscripten && fail "no part named installs the web's tools"

# The web part: Emscripten, Chromium, and Debian's zlib sources unpacked into the build tree.
setup
PATH="$work/bin:$PATH" "$work/root/scripts/install-deps.sh" desktop web >/dev/null
for p in cmake emscripten chromium dpkg-dev; do
  installed | grep -qw -- "$p" || fail "desktop web: $p not installed: $(installed)"
done
grep -q enable-deb-src "$work/log" || fail "web: apt's source entries not added"
grep -q 'apt-get source --download-only -qq zlib=1:1.0' "$work/log" || fail "web: zlib's sources not fetched"
[ -f "$work/root/build/third_party/zlib/zlib.h" ] || fail "web: zlib's sources not unpacked"

# Everything ./run-tests needs.
setup
PATH="$work/bin:$PATH" "$work/root/scripts/install-deps.sh" all >/dev/null
for p in cmake xvfb clang-format valgrind emscripten chromium; do
  installed | grep -qw -- "$p" || fail "all: $p not installed: $(installed)"
done

# A part it does not know is refused.
setup
if PATH="$work/bin:$PATH" "$work/root/scripts/install-deps.sh" window 2>/dev/null; then
  fail "an unknown part is accepted"
fi
[ -s "$work/log" ] && fail "an unknown part still installs: $(cat "$work/log")"
echo "install-deps.sh: desktop, web and all install what they should"
