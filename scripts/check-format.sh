#!/usr/bin/env bash
# Fails, naming each file, when a tracked C++ source does not follow .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(git ls-files '*.cpp' '*.h' '*.c')
[ ${#sources[@]} -eq 0 ] && exit 0
if ! clang-format --dry-run -Werror "${sources[@]}"; then
  echo "Some sources are not formatted; run: git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format -i" >&2
  exit 1
fi
