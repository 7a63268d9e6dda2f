#!/bin/sh
# Guest job run once on the freshly built guest image: makes the 32-bit wine prefix in it.
. /share/guest_wine.sh
started=$(uptime_cs)
if make_prefix; then
  echo "TIME the 32-bit wine prefix made: $(seconds_since "$started") s"
  sync
else
  echo "make_prefix.sh: wineboot --init failed"
  exit 1
fi
