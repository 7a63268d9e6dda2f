#!/usr/bin/env bash
# The native build and every test of its ctest, run in the contributor's fresh root: a Debian 12
# minbase root in which scripts/install_deps.sh alone has installed what the tests need
# (scripts/fresh_root/cached_dev_root.sh makes it once per change of that list). So a package the
# list lacks fails here, and the browser tests run with Debian's own Node.js, whatever this
# machine has. The root is used through an overlay thrown away after the run; the clone and the
# compiler cache are mounted at their own paths, so the build folder it leaves is the one the
# later stages use on this machine, whose own install holds the same packages.
#
# In the root, install_deps.sh runs again first and must find nothing missing.
#
#   scripts/stages/test_native.sh [BUILD] [-- CTEST_ARGUMENT...]   (default build/test)
# Needs root (chroot and mounts), through sudo if it is not.
set -euo pipefail
cd "$(dirname "$0")/../.."
repo=$PWD
. scripts/lib/as_root.sh
. scripts/lib/in_root.sh
rerun_as_root "for its chroot and mounts" "$0" "$@"
build=build/test
if [ $# -gt 0 ] && [ "$1" != -- ]; then
  build=$1
  shift
fi
[ "${1-}" = -- ] && shift

started=$SECONDS
dev_root=$(scripts/fresh_root/cached_dev_root.sh)/root
echo "TIME the contributor's fresh root ready: $((SECONDS - started)) s"
cache=${VELOMARK_CACHE:-/var/cache/velomark}
mkdir -p "$cache/ccache"
work=$(mktemp -d "${TMPDIR:-/var/tmp}/velomark-native.XXXXXX")
trap 'rm -rf --one-file-system "$work"' EXIT
mkdir "$work/upper" "$work/work" "$work/root"

# The root through an overlay of the contributor's root, thrown away with the run, with the clone
# and the compiler cache at their own paths and this machine's name servers.
mkdir "$work/upper/etc"
cp /etc/resolv.conf "$work/upper/etc/resolv.conf"
run_in_root() {
  in_root --overlay "$dev_root:$work" --sys --bind "$repo:$repo" \
    --bind "$cache/ccache:$cache/ccache" "$work/root" \
    HOME=/root VELOMARK_CACHE="$cache" bash -c "cd \"\$0\" && $1" "$repo"
}

quoted_ctest=$(printf ' %q' "$@")
# shellcheck disable=SC2016 # expanded in the root
run_in_root 'set -euo pipefail
  installed=$(scripts/install_deps.sh 2>&1) || { echo "$installed"; exit 1; }
  if grep "^install_deps.sh: installing" <<<"$installed"; then
    echo "test_native.sh: scripts/install_deps.sh found packages missing in the root where it" \
      "had installed everything" >&2
    exit 1
  fi
  echo "in the fresh root: Node.js $(node --version), npm $(npm --version)," \
    "$(chromium --version 2>/dev/null | head -n 1)"
  . scripts/lib/build_dirs.sh
  test_build '"$build"' -DCMAKE_BUILD_TYPE=Release -DVELOMARK_BUILD_BENCH=ON
  echo "TIME the native build: $((SECONDS)) s"
  scripts/stages/run_ctest.sh '"$build$quoted_ctest"
echo "TIME the native stage: $((SECONDS - started)) s"
