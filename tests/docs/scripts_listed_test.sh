#!/usr/bin/env bash
# Every file of scripts/ is in CONTRIBUTING.md's table of scripts, so a new script cannot go
# unexplained; fails naming each one that is missing.
#   tests/docs/scripts_listed_test.sh <source tree>
set -euo pipefail
root=$1
missing=0
while IFS= read -r script; do
  if ! grep -qF "| \`$script\` |" "$root/CONTRIBUTING.md"; then
    echo "scripts_listed_test.sh: $script is not in the scripts table of CONTRIBUTING.md" >&2
    missing=$((missing + 1))
  fi
done < <(cd "$root" && find scripts -type f ! -name '*.pyc' | sort)
[ "$missing" -eq 0 ] || exit 1
echo "scripts_listed_test.sh: every script is in CONTRIBUTING.md"
