#!/usr/bin/env bash
# scripts/tools/bundled_textures.py on a history of its own: a texture committed twice and then
# changed in the working tree is listed in all three versions, under its name only, sorted, each
# line as sha256sum writes it; a shallow clone, which lacks the history, is refused.
#   tests/scripts/bundled_textures_test.sh <source tree>
set -euo pipefail
script=$1/scripts/tools/bundled_textures.py
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "bundled_textures_test.sh: $*" >&2; exit 1; }

tree=$work/tree
textures=$tree/assets/SAMPFUNCS/Velomark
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
printf 'zero three' >"$textures/characters/0.png"

"$script" "$work/list.txt" "$tree"
sum() { printf '%s' "$1" | sha256sum | cut -d' ' -f1; }
expected=$(printf '%s\n' \
  "$(sum 'zero one')  characters/0.png" "$(sum 'zero two')  characters/0.png" \
  "$(sum 'zero three')  characters/0.png" | sort)
expected=$(printf '%s\n%s\n%s\n' "$expected" "$(sum smg)  crosshairs/smg.png" \
  "$(sum star)  star/star.png")
actual=$(tail -n +2 "$work/list.txt" | tr -d '\r')
diff <(echo "$expected") <(echo "$actual") >&2 ||
  fail "the list is not every version of each texture (above: < expected, > written)"
grep -q $'\r$' "$work/list.txt" || fail "the list's lines lack Windows' line ends"
head -1 "$work/list.txt" | grep -q '^# ' || fail "the list does not open with its comment line"

git clone -q --depth 1 "file://$tree" "$work/shallow"
if "$script" "$work/shallow.txt" "$work/shallow" 2>"$work/said"; then
  fail "a shallow clone was not refused"
fi
grep -q "shallow clone" "$work/said" || fail "the refusal does not say why: $(cat "$work/said")"
echo "bundled_textures_test.sh: every version listed; a shallow clone refused"
