#!/usr/bin/env bash
# Lets `apt-get source` work: adds source entries for the Debian archive already configured
# (same addresses, suites, components and keys), and nothing else; the security archive is left
# out, its mirror here serves no sources. Does nothing when source entries exist.
set -euo pipefail

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
list=/etc/apt/sources.list
parts=/etc/apt/sources.list.d

has_sources() {
  grep -qsE '^[[:space:]]*deb-src[[:space:]]' "$list" "$parts"/*.list && return 0
  grep -qsE '^Types:.*\bdeb-src\b' "$parts"/*.sources
}
has_sources && exit 0

entries=""
# One-line entries: each "deb URI SUITE COMPONENTS" once more as deb-src.
if [ -f "$list" ]; then
  entries+=$(grep -v -- '-security' "$list" | sed -nE 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p')
fi
if [ -n "$entries" ]; then
  printf '%s\n' "$entries" | $sudo tee "$parts/water-demo-deb-src.list" >/dev/null
else
  # deb822 entries: each stanza of type deb once more with type deb-src.
  stanzas=""
  for f in "$parts"/*.sources; do
    [ -f "$f" ] || continue
    stanzas+=$(awk 'BEGIN { RS = ""; ORS = "\n\n" }
                    /(^|\n)Types:[^\n]*[ \t]deb([ \t\n]|$)/ && !/Suites:[^\n]*-security/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f")
    stanzas+=$'\n\n'
  done
  [ -n "${stanzas//[[:space:]]/}" ] || { echo "no Debian archive configured for apt" >&2; exit 1; }
  printf '%s' "$stanzas" | $sudo tee "$parts/water-demo-deb-src.sources" >/dev/null
fi
echo "Added source entries for the configured Debian archive; updating the package lists"
$sudo apt-get update -qq
