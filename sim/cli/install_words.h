// What velomark-sim says after an install, an update, a fit to a screen or an undo, in a player's
// words: the files that changed counted, a count of none never said, the entries of a zip it
// left out, and how to undo, named as the player started the run: the option from a shell, the
// players' tool (Undo last install.cmd) when one of the tools started it (--from-tools).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "sim/pack/pack_install.h"

// How the run was started, which decides how its words name what to do next.
enum class StartedFrom { kShell, kTools };

// "1 file", "2 files".
std::string Counted(size_t count, std::string_view thing);

// "left out: a.txt, b.txt (not part of a HUD)", or empty when nothing was left out; why says
// what the entries are not part of.
std::string LeftOutLine(const std::vector<std::string>& names, std::string_view why);

// " (--undo-install puts it back)", " (Undo last install.cmd puts it back)".
std::string UndoHint(StartedFrom from);

// "installed the look of their.zip: 18 files changed; the HUD as it was is kept in BACKUP (...
// puts it back)", what naming the pack or "the bundled HUD".
std::string InstallLine(std::string_view what, PackPart part, const PackInstall& install,
                        StartedFrom from);

// "the layout has 2 warnings (see --check)", or (Check settings.cmd lists them).
std::string WarningsLine(int warnings, StartedFrom from);

// "put back 2 files as before the install and removed 1 file the install had added (from
// BACKUP)"; with none put back, "put back the HUD as before the install: ...".
std::string UndoLine(const PackUndo& undo);
