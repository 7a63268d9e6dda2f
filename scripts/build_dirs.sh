# Sourced by the test stages that compare the native build with the Windows one: configures and
# builds, in each, only the targets a stage needs.
#
#   . scripts/build_dirs.sh
#   build_native DIR TARGET...       configured (Release, as in scripts/test.sh) if it is not yet
#   build_windows_x86_64 TARGET...   in $windows_x86_64, for wine64

windows_x86_64=$PWD/build/windows-x86_64

build_native() {
  local dir=$1
  shift
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DVELOMARK_WERROR=ON >/dev/null
  fi
  cmake --build "$dir" -j2 --target "$@"
}

build_windows_x86_64() {
  cmake -S . -B "$windows_x86_64" --no-warn-unused-cli \
    -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-x86_64-w64-mingw32.cmake \
    -DCMAKE_BUILD_TYPE=Release -DVELOMARK_BUILD_TESTS=OFF -DVELOMARK_WERROR=ON >/dev/null
  cmake --build "$windows_x86_64" -j2 --target "$@"
}
