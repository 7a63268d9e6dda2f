# shellcheck shell=bash
# Sourced: what the slow stages make once per machine and keep outside the clone, in
# ${VELOMARK_CACHE:-/var/cache/velomark}, under a name that holds a hash of the scripts that make
# it, so that a changed script makes it anew. One maker at a time: the others wait for the lock
# and then find it made. It is made beside its place (NAME.making) and moved into place only
# when whole, so a run that fails or is killed leaves nothing that looks made.
#
#   . "$here/../lib/cached_image.sh"
#   cache_key FILE...                 16 hex digits of the files' sha256, for the name
#   lock_cache NAME                   waits for and holds $cache/NAME.lock until the script ends
#   make_then_move WHAT MINUTES TARGET LOG COMMAND...
#       runs COMMAND, which makes TARGET.making (a file or a folder) in about MINUTES, its output
#       into LOG; on success moves it to TARGET, else shows the log's end and stops the script
#   prune_cache PATTERN KEEP          removes the cache's PATTERN entries but KEEP unused for two days

cache=${VELOMARK_CACHE:-/var/cache/velomark}

cache_key() { cat "$@" | sha256sum | cut -c1-16; }

lock_cache() {
  mkdir -p "$cache"
  exec 8>"$cache/$1.lock"
  flock 8
}

make_then_move() {
  local what=$1 minutes=$2 target=$3 log=$4
  shift 4
  local started=$SECONDS
  echo "$(basename "$0"): making $what into $target (about $minutes minutes)" >&2
  if ! "$@" >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "$(basename "$0"): making $what failed; the log is $log" >&2
    exit 1
  fi
  mv "$target.making" "$target"
  echo "TIME $what made: $((SECONDS - started)) s" >&2
}

prune_cache() {
  find "$cache" -maxdepth 1 -name "$1" ! -path "$2" -mtime +1 -exec rm -rf {} +
}
