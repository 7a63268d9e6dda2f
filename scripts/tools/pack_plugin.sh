#!/usr/bin/env bash
# Packs what a player installs from a Windows build: BUILD/Velomark.zip, to be unzipped into the
# game's folder. It holds the plug-in beside the host framework's other plug-ins,
# SAMPFUNCS/Velomark.sf, stripped (scripts/lib/release_files.sh), and its own folder with the
# settings file, the textures, the player's read-me (assets/player/, with Windows' line ends
# and the version on its first line), the licences of the code of others linked into the
# plug-in (scripts/tools/licence_notices.py) and the checksums of every texture a release has
# bundled (assets/bundled-textures.txt, kept by scripts/tools/bundled_textures.py), by which an
# update tells them from the player's own. The zip is the same bytes for every build of one
# commit (scripts/tools/pack_zip.py). Fails unless it holds exactly these, as packed, and the
# list holds every texture packed.
#
# Usage: scripts/tools/pack_plugin.sh BUILD   (a Windows build folder with Velomark.sf built)
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib/release_files.sh

build=$1
package=$build/package
zip_file=$build/Velomark.zip
fail() { echo "pack_plugin.sh: $*" >&2; exit 1; }

rm -rf "$package" "$zip_file"
mkdir -p "$package/SAMPFUNCS"
strip_shipped "$build" "$build/Velomark.sf" "$package/SAMPFUNCS/Velomark.sf"
cp -R assets/SAMPFUNCS/Velomark "$package/SAMPFUNCS/"
readme=$package/SAMPFUNCS/Velomark/Read\ me.txt
to_crlf "assets/player/Read me.txt" "$readme" "$(release_value "$build" PRODUCT_VERSION)"
# The notices of the code of others linked into the plug-in, read from it as built.
scripts/tools/licence_notices.py "$(sed -n 's/^CMAKE_NM:FILEPATH=//p' "$build/CMakeCache.txt")" \
  "$build/plugin-licences.txt" "$build/Velomark.sf"
to_crlf "$build/plugin-licences.txt" "$package/SAMPFUNCS/Velomark/Licences.txt"
bundled=$package/SAMPFUNCS/Velomark/Bundled\ textures.txt
scripts/tools/bundled_textures.py --check
to_crlf assets/bundled-textures.txt "$bundled"
SOURCE_DATE_EPOCH=$(release_value "$build" SOURCE_DATE_EPOCH) \
  scripts/tools/pack_zip.py "$zip_file" "$package"

expected=$(
  printf '%s\n' SAMPFUNCS/Velomark.sf SAMPFUNCS/Velomark/Velomark.ini \
    "SAMPFUNCS/Velomark/Read me.txt" SAMPFUNCS/Velomark/Licences.txt \
    "SAMPFUNCS/Velomark/Bundled textures.txt"
  scripts/tools/texture_files.py  # the module's own list of its textures
)
actual=$(unzip -Z1 "$zip_file" | grep -v '/$')
if ! diff <(sort <<<"$expected") <(sort <<<"$actual"); then
  fail "$zip_file does not hold exactly the plug-in, its settings file, its read-me, its" \
    "licences, its $(scripts/tools/texture_files.py | wc -l) textures and their checksums (diff above: < expected, > packed)"
fi
while IFS= read -r name; do
  texture=${name#SAMPFUNCS/Velomark/}
  grep -qxF "$(sha256sum <"$package/$name" | cut -d' ' -f1)  $texture"$'\r' "$bundled" ||
    fail "$name is not in Bundled textures.txt: an update would keep it as the player's"
done < <(grep '\.png$' <<<"$actual")
while IFS= read -r name; do
  unzip -p "$zip_file" "$name" | cmp -s - "$package/$name" || fail "$name is packed damaged"
done <<<"$actual"
for text in "Read me.txt" Licences.txt; do
  if ! unzip -p "$zip_file" "SAMPFUNCS/Velomark/$text" |
    awk '!/\r$/ { bare = 1 } END { exit bare }'; then
    fail "$text has a line without Windows' line end"
  fi
done
echo "pack_plugin.sh: $zip_file holds $(wc -l <<<"$actual") files:" \
  "SAMPFUNCS/Velomark.sf (stripped), the settings file, the read-me, the licences, the 18" \
  "textures and their checksums"
