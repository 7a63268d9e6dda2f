#!/usr/bin/env bash
# Installs, from Debian's packages, what is missing of everything the build, the tests and the
# demo need, and the browser tests' driver; with --player, only what building the module and
# velomark-sim needs. Asks dpkg first: when nothing is missing it touches neither apt nor root.
#   scripts/install_deps.sh [--player]
set -euo pipefail

# What a player's build of the module and velomark-sim needs: scripts/stages/test_fresh_root.sh
# shows on a fresh Debian 12 root that the demo and the settings check need nothing more.
player_packages=(cmake g++ make libpng-dev nlohmann-json3-dev libboost-dev zlib1g-dev)

packages=(
  cmake g++ make
  libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev libstb-dev nlohmann-json3-dev libboost-dev chromium curl
  # HUD packs: zlib's deflate under our own zip reader and writer, natively and for both
  # Windows targets; the zip makers whose archives the reader is held to, and libzip (found through pkg-config), which it
  # is held to beside Python's zipfile
  zlib1g-dev libz-mingw-w64-dev p7zip-full libarchive-tools libzip-dev pkg-config
  python3 python3-pil fonts-dejavu-core
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
  zip unzip
  g++-multilib qemu-user googletest
  wine64 clang libclang-rt-14-dev valgrind
  # clang (clang++-14), lld (lld-link) and llvm (llvm-nm, llvm-undname): the Windows host
  # framework built in Microsoft's C++ ABI, and the names the plug-in imports from it
  lld llvm
  # the emulated guest that runs the 32-bit plug-in under wine32 (scripts/win32_guest/)
  qemu-system-x86 mmdebstrap e2fsprogs
  # the player's commands in a fresh Debian 12 root, from a clone of the committed tree
  # (scripts/stages/test_fresh_root.sh; mmdebstrap above makes the root)
  git
  # the layout and lint stages (scripts/stages/check_format.sh, scripts/stages/tidy.sh)
  clang-format-14 clang-tidy-14
  # the editor's save test watches its file calls (fsync before the rename, the folder after)
  strace
  # the compiler cache every build of the test command but the reproducibility rebuild uses
  # (scripts/lib/build_dirs.sh)
  ccache
)

# shellcheck source=scripts/lib/as_root.sh
. "$(dirname "$0")/lib/as_root.sh"

player=false
if [ "${1-}" = --player ]; then
  player=true
  packages=("${player_packages[@]}")
fi
# The browser tests' Node.js (18 or newer) and npm: Debian's, unless a node and an npm are on the
# PATH already. A newer Node.js's own package brings its own npm and conflicts with Debian's.
if ! $player && ! { command -v node && command -v npm; } >/dev/null; then
  packages+=(nodejs npm)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -qx 'install ok installed'; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -ne 0 ]; then
  echo "install_deps.sh: installing ${missing[*]}" >&2
  run_as_root "to run apt-get" apt-get update -qq
  run_as_root "to run apt-get" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq "${missing[@]}" >/dev/null
fi
if $player; then
  exit 0
fi

# The browser tests' driver, exactly as package-lock.json pins it, from the npm registry with the
# Node.js and npm on the PATH. playwright-core downloads no browser: the tests use Debian's
# chromium. Nothing is fetched when the installed copy already matches the lock.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  echo "install_deps.sh: the browser tests need Node.js 18 or newer and npm on the PATH" \
    "(Debian's packages nodejs and npm)" >&2
  exit 1
fi
browser_tests=$(cd "$(dirname "$0")/../tests/browser" && pwd)
locked=$(node -p "require('$browser_tests/package-lock.json').packages['node_modules/playwright-core'].version")
installed=$(node -p "try { require('$browser_tests/node_modules/playwright-core/package.json').version } catch { '' }")
if [ "$locked" != "$installed" ]; then
  (cd "$browser_tests" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts >/dev/null)
fi
