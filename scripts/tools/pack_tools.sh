#!/usr/bin/env bash
# Packs the players' tools from a Windows build: BUILD/VelomarkTools.zip. Everything in it is under
# one folder, "Velomark tools/" (scripts/lib/release_files.sh), so that unzipping it anywhere, the
# game folder included, adds that folder and nothing beside it. At its top: the .cmd files a player
# drops a game folder or a pack on (or opens inside the game folder) and the guide, all from
# assets/tools/, the change log, CHANGELOG.md, as Changelog.txt, and the licences of the code of
# others built into the programs (scripts/tools/licence_notices.py); the text files get Windows'
# line ends (CRLF) here, and the guide the version on its first line. In its folder "program/":
# velomark-sim.exe, every DLL of the build it loads, and the simulated host framework,
# SAMPFUNCS.dll, which it loads by its full path (sim/host/framework_dll.h), each stripped; and
# the .cmd files of assets/tools/program/, which the tools call. The zip is the same bytes for
# every build of one commit (scripts/tools/pack_zip.py). Fails unless the zip holds exactly these,
# as packed, no program in it needs a DLL that is neither packed nor Windows' own, and none imports
# SAMPFUNCS.dll by its name, which Windows could find in a game folder.
#
# Usage: scripts/tools/pack_tools.sh BUILD
#   (a Windows build folder with sim/velomark-sim.exe built)
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib/release_files.sh

build=$1
sim=$build/sim
zip_file=$build/VelomarkTools.zip
package=$build/tools-package
top=$package/$tools_folder
programs=$package/$tools_programs
host_dll=SAMPFUNCS.dll
objdump=$(sed -n 's/^CMAKE_OBJDUMP:FILEPATH=//p' "$build/CMakeCache.txt")
nm=$(sed -n 's/^CMAKE_NM:FILEPATH=//p' "$build/CMakeCache.txt")
[ -x "$objdump" ] || { echo "pack_tools.sh: $build is not a configured Windows build" >&2; exit 1; }
# Windows' own DLLs, which every Windows has (compared in lower case).
system_dlls=" kernel32.dll msvcrt.dll user32.dll advapi32.dll ntdll.dll shell32.dll ole32.dll
  ws2_32.dll mswsock.dll gdi32.dll bcrypt.dll "

fail() { echo "pack_tools.sh: $*" >&2; exit 1; }
[ -f "$sim/velomark-sim.exe" ] || fail "$sim/velomark-sim.exe is not built"
[ -f "$sim/$host_dll" ] || fail "$sim/$host_dll is not built"

imports() { "$objdump" -p "$1" | awk '/DLL Name:/ {print tolower($3)}'; }

rm -rf "$package" "$zip_file"
mkdir -p "$programs"
strip_shipped "$build" "$sim/velomark-sim.exe" "$programs/velomark-sim.exe"
strip_shipped "$build" "$sim/$host_dll" "$programs/$host_dll"
# The build's DLLs the program loads, and theirs in turn.
pending=("$programs/velomark-sim.exe")
originals=("$sim/velomark-sim.exe")
while [ ${#pending[@]} -gt 0 ]; do
  program=${pending[0]}
  pending=("${pending[@]:1}")
  for dll in $(imports "$program"); do
    [ "$dll" != "${host_dll,,}" ] ||
      fail "$(basename "$program") imports $host_dll by its name, which Windows could find in" \
        "the game folder: load it by its full path (sim/host/framework_dll.h)"
    [[ $system_dlls == *" $dll "* ]] && continue
    packed=$(find "$programs" -maxdepth 1 -iname "$dll" | head -1)
    [ -n "$packed" ] && continue
    built=$(find "$sim" "$build" -maxdepth 1 -iname "$dll" | head -1)
    [ -n "$built" ] ||
      fail "$(basename "$program") needs $dll, which is neither built nor Windows' own"
    strip_shipped "$build" "$built" "$programs/$(basename "$built")"
    originals+=("$built")
    pending+=("$programs/$(basename "$built")")
  done
done
version=$(release_value "$build" PRODUCT_VERSION)
for file in assets/tools/*; do
  case $file in
    assets/tools/program) ;;
    *.cmd | *.txt) to_crlf "$file" "$top/$(basename "$file")" "$version" ;;
    *) fail "$file: assets/tools holds only .cmd files, the guide and program/" ;;
  esac
done
# What the .cmd files call, beside the programs.
for file in assets/tools/program/*; do
  case $file in
    *.cmd) to_crlf "$file" "$programs/$(basename "$file")" ;;
    *) fail "$file: assets/tools/program holds only the .cmd files the tools call" ;;
  esac
done
to_crlf CHANGELOG.md "$top/Changelog.txt"
# The notices of the code of others in the programs, read from the files as built (the stand-in
# host, built without any runtime, holds none).
scripts/tools/licence_notices.py "$nm" "$package/Licences.txt" "${originals[@]}"
to_crlf "$package/Licences.txt" "$top/Licences.txt"
rm "$package/Licences.txt"
SOURCE_DATE_EPOCH=$(release_value "$build" SOURCE_DATE_EPOCH) \
  scripts/tools/pack_zip.py "$zip_file" "$package"

# The zip holds exactly the package, byte for byte, everything under its one folder, and every
# text file has Windows' line ends.
expected=$(cd "$package" && find . -type f | sed 's|^\./||')
actual=$(unzip -Z1 "$zip_file" | grep -v '/$')
if ! diff <(sort <<<"$expected") <(sort <<<"$actual"); then
  fail "$zip_file does not hold exactly the tools (diff above: < expected, > packed)"
fi
outside=$(unzip -Z1 "$zip_file" | grep -v "^$tools_folder/" || true)
[ -z "$outside" ] || fail "$zip_file holds entries outside '$tools_folder/': $outside"
while IFS= read -r name; do
  unzip -p "$zip_file" "$name" | cmp -s - "$package/$name" || fail "$name is packed damaged"
  case $name in
    *.cmd | *.txt)
      if ! unzip -p "$zip_file" "$name" | awk '!/\r$/ { bare = 1 } END { exit bare }'; then
        fail "$name has a line without Windows' line end"
      fi
      ;;
  esac
done <<<"$actual"
for needed in "$tools_programs/velomark-sim.exe" "$tools_programs/$host_dll" \
  "$tools_folder/Check settings.cmd" "$tools_folder/Preview HUD.cmd" \
  "$tools_folder/Edit layout.cmd" "$tools_folder/Share my HUD.cmd" \
  "$tools_folder/Try HUD pack.cmd" "$tools_folder/Update Velomark.cmd" \
  "$tools_folder/Undo last install.cmd" "$tools_folder/Back to the bundled HUD.cmd" \
  "$tools_folder/Read me.txt" "$tools_folder/Changelog.txt" "$tools_folder/Licences.txt"; do
  grep -qxF "$needed" <<<"$actual" || fail "$zip_file lacks $needed"
done
echo "pack_tools.sh: $zip_file holds $(wc -l <<<"$actual") files:" \
  "$(tr '\n' ',' <<<"$actual" | sed 's/,$//; s/,/, /g')"
