# Sourced by the scripts that check what a build says of its version (build_windows.sh,
# test_windows_sim.sh). What is expected comes from the sources themselves, not from the build's
# stamp: the version project() names in CMakeLists.txt and the commit git names for HEAD. Each
# check prints what is wrong on standard error and returns 1 if anything is. Run from the source
# tree's root.
#
#   . scripts/lib/check_version.sh
#   check_version_resource FILE NAME   FILE's version resource, read back by
#                                      scripts/tools/pe_file.py: the product, the file's NAME, the
#                                      version and the commit
#   check_version_line TEXT NAME WHAT  TEXT (velomark-sim --version, a read-me's first line) is
#                                      "NAME VERSION (commit HEAD's first 12 digits)", with
#                                      ", modified" before ")" for a tree that differs from HEAD;
#                                      WHAT says whose TEXT it is

expected_version=$(sed -n 's/^project(Velomark VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
expected_commit=$(git rev-parse HEAD 2>/dev/null || echo unknown)

check_version_resource() {
  local resource failures=0 line
  if ! resource=$(scripts/tools/pe_file.py version "$1"); then
    return 1
  fi
  for line in "FILEVERSION=$expected_version.0" "PRODUCTVERSION=$expected_version.0" \
    040904B0/ProductName=Velomark "040904B0/FileVersion=$expected_version" \
    "040904B0/OriginalFilename=$2"; do
    if ! grep -qxF -- "$line" <<<"$resource"; then
      echo "check_version.sh: $1: no $line in its version resource" >&2
      failures=$((failures + 1))
    fi
  done
  for line in "040904B0/ProductVersion=$expected_version (commit ${expected_commit:0:12}" \
    "040904B0/Comments=Built from commit $expected_commit" "040904B0/FileDescription=Velomark"
  do
    if ! grep -qF -- "$line" <<<"$resource"; then
      echo "check_version.sh: $1: no $line... in its version resource" >&2
      failures=$((failures + 1))
    fi
  done
  if [ "$failures" -ne 0 ]; then
    echo "check_version.sh: $1's version resource:" >&2
    sed 's/^/  /' <<<"$resource" >&2
    return 1
  fi
}

check_version_line() {
  local text=${1%$'\r'} want="$2 $expected_version (commit ${expected_commit:0:12}"
  if [ "$text" != "$want)" ] && [ "$text" != "$want, modified)" ]; then
    echo "check_version.sh: $3 is '$text', not '$want)'" >&2
    return 1
  fi
}
