#!/usr/bin/env bash
# scripts/tools/bundled_textures.py on a tree of its own: the first --update lists every version
# of each texture its history holds, under its name only, sorted, as sha256sum writes it; a
# texture changed since makes --check fail, naming --update, which then adds it and keeps the
# older ones; a tree without its history (a shallow clone, an export) is checked all the same;
# and the repository's own list holds every texture it ships.
#   tests/scripts/bundled_textures_test.sh <source tree>
set -euo pipefail
script=$1/scripts/tools/bundled_textures.py
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "bundled_textures_test.sh: $*" >&2; exit 1; }

"$script" --check "$1" || fail "the repository's assets/bundled-textures.txt misses a texture"

tree=$work/tree
textures=$tree/assets/SAMPFUNCS/Velomark
list=$tree/assets/bundled-textures.txt
mkdir -p "$textures/characters" "$textures/crosshairs" "$textures/star"
git -C "$tree" init -q
commit() { git -C "$tree" add -A && git -C "$tree" -c user.name=t -c user.email=t@t commit -qm "$1"; }
printf 'zero one' >"$textures/characters/0.png"
printf 'star' >"$textures/star/star.png"
printf 'smg' >"$textures/crosshairs/smg.png"
printf 'not a texture' >"$textures/Velomark.ini"
commit first
printf 'zero two' >"$textures/characters/0.png"
commit second

sum() { printf '%s' "$1" | sha256sum | cut -d' ' -f1; }
listed() {
  diff <(printf '%s\n' "$@" | LC_ALL=C sort -k2,2 -k1,1) <(tail -n +2 "$list") >&2 ||
    fail "the list is not as expected (above: < expected, > written)"
}
"$script" --update "$tree"
head -1 "$list" | grep -q '^# ' || fail "the list does not open with its comment line"
listed "$(sum 'zero two')  characters/0.png" "$(sum 'zero one')  characters/0.png" \
  "$(sum smg)  crosshairs/smg.png" "$(sum star)  star/star.png"
commit listed

git clone -q --depth 1 "file://$tree" "$work/shallow"
printf 'zero three' >"$work/shallow/assets/SAMPFUNCS/Velomark/characters/0.png"
if "$script" --check "$work/shallow" 2>"$work/said"; then
  fail "a texture missing from the list passed the check"
fi
grep -q "characters/0.png.*is not in assets/bundled-textures.txt" "$work/said" &&
  grep -q -- "--update" "$work/said" || fail "the refusal does not say what to do: $(cat "$work/said")"
"$script" --update "$work/shallow"
"$script" --check "$work/shallow" || fail "the check fails after --update"
list=$work/shallow/assets/bundled-textures.txt
listed "$(sum 'zero two')  characters/0.png" "$(sum 'zero one')  characters/0.png" \
  "$(sum 'zero three')  characters/0.png" "$(sum smg)  crosshairs/smg.png" \
  "$(sum star)  star/star.png"
echo "bundled_textures_test.sh: every version listed, a new one caught and added"
