#!/usr/bin/env bash
# The README's player commands on a player's fresh Debian 12 machine: a minimal root
# (scripts/fresh_root/make_root.sh, cached per machine by cached_root.sh) extracted afresh for each
# run, a clean clone of the committed tree in its user's home, and there, as that user, exactly
# as the README writes them:
#   scripts/demo.sh                    installs what is missing (through sudo), builds, writes the
#                                      snapshots; its trace must be the golden one;
#   scripts/check_settings.sh assets   with the user's sudo rights taken away: "settings OK";
#                                      and on a build root made, a line saying what to do.
# Before that, the same demo with one package dropped from the player's list must fail, at
# configure: so a package the list lacks cannot go unseen.
#
#   scripts/stages/test_fresh_root.sh                the stage: the failing run, then the full one
#   scripts/stages/test_fresh_root.sh --without PKG  only a run whose player list lacks PKG; it
#                                                    passes when the demo fails and writes nothing
# Needs root (chroot and mounts), through sudo if it is not. Sections: the root's life, a run,
# the stage.
set -euo pipefail
cd "$(dirname "$0")/../.."
repo=$PWD
. scripts/lib/as_root.sh
. scripts/lib/in_root.sh
rerun_as_root "for its chroot and mounts" "$0" "$@"

fail() {
  echo "test_fresh_root.sh: FAIL: $*" >&2
  exit 1
}

stage_started=$SECONDS
cached=$(scripts/fresh_root/cached_root.sh)
logs=$repo/build/fresh-root
mkdir -p "$logs"
commit=$(git rev-parse HEAD)
golden=$repo/tests/sim/golden/demo.trace

# --- The root's life: extracted into a folder of its own, removed by the exit trap. Commands run
# in it by in_root (scripts/lib/in_root.sh), so its mounts and processes end with each command,
# whatever ends it.
root=
remove_root() {
  if [ -n "$root" ]; then
    rm -rf --one-file-system "$root"
  fi
  root=
}
trap remove_root EXIT

new_root() {
  remove_root
  root=$(mktemp -d "${TMPDIR:-/var/tmp}/velomark-fresh-root.XXXXXX")
  tar -xf "$cached/root.tar" -C "$root" --numeric-owner
  rm -f "$root/etc/resolv.conf"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  # Packages earlier runs downloaded; apt checks each against the root's own package lists.
  (flock 9; cp -l "$cached"/debs/*.deb "$root/var/cache/apt/archives/" 2>/dev/null ||
    cp "$cached"/debs/*.deb "$root/var/cache/apt/archives/" 2>/dev/null || true) \
    9>"$cached/debs.lock"
  git -c safe.directory="$repo" clone --quiet --no-hardlinks "$repo" "$root/home/player/velomark"
  git -C "$root/home/player/velomark" -c advice.detachedHead=false checkout --quiet "$commit"
  in_root "$root" chown -R player:player /home/player/velomark
}

# as_player COMMAND LOG: the command in the clone, in the player's login shell.
as_player() {
  in_root "$root" runuser --login player --command "cd velomark && $1" >"$2" 2>&1
}

keep_downloads() {
  (flock 9; cp -n "$root"/var/cache/apt/archives/*.deb "$cached/debs/" 2>/dev/null || true) \
    9>"$cached/debs.lock"
}

# --- A run.

# run_without PACKAGE: the demo, from a clone whose player list lacks PACKAGE, must fail at
# configure and write no snapshot.
run_without() {
  local package=$1 log=$logs/without-$1.log started=$SECONDS
  new_root
  local list=$root/home/player/velomark/scripts/install_deps.sh
  local line words
  line=$(grep -m1 '^player_packages=(' "$list") || fail "no player_packages line in install_deps.sh"
  words=" ${line#player_packages=(}"
  words="${words%)*} "
  [[ $words == *" $package "* ]] || fail "$package is not in the player's list: $line"
  words=${words/ $package / }
  words=${words# }
  awk -v old="$line" -v new="player_packages=(${words% })" '$0 == old { $0 = new } 1' \
    "$list" >"$list.new"
  cat "$list.new" >"$list"
  if as_player scripts/demo.sh "$log"; then
    fail "the demo passed without $package in the player's list (log: $log)"
  fi
  keep_downloads
  grep -q '^CMake Error' "$log" ||
    fail "the demo without $package did not stop at configure (log: $log)"
  if compgen -G "$root/home/player/velomark/out/demo/*.png" >/dev/null; then
    fail "the demo without $package wrote snapshots (log: $log)"
  fi
  echo "the demo without $package stopped at configure:"
  grep -m3 -E 'Could NOT|CMake Error' "$log" | sed 's/^/  /'
  echo "TIME demo without $package in a fresh root: $((SECONDS - started)) s"
}

# run_player: the README's player commands as written, in a fresh root.
run_player() {
  local log=$logs/demo.log clone started=$SECONDS
  new_root
  clone=$root/home/player/velomark
  as_player scripts/demo.sh "$log" || { tail -n 40 "$log" >&2; fail "scripts/demo.sh failed"; }
  keep_downloads
  echo "TIME scripts/demo.sh in a fresh root, installs and build included: $((SECONDS - started)) s"
  local snapshots
  snapshots=$(find "$clone/out/demo" -name '*.png' -size +0 | wc -l)
  [ "$snapshots" -gt 0 ] || fail "scripts/demo.sh wrote no snapshot"
  cmp -s "$golden" "$clone/out/demo/trace.txt" ||
    fail "the demo's trace in the fresh root differs from $golden"
  echo "scripts/demo.sh wrote $snapshots snapshots and the golden trace"

  # The check needs no root: the player may no longer use sudo.
  rm "$root/etc/sudoers.d/player"
  log=$logs/check.log
  started=$SECONDS
  as_player 'scripts/check_settings.sh assets' "$log" ||
    { cat "$log" >&2; fail "scripts/check_settings.sh assets failed"; }
  # Its first line names the folder it read.
  [[ $(head -n 1 "$log") == "velomark-sim: the game folder "*/assets ]] &&
    [ "$(tail -n +2 "$log")" = "settings OK" ] ||
    { cat "$log" >&2; fail "scripts/check_settings.sh assets did not say only its folder and 'settings OK'"; }
  echo "scripts/check_settings.sh assets, without root: settings OK"
  echo "TIME scripts/check_settings.sh assets: $((SECONDS - started)) s"

  # A build root made (the demo run as root) cannot be brought up to date by the player: the
  # check says what to do instead of failing on a file it may not write.
  chown -R 0:0 "$clone/build"
  if as_player 'scripts/check_settings.sh assets' "$log"; then
    fail "scripts/check_settings.sh passed on a build it cannot bring up to date"
  fi
  grep -q 'belongs to another user.*sudo chown -R player build' "$log" ||
    { cat "$log" >&2; fail "scripts/check_settings.sh did not say the build is another user's"; }
  echo "scripts/check_settings.sh on root's build: says to make it the player's"
  started=$SECONDS
  remove_root
  echo "TIME removing the root: $((SECONDS - started)) s"
}

# --- The stage.
if [ "${1-}" = --without ]; then
  run_without "${2:?usage: test_fresh_root.sh --without PACKAGE}"
  exit 0
fi
run_without libboost-dev
run_player
echo "TIME the fresh root stage: $((SECONDS - stage_started)) s"
