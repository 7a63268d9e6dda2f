#!/usr/bin/env bash
# Builds the plug-in for 32-bit Windows with MinGW-w64, checks the DLL's headers and its binding to
# the host framework, and packs what a player installs: build/windows-i686/Velomark.zip, to be
# unzipped into the game's folder. Beside it, in the same build, the 32-bit simulator that plays
# scenarios with that very plug-in: build/windows-i686/sim/velomark-sim.exe (with the program proper
# beside it, velomark-sim-program.dll) and the host framework built the platform's way that it loads
# the plug-in into, build/windows-i686/sim/SAMPFUNCS.dll; and packed from them with their .cmd
# files, the players' tools that check and preview their install:
# build/windows-i686/VelomarkTools.zip (scripts/tools/pack_tools.sh). The shipped files are
# stripped, both zips are the same bytes for every build of one commit, and
# build/windows-i686/SHA256SUMS holds their checksums; each shipped file's version resource is read
# back. Fails on the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/windows-i686
. scripts/lib/build_dirs.sh
# The plug-in, the platform-ABI host (sim/SAMPFUNCS.dll) and the simulator; and the plug-in's
# objects bound by GCC's names instead, which the check below must refuse.
build_windows_i686 "$build" -DVELOMARK_BUILD_SIM=ON \
  -- velomark velomark-sim velomark_platform_abi_host_dll velomark_gcc_names

host=$build/sim/SAMPFUNCS.dll
scripts/tools/check_dll.sh "$build/Velomark.sf" "$host"

# The check catches a plug-in that a host built the platform's way could not load.
if scripts/tools/check_dll.sh "$build/VelomarkGccNames.sf" "$host" >"$build/gcc-names.check" 2>&1 ||
  ! grep -q 'by its GCC name' "$build/gcc-names.check"; then
  cat "$build/gcc-names.check" >&2
  echo "build_windows.sh: check_dll.sh did not refuse the plug-in bound by GCC's names" >&2
  exit 1
fi
echo "build_windows.sh: check_dll.sh refuses the plug-in bound by GCC's names" \
  "($(grep -c 'by its GCC name' "$build/gcc-names.check") names)"

# What players get: the stripped plug-in with its settings, textures and read-me, and the tools,
# each zip the same bytes for every build of one commit; their checksums beside them.
scripts/tools/pack_plugin.sh "$build"
scripts/tools/pack_tools.sh "$build"
(cd "$build" && sha256sum Velomark.zip VelomarkTools.zip >SHA256SUMS)

# Every shipped file names the version and the commit, read back from the zips.
. scripts/lib/check_version.sh
. scripts/lib/release_files.sh
shipped=$build/shipped
rm -rf "$shipped"
mkdir -p "$shipped"
unzip -q "$build/Velomark.zip" -d "$shipped/plugin"
unzip -q "$build/VelomarkTools.zip" -d "$shipped/tools"
failures=0
for file in plugin/SAMPFUNCS/Velomark.sf "tools/$tools_programs/velomark-sim.exe" \
  "tools/$tools_programs/velomark-sim-program.dll" "tools/$tools_programs/SAMPFUNCS.dll"; do
  check_version_resource "$shipped/$file" "$(basename "$file")" || failures=$((failures + 1))
done
check_version_line "$(head -n 1 "$shipped/plugin/SAMPFUNCS/Velomark/Read me.txt")" Velomark \
  "the first line of the plug-in's read-me" || failures=$((failures + 1))
check_version_line "$(head -n 1 "$shipped/tools/$tools_folder/Read me.txt")" "Velomark tools" \
  "the first line of the tools' read-me" || failures=$((failures + 1))
if [ "$failures" -ne 0 ]; then
  echo "build_windows.sh: the shipped files do not all say the version ($failures problems)" >&2
  exit 1
fi
echo "build_windows.sh: Velomark.sf, velomark-sim.exe, velomark-sim-program.dll, SAMPFUNCS.dll" \
  "and both read-me files name version $expected_version, commit ${expected_commit:0:12}"
echo "build_windows.sh: $build/SHA256SUMS:"
sed 's/^/  /' "$build/SHA256SUMS"
echo "build_windows.sh: the 32-bit simulator $build/sim/velomark-sim.exe and the platform-ABI" \
  "host $host play scenarios with that Velomark.sf"
