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
# A machine without Node.js: the same stand-ins but node and npm, and only the tools the script
# runs besides.
mkdir "$work/no-node"
for tool in bash env grep dirname; do ln -s "$(command -v "$tool")" "$work/no-node/"; done
for stub in dpkg-query apt-get sudo id; do ln -s "$work/bin/$stub" "$work/no-node/"; done

search=$work/bin:$PATH
run() {  # run MISSING [ARGS...]: the calls apt-get received, one a line
  rm -f "$work/apt"
  WORK=$work MISSING=$1 PATH=$search "$root/scripts/install_deps.sh" "${@:2}" 2>/dev/null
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
# Debian's npm is asked for only where no node and npm are on the PATH: a newer Node.js's own
# package conflicts with it.
expect "a node and npm on the PATH, Debian's npm not installed" "$(run 'npm')" ""
search=$work/no-node
expect "no node or npm on the PATH" "$(run 'nodejs npm')" \
  "$(printf '%s\n' 'apt-get update -qq' 'apt-get install -y -qq nodejs npm')"
expect "Debian's nodejs without its npm" "$(run 'npm')" \
  "$(printf '%s\n' 'apt-get update -qq' 'apt-get install -y -qq npm')"
expect "a player's packages, no node on the PATH" "$(run 'npm' --player)" ""

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "install_deps_test.sh: apt is touched only for what is missing"
