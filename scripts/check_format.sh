#!/usr/bin/env bash
# check_format.sh [SOURCE_ROOT]: fails when a .cpp/.h file of the project differs from what
# clang-format 14 makes of it with the root's .clang-format. Build folders (any folder with a
# CMakeCache.txt, or with CMakeFiles while CMake still configures it) and hidden folders are not
# looked at.
set -euo pipefail
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
cd "$root"
# The version is pinned: another one formats some constructs differently.
if ! command -v clang-format-14 >/dev/null; then
  echo "format: clang-format-14 is missing (scripts/deps.sh installs it)" >&2
  exit 1
fi
mapfile -d '' files < <(find . -type d \( -name '.?*' -o -exec test -e '{}/CMakeCache.txt' \; -o -exec test -d '{}/CMakeFiles' \; \) -prune \
  -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if ! printf '%s\0' "${files[@]}" | xargs -0 -n 16 -P "$(nproc)" clang-format-14 --dry-run -Werror; then
  echo "format: the files above differ from .clang-format; clang-format-14 -i <file> fixes them" >&2
  exit 1
fi
echo "format: ${#files[@]} files follow .clang-format"
