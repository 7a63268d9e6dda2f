#!/usr/bin/env bash
# scripts/install_deps.sh against a stand-in dpkg, apt-get and id on PATH: with everything
# installed it must not touch apt at all; with packages missing it updates and installs exactly
# those; --player asks only for a player's packages. Fails naming the first difference.
#   tests/scripts/install_deps_test.sh <source tree>
set -euo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"

# dpkg-query reports every package installed except those named in $MISSING; apt-get, sudo and
# npm only write down how they were called; node finds the browser tests' driver installed as
# locked; id says root.
cat >"$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
package=${!#}
case " $MISSING " in
  *" $package "*) echo "unknown ok not-installed" ;;
  *) echo "install ok installed" ;;
esac
STUB
printf '#!/usr/bin/env bash\necho "apt-get $*" >>"$WORK/apt"\n' >"$work/bin/apt-get"
printf '#!/usr/bin/env bash\necho "sudo $*" >>"$WORK/apt"\n' >"$work/bin/sudo"
printf '#!/usr/bin/env bash\necho 0\n' >"$work/bin/id"
printf '#!/usr/bin/env bash\necho "npm $*" >>"$WORK/apt"\n' >"$work/bin/npm"
printf '#!/usr/bin/env bash\necho 1.0.0\n' >"$work/bin/node"
chmod +x "$work/bin/"*

run() {  # run MISSING [ARGS...]: the calls apt-get received, one a line
  rm -f "$work/apt"
  WORK=$work MISSING=$1 PATH="$work/bin:$PATH" "$root/scripts/install_deps.sh" "${@:2}" 2>/dev/null
  cat "$work/apt" 2>/dev/null || true
}

failures=0
expect() {  # expect WHAT ACTUAL EXPECTED
  if [ "$2" != "$3" ]; then
    printf 'install_deps_test.sh: %s:\n  got:      %s\n  expected: %s\n' "$1" "$2" "$3" >&2
    failures=$((failures + 1))
  fi
}

expect "everything installed" "$(run '')" ""
expect "two missing" "$(run 'valgrind zip')" \
  "$(printf '%s\n' 'apt-get update -qq' \
    'apt-get install -y -qq zip valgrind')"
expect "a player's packages" "$(run 'valgrind cmake' --player)" \
  "$(printf '%s\n' 'apt-get update -qq' 'apt-get install -y -qq cmake')"
expect "a player's packages, none missing" "$(run 'valgrind' --player)" ""

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "install_deps_test.sh: apt is touched only for what is missing"
