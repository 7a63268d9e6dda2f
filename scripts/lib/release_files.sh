# Sourced by the scripts that pack what players get from a Windows build (pack_plugin.sh,
# pack_tools.sh, build_windows.sh): the build's version stamp and the stripping of the shipped
# files. Run from the source tree's root.
#
#   . scripts/lib/release_files.sh
#   release_value BUILD KEY          VERSION, COMMIT, PRODUCT_VERSION or SOURCE_DATE_EPOCH, as
#                                    the build stamped them (cmake/version.cmake)
#   strip_shipped BUILD FILE OUT     OUT: FILE without its symbols and debugging sections,
#                                    binding as FILE does; one line with both sizes
#   to_crlf FILE OUT [VERSION]       OUT: the text FILE with Windows' line ends, "@VERSION@"
#                                    replaced and a "====" line under the first line resized
#   $tools_folder, $tools_programs   where VelomarkTools.zip puts everything, and its programs

# Everything in VelomarkTools.zip is under one folder, so that a player who unzips it into the game
# folder adds that folder and nothing else; the programs, with the simulated host framework that
# bears the real one's module name, are in a folder of it.
tools_folder="Velomark tools"
tools_programs="$tools_folder/program"

release_value() {
  local stamp=$1/version/velomark-version.txt value
  value=$(sed -n "s/^$2=//p" "$stamp" 2>/dev/null)
  if [ -z "$value" ]; then
    echo "release_files.sh: $stamp names no $2: is $1 built?" >&2
    return 1
  fi
  echo "$value"
}

# The linker wrote no time stamp, but strip writes one into the headers it rewrites: the
# commit's date, from SOURCE_DATE_EPOCH, instead of the clock's. A file without symbols and
# debugging sections (the platform-ABI host, linked by lld-link) is shipped as built. The checks
# of check_dll.sh need the symbols, so they read the unstripped file; this proves that the
# stripped one has the same machine, image base, entry point, imports and exports (by
# scripts/tools/pe_file.py) and the same version resource.
strip_shipped() {
  local build=$1 file=$2 out=$3 strip epoch view
  strip=$(sed -n 's/^CMAKE_STRIP:FILEPATH=//p' "$build/CMakeCache.txt")
  epoch=$(release_value "$build" SOURCE_DATE_EPOCH) || return 1
  if [ "$(scripts/tools/pe_file.py symbols "$file")" = 0 ]; then
    cp "$file" "$out"
  elif ! SOURCE_DATE_EPOCH=$epoch "$strip" --strip-all -o "$out" "$file"; then
    echo "release_files.sh: $strip could not strip $file" >&2
    return 1
  fi
  if [ "$(scripts/tools/pe_file.py symbols "$out")" != 0 ]; then
    echo "release_files.sh: $out still has symbols or debugging sections" >&2
    return 1
  fi
  for view in bindings version; do
    if ! diff <(scripts/tools/pe_file.py "$view" "$file") \
      <(scripts/tools/pe_file.py "$view" "$out") >&2; then
      echo "release_files.sh: the stripped $out differs from $file in its $view" \
        "(above: < built, > stripped)" >&2
      return 1
    fi
  done
  echo "release_files.sh: $(basename "$out"): $(stat -c %s "$file") bytes built," \
    "$(stat -c %s "$out") shipped, binding alike"
}

to_crlf() {
  awk -v version="${3:-}" '
    { sub(/\r$/, ""); gsub(/@VERSION@/, version) }
    NR == 1 { width = length($0) }
    NR == 2 && /^=+$/ { $0 = sprintf("%" width "s", ""); gsub(/ /, "=") }
    { printf "%s\r\n", $0 }' "$1" >"$2"
}
