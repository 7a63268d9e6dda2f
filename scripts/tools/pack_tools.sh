#!/usr/bin/env bash
# Packs the players' tools from a Windows build: BUILD/VelomarkTools.zip, to be unzipped into a
# folder of the player's choice (never the game folder). It holds velomark-sim.exe, every DLL of
# the build it loads (the simulated host framework, SAMPFUNCS.dll, and what else the build made
# beside it), each stripped (scripts/lib/release_files.sh), the .cmd files a player drops the game
# folder on and the guide, all from assets/tools/, and the change log, CHANGELOG.md, as
# Changelog.txt; the text files get Windows' line ends (CRLF) here, and the guide the version
# on its first line. The zip is the same bytes for every build of one commit
# (scripts/tools/pack_zip.py). Fails unless the zip holds exactly these, as packed, and no program
# in it needs a DLL that is neither packed nor Windows' own.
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
objdump=$(sed -n 's/^CMAKE_OBJDUMP:FILEPATH=//p' "$build/CMakeCache.txt")
[ -x "$objdump" ] || { echo "pack_tools.sh: $build is not a configured Windows build" >&2; exit 1; }
# Windows' own DLLs, which every Windows has (compared in lower case).
system_dlls=" kernel32.dll msvcrt.dll user32.dll advapi32.dll ntdll.dll shell32.dll ole32.dll
  ws2_32.dll mswsock.dll gdi32.dll bcrypt.dll "

fail() { echo "pack_tools.sh: $*" >&2; exit 1; }
[ -f "$sim/velomark-sim.exe" ] || fail "$sim/velomark-sim.exe is not built"

imports() { "$objdump" -p "$1" | awk '/DLL Name:/ {print tolower($3)}'; }

rm -rf "$package" "$zip_file"
mkdir -p "$package"
strip_shipped "$build" "$sim/velomark-sim.exe" "$package/velomark-sim.exe"
# The build's DLLs the program loads, and theirs in turn.
pending=("$package/velomark-sim.exe")
while [ ${#pending[@]} -gt 0 ]; do
  program=${pending[0]}
  pending=("${pending[@]:1}")
  for dll in $(imports "$program"); do
    [[ $system_dlls == *" $dll "* ]] && continue
    packed=$(find "$package" -maxdepth 1 -iname "$dll" | head -1)
    [ -n "$packed" ] && continue
    built=$(find "$sim" "$build" -maxdepth 1 -iname "$dll" | head -1)
    [ -n "$built" ] ||
      fail "$(basename "$program") needs $dll, which is neither built nor Windows' own"
    strip_shipped "$build" "$built" "$package/$(basename "$built")"
    pending+=("$package/$(basename "$built")")
  done
done
version=$(release_value "$build" PRODUCT_VERSION)
for file in assets/tools/*; do
  case $file in
    *.cmd | *.txt) to_crlf "$file" "$package/$(basename "$file")" "$version" ;;
    *) fail "$file: assets/tools holds only .cmd files and the guide" ;;
  esac
done
to_crlf CHANGELOG.md "$package/Changelog.txt"
SOURCE_DATE_EPOCH=$(release_value "$build" SOURCE_DATE_EPOCH) \
  scripts/tools/pack_zip.py "$zip_file" "$package"

# The zip holds exactly the package, byte for byte, and every text file has Windows' line ends.
expected=$(cd "$package" && ls)
actual=$(unzip -Z1 "$zip_file")
if ! diff <(sort <<<"$expected") <(sort <<<"$actual"); then
  fail "$zip_file does not hold exactly the tools (diff above: < expected, > packed)"
fi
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
for needed in velomark-sim.exe SAMPFUNCS.dll "Check settings.cmd" "Preview HUD.cmd" \
  "Edit layout.cmd" "Read me.txt" Changelog.txt; do
  grep -qxF "$needed" <<<"$actual" || fail "$zip_file lacks $needed"
done
echo "pack_tools.sh: $zip_file holds $(wc -l <<<"$actual") files:" \
  "$(tr '\n' ',' <<<"$actual" | sed 's/,$//; s/,/, /g')"
