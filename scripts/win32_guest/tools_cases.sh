# Guest part (see job.sh) of scripts/stages/test_win32.sh: the players' tools, unzipped from
# VelomarkTools.zip into bin/tools/ (so in bin/tools/Velomark tools/), on game folders as a
# player has them. Its inputs, in the shared folder:
#   players/NAME/game/   a game folder with Velomark.zip unzipped into it
#   Velomark.zip         the plug-in's zip, for the update
# Each is copied to the guest's own disk, to "Z:\tmp\Игры и Café\NAME" (spaces, Cyrillic and
# accented letters): the plug-in is loaded from there, and a program loaded from the shared
# folder crashes (see job.sh). "Check settings.cmd" is run on each, as Explorer runs a file a
# folder is dropped on, outputs in out/NAME.check.{out,err,status}; the console tool's preview,
# with the plug-in installed there, on the one named "game folder", outputs in
# out/preview.{out,err,status} and its snapshots copied to "out/game folder preview". (Not
# "Preview HUD.cmd": it opens Explorer's window, and the guest has no display.)
#
# Then, on a copy of "game folder" named "Élan и друзья", its settings tuned (Money.fX=600.0),
# the tools copied into it as "Extract here" puts them and a file named SAMPFUNCS.dll of the
# game's own beside them (not a DLL: loading it would fail the runs):
#   share       "Share my HUD.cmd" on "game folder": the pack, out/shared.zip
#   install     --install-pack of the shared pack: out/installed.ini
#   undo        --undo-install
#   try         "Try HUD pack.cmd" of the tools in the game folder, the pack dropped on it; the
#               editor it serves is stopped once it says where
#   update      "Update Velomark.cmd" of the tools in the game folder, Velomark.zip dropped on it
# with listings of the game folder (its files' checksums, not the tools' folder's, nor the
# backups') in out/elan.{before,undone,updated}.
players='Игры и Café'
rm -rf "/tmp/$players"
mkdir -p "/tmp/$players"
for game in /share/players/*/game; do
  name=$(basename "$(dirname "$game")")
  cp -R "$game" "/tmp/$players/$name"
  if ! cmp -s "/tmp/$players/$name/SAMPFUNCS/Velomark.sf" /tmp/bin/Velomark.sf; then
    echo "tools_cases: $name: its plug-in is not the one Velomark.zip holds"
    exit 1
  fi
  (cd "/tmp/bin/tools/Velomark tools" &&
    run_windows "$name.check" "Check settings.cmd" "$(printf 'Z:\\tmp\\%s\\%s' "$players" "$name")"
  ) || true
done

# The preview draws every game state at every screen size: the slowest run, a minute here.
run_limit=300 run_windows preview "$bin\\tools\\Velomark tools\\program\\velomark-sim.exe" \
  --preview --game-dir "$(printf 'Z:\\tmp\\%s\\game folder' "$players")" || true
rm -rf "$out/game folder preview"
if [ -d "/tmp/$players/game folder/Velomark preview" ]; then
  cp -R "/tmp/$players/game folder/Velomark preview" "$out/game folder preview"
fi

elan="/tmp/$players/Élan и друзья"
elan_windows=$(printf 'Z:\\tmp\\%s\\Élan и друзья' "$players")
pack_windows=$(printf 'Z:\\tmp\\%s\\game folder HUD.zip' "$players")
sim="$bin\\tools\\Velomark tools\\program\\velomark-sim.exe"
listing() {
  (cd "$elan" && find . \( -path './Velomark tools' -o -path '*/backups' \) -prune -o -type f \
    ! -name Velomark.ini.bak -exec sha256sum {} + | sort) >"$out/elan.$1"
}
cp -R "/tmp/$players/game folder" "$elan"
chmod u+w "$elan/SAMPFUNCS/Velomark/Velomark.ini" "$elan/SAMPFUNCS/Velomark.sf"
sed -i '/^\[Money\]/,/^\[/ s/^fX=[^\r]*/fX=600.0/' "$elan/SAMPFUNCS/Velomark/Velomark.ini"
cp -R "/tmp/bin/tools/Velomark tools" "$elan/"
echo "the game folder's own host framework" >"$elan/SAMPFUNCS.dll"
listing before

(cd "/tmp/bin/tools/Velomark tools" &&
  run_windows --once share "Share my HUD.cmd" "$(printf 'Z:\\tmp\\%s\\game folder' "$players")") || true
cp "/tmp/$players/game folder HUD.zip" "$out/shared.zip" 2>/dev/null || true

run_windows --once install "$sim" --install-pack "$pack_windows" --game-dir "$elan_windows" || true
cp "$elan/SAMPFUNCS/Velomark/Velomark.ini" "$out/installed.ini" 2>/dev/null || true
run_windows --once undo "$sim" --undo-install --game-dir "$elan_windows" || true
listing undone

# The editor runs until stopped: it is, once it says where it is, or after two minutes (so not
# run once more: nothing would stop a second run).
(cd "$elan/Velomark tools" && export BROWSER=true &&
  run_windows --once try "Try HUD pack.cmd" "$pack_windows") &
try=$!
waited=0
while [ "$waited" -lt 240 ] && kill -0 "$try" 2>/dev/null &&
  ! grep -q 'the editor is at' "$out/try.out" 2>/dev/null; do
  sleep 0.5
  waited=$((waited + 1))
done
wine taskkill /f /im velomark-sim.exe >/dev/null 2>&1 || true
wait "$try" || true
echo "TIME try: $((waited / 2)) s until the editor said where it is"

# Over an older plug-in (here: other bytes), which the update replaces.
echo "an older plug-in" >>"$elan/SAMPFUNCS/Velomark.sf"
(cd "$elan/Velomark tools" &&
  run_windows --once update "Update Velomark.cmd" 'Z:\share\Velomark.zip') || true
listing updated
