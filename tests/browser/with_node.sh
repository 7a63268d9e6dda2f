#!/bin/sh
# Runs a browser test's script with the node first on the PATH when the test runs, the one npm
# installed the driver with. Without a node there the test is skipped, saying why and what
# installs it: its words are the ones ctest's SKIP_REGULAR_EXPRESSION looks for (CMakeLists.txt).
#   with_node.sh SCRIPT [ARG...]
if ! command -v node >/dev/null 2>&1; then
  echo "Node.js is not on the PATH, so the browser test is skipped: scripts/install_deps.sh" \
    "installs Node.js, npm and the driver (with a Node.js 18 or newer and npm of your own:" \
    "npm ci in tests/browser)"
  exit 1
fi
exec node "$@"
