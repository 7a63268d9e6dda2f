# Guest part (see job.sh) of scripts/stages/test_win32.sh: the players' tools, unzipped from
# VelomarkTools.zip into bin/tools/, on game folders as a player has them. Its inputs, in the
# shared folder:
#   players/NAME/game/   a game folder with Velomark.zip unzipped into it
# Each is copied to the guest's own disk, to "Z:\tmp\Игры и Café\NAME" (spaces, Cyrillic and
# accented letters): the plug-in is loaded from there, and a program loaded from the shared
# folder crashes (see job.sh). "Check settings.cmd" is run on each, as Explorer runs a file a
# folder is dropped on, outputs in out/NAME.check.{out,err,status}; the console tool's preview,
# with the plug-in installed there, on the one named "game folder", outputs in
# out/preview.{out,err,status} and its snapshots copied to "out/game folder preview". (Not
# "Preview HUD.cmd": it opens Explorer's window, and the guest has no display.)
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
  (cd /tmp/bin/tools &&
    run_windows "$name.check" "Check settings.cmd" "$(printf 'Z:\\tmp\\%s\\%s' "$players" "$name")"
  ) || true
done

run_windows preview "$bin\\tools\\velomark-sim.exe" --preview \
  --game-dir "$(printf 'Z:\\tmp\\%s\\game folder' "$players")" || true
rm -rf "$out/game folder preview"
if [ -d "/tmp/$players/game folder/Velomark preview" ]; then
  cp -R "/tmp/$players/game folder/Velomark preview" "$out/game folder preview"
fi
