#!/usr/bin/env bash
# Builds the plug-in for 32-bit Windows with MinGW-w64, checks the DLL's headers and its binding
# to the host framework, and packs what a player installs: build/windows-i686/Velomark.zip, to be
# unzipped into the game's folder. Beside it, in the same build, the 32-bit simulator that plays
# scenarios with that very plug-in: build/windows-i686/sim/velomark-sim.exe (with the program
# proper beside it, velomark-sim-program.dll) and the host framework built the platform's way that
# it loads the plug-in into, build/windows-i686/sim/SAMPFUNCS.dll; and packed from them with
# their .cmd files, the players' tools that check and preview their install:
# build/windows-i686/VelomarkTools.zip (scripts/pack_tools.sh).
# Fails on the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/windows-i686
. scripts/build_dirs.sh
# The plug-in, the platform-ABI host (sim/SAMPFUNCS.dll) and the simulator; and the plug-in's
# objects bound by GCC's names instead, which the check below must refuse.
build_windows_i686 "$build" -DVELOMARK_BUILD_SIM=ON \
  -- velomark velomark-sim velomark_platform_abi_host_dll velomark_gcc_names

host=$build/sim/SAMPFUNCS.dll
scripts/check_dll.sh "$build/Velomark.sf" "$host"

# The check catches a plug-in that a host built the platform's way could not load.
if scripts/check_dll.sh "$build/VelomarkGccNames.sf" "$host" >"$build/gcc-names.check" 2>&1 ||
  ! grep -q 'by its GCC name' "$build/gcc-names.check"; then
  cat "$build/gcc-names.check" >&2
  echo "build_windows.sh: check_dll.sh did not refuse the plug-in bound by GCC's names" >&2
  exit 1
fi
echo "build_windows.sh: check_dll.sh refuses the plug-in bound by GCC's names" \
  "($(grep -c 'by its GCC name' "$build/gcc-names.check") names)"

# The package: the plug-in beside the host framework's other plug-ins, and its own folder with
# the settings file and the textures.
package=$build/package
rm -rf "$package" "$build/Velomark.zip"
mkdir -p "$package/SAMPFUNCS"
cp "$build/Velomark.sf" "$package/SAMPFUNCS/"
cp -R assets/SAMPFUNCS/Velomark "$package/SAMPFUNCS/"
(cd "$package" && zip -q -r -X ../Velomark.zip SAMPFUNCS)

expected=$(
  printf '%s\n' SAMPFUNCS/Velomark.sf SAMPFUNCS/Velomark/Velomark.ini \
    SAMPFUNCS/Velomark/star/star.png
  for name in pistol shotgun smg assault; do echo "SAMPFUNCS/Velomark/crosshairs/$name.png"; done
  for name in 0 1 2 3 4 5 6 7 8 9 dollar + -; do
    echo "SAMPFUNCS/Velomark/characters/$name.png"
  done
)
actual=$(unzip -Z1 "$build/Velomark.zip" | grep -v '/$')
if ! diff <(sort <<<"$expected") <(sort <<<"$actual"); then
  echo "build_windows.sh: $build/Velomark.zip does not hold exactly the plug-in, its settings" \
    "file and its 18 textures (diff above: < expected, > packed)" >&2
  exit 1
fi
if ! unzip -p "$build/Velomark.zip" SAMPFUNCS/Velomark.sf | cmp -s - "$build/Velomark.sf"; then
  echo "build_windows.sh: the Velomark.sf packed is not the one checked" >&2
  exit 1
fi
echo "build_windows.sh: $build/Velomark.zip holds $(wc -l <<<"$actual") files:" \
  "SAMPFUNCS/Velomark.sf, the settings file and the 18 textures"
echo "build_windows.sh: the 32-bit simulator $build/sim/velomark-sim.exe and the platform-ABI" \
  "host $host play scenarios with that Velomark.sf"

scripts/pack_tools.sh "$build"
