#!/usr/bin/env bash
# water-assets <generator>: the four files it writes have exactly these SHA-256 digests, drawn
# in one piece and drawn as bands of the pool picture joined, so a change to the drawing or to
# the noise that moves a single byte fails here. (The page draws the same files in the browser
# and is compared with these.) A bad band or pool file is refused with one line naming it.
set -euo pipefail
generator="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# A new zlib deflates the same pixels to other bytes: map1.dat and map2.dat move then too,
# while sky.raw and stone3.raw, the pixels as they are, do not.
expected="9b4a1a33a5c03e0f5405424e008b6b4432785d7da4d217e343ea448c4b6695c6  map1.dat
37dcc909bcfecb8dd5055a18ede9bf2d8ead30cedc435b7d51364ac4f037b9ca  map2.dat
c63f9e0bec068135924f3a96ad1afca51e2ffa41565d176cad38882d15873676  sky.raw
794cd7f5ef848ce01ff8360a31bb68815387b6ea1092f3c756f2b52da0ed3150  stone3.raw"

digests() { (cd "$1" && sha256sum map1.dat map2.dat sky.raw stone3.raw); }

mkdir "$work/whole"
"$generator" "$work/whole"
[ "$(digests "$work/whole")" = "$expected" ] || fail "drawn in one piece: $(digests "$work/whole")"

# Uneven bands, one of them empty, in the order of their rows.
mkdir "$work/bands"
bands=("0 1" "1 0" "1 340" "341 682" "1023 1")
for band in "${bands[@]}"; do
  read -r first count <<<"$band"
  "$generator" --pool-rows "$first" "$count" "$work/band-$first-$count"
  [ "$(stat -c %s "$work/band-$first-$count")" -eq $((count * 1024 * 3)) ] ||
    fail "rows $first +$count: $(stat -c %s "$work/band-$first-$count") bytes"
  cat "$work/band-$first-$count" >>"$work/pool"
done
"$generator" --pool "$work/pool" "$work/bands"
[ "$(digests "$work/bands")" = "$expected" ] || fail "drawn in bands: $(digests "$work/bands")"

# Refusals: the exit status and the one line that says why.
head -c 3145727 "$work/pool" >"$work/short"
cp "$work/pool" "$work/long" && printf x >>"$work/long"
refusals=(
  "2|rows 1000 and 25 are not within the pool's 1024|--pool-rows 1000 25 $work/x"
  "2|rows -1 and 2 are not within the pool's 1024|--pool-rows -1 2 $work/x"
  "2|rows 0 and 2x are not within the pool's 1024|--pool-rows 0 2x $work/x"
  "1|$work/short: 3145727 bytes, the pool picture is 3145728|--pool $work/short $work/out"
  "1|$work/long: more bytes, the pool picture is 3145728|--pool $work/long $work/out"
  "1|$work/missing: No such file or directory|--pool $work/missing $work/out"
  "1|$work: Is a directory|--pool $work $work/out"
  "2|usage: |--pool $work/pool"
)
for refusal in "${refusals[@]}"; do
  IFS='|' read -r status message arguments <<<"$refusal"
  set +e
  # shellcheck disable=SC2086 # the arguments are words
  err=$("$generator" $arguments 2>&1 >/dev/null)
  got=$?
  set -e
  [ "$got" -eq "$status" ] || fail "$arguments: exit status $got, not $status"
  [[ "$err" == *"$message"* ]] || fail "$arguments: said \"$err\", not \"$message\""
done
[ ! -e "$work/out" ] || fail "a refused pool file left files behind"
echo "the generator's files are the pinned ones, whole and in bands; bad bands and pool files refused"
