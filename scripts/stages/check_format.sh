#!/usr/bin/env bash
# Checks that every C++ file of the project is laid out as .clang-format says (clang-format-14),
# and names each file that is not. With --fix, rewrites them in place instead.
#   scripts/stages/check_format.sh [--fix]
# The files are the project's own: everything under the source folders, nothing from a build
# folder or node_modules (the project holds no generated or third-party C++ in its tree).
set -euo pipefail
cd "$(dirname "$0")/../.."

mapfile -d '' files < <(find core platform spine standard widgets sim tests bench fuzz \
  -path '*/node_modules' -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if [ "${1:-}" = --fix ]; then
  clang-format-14 -i --style=file "${files[@]}"
  exit 0
fi
failing=()
for file in "${files[@]}"; do
  clang-format-14 --dry-run -Werror --style=file "$file" 2>/dev/null || failing+=("$file")
done
if [ ${#failing[@]} -gt 0 ]; then
  printf '%s\n' "${failing[@]}" >&2
  echo "check_format: ${#failing[@]} of ${#files[@]} files are not laid out as .clang-format" \
    "says; scripts/stages/check_format.sh --fix rewrites them, or see:" \
    "clang-format-14 --dry-run FILE" >&2
  exit 1
fi
echo "format: all ${#files[@]} C++ files laid out as .clang-format says"
