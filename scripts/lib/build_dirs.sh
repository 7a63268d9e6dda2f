# Sourced by every script that builds: the one way the project configures and builds a folder,
# only the targets a script needs, two jobs at a time. Run from the source tree's root.
#
#   . scripts/lib/build_dirs.sh
#   configure_and_build DIR [CMAKE_OPTION...] [-- TARGET...]   all targets without "--"
#   test_build DIR [CMAKE_OPTION...] [-- TARGET...]            the same, warnings as errors
#   build_native DIR TARGET...       configured as scripts/test.sh does if it is not yet
#   build_player                     a player's module and velomark-sim, in $player_build
#   build_windows_x86_64 TARGET...   in $windows_x86_64, for wine64
#   build_windows_i686 DIR [CMAKE_OPTION...] [-- TARGET...]   the shipped 32-bit Windows build
#   build_linux_i686 DIR [CMAKE_OPTION...] [-- TARGET...]     32-bit x86 Linux, for qemu-i386

windows_x86_64=$PWD/build/windows-x86_64
# A player's build is build/release, unless VELOMARK_PLAYER_BUILD names a build folder configured
# elsewhere: the docs' tests run the players' scripts against the test build that way
# (tests/docs/docs_commands_test.py), and build_player then only brings it up to date.
player_build=${VELOMARK_PLAYER_BUILD:-$PWD/build/release}

# The compiler cache: ccache, where it is installed, for every build but the reproducibility
# rebuild (which sets VELOMARK_NO_CCACHE=1, since its point is to build again from nothing). It
# lives outside the clone, in ${VELOMARK_CACHE:-/var/cache/velomark}/ccache when that folder can
# be written (else in ccache's own folder of the user), so a new clone of the same commit
# compiles nothing again; paths under the clone are hashed relative to it, so a clone at another
# path shares it too. A cached object is what the compiler would have written for the same
# preprocessed source and flags, so a build from the cache is the build from nothing.
use_compiler_cache() {
  if [ -n "${VELOMARK_NO_CCACHE:-}" ] || ! command -v ccache >/dev/null; then
    # A folder configured with the cache before must not keep using it.
    launchers=(-DCMAKE_CXX_COMPILER_LAUNCHER= -DCMAKE_C_COMPILER_LAUNCHER=)
    return
  fi
  local cache=${VELOMARK_CACHE:-/var/cache/velomark}
  if mkdir -p "$cache/ccache" 2>/dev/null && [ -w "$cache/ccache" ]; then
    export CCACHE_DIR=$cache/ccache
  fi
  export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
  launchers=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
}

configure_and_build() {
  local dir=$1
  shift
  local options=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    options+=("$1")
    shift
  done
  [ $# -gt 0 ] && shift
  local launchers
  use_compiler_cache
  cmake -S . -B "$dir" "${launchers[@]}" "${options[@]}" >/dev/null
  if [ $# -gt 0 ]; then
    cmake --build "$dir" -j2 --target "$@"
  else
    cmake --build "$dir" -j2
  fi
}

# The project's own test stages treat warnings as errors; an ordinary build does not.
test_build() {
  local dir=$1
  shift
  configure_and_build "$dir" -DVELOMARK_WERROR=ON "$@"
}

# The native test build, optimised so that the optimiser's warnings are seen too.
build_native() {
  local dir=$1
  shift
  if [ -f "$dir/CMakeCache.txt" ]; then
    local launchers
    use_compiler_cache
    cmake --build "$dir" -j2 --target "$@"
  else
    test_build "$dir" -DCMAKE_BUILD_TYPE=Release -- "$@"
  fi
}

build_windows_x86_64() {
  test_build "$windows_x86_64" --no-warn-unused-cli \
    -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-x86_64-w64-mingw32.cmake \
    -DCMAKE_BUILD_TYPE=Release -DVELOMARK_BUILD_TESTS=OFF -- "$@"
}

# What a player builds and runs (scripts/build_sim.sh, scripts/check_settings.sh,
# scripts/demo.sh): optimised, no tests, warnings not errors. Prints only the build's errors.
build_player() {
  if [ -n "${VELOMARK_PLAYER_BUILD:-}" ]; then
    cmake --build "$player_build" -j2 --target velomark velomark-sim >/dev/null
    return
  fi
  configure_and_build "$player_build" -DCMAKE_BUILD_TYPE=Release -DVELOMARK_BUILD_TESTS=OFF \
    -- velomark velomark-sim >/dev/null
}

build_windows_i686() {
  local dir=$1
  shift
  test_build "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686-w64-mingw32.cmake \
    -DCMAKE_BUILD_TYPE=Release -DVELOMARK_BUILD_TESTS=OFF "$@"
}

build_linux_i686() {
  local dir=$1
  shift
  test_build "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686-linux.cmake "$@"
}
