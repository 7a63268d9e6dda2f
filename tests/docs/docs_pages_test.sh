#!/usr/bin/env bash
# Fails while a page of docs/ that is written from the sources differs from what its writer
# writes now, naming the first difference and the command that writes the page anew.
#   tests/docs/docs_pages_test.sh PAGE WRITER [ARGUMENT...]
set -euo pipefail
page=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$@" >"$work/written"
if ! diff -u "$page" "$work/written" >"$work/differences"; then
  head -n 20 "$work/differences" >&2
  echo "docs_pages_test.sh: $page is stale: scripts/update_docs.sh writes it anew" >&2
  exit 1
fi
echo "docs_pages_test.sh: $page is current"
