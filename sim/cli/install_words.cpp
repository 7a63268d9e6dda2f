/*
 * Builds the lines velomark-sim prints after an install, a fit, a check's warnings or an undo.
 * Counted gives the "N thing(s)" words the others share, and PartOf names which part of a pack
 * went in. UndoHint and WarningsLine name either a shell option or a players' tool, as StartedFrom
 * says. No function keeps state; each returns a new string.
 */
#include "sim/cli/install_words.h"

#include "sim/base/utf8_path.h"

namespace {

// The players' tools these words name, by their file names in assets/tools/.
constexpr std::string_view kUndoTool = "Undo last install.cmd";
constexpr std::string_view kCheckTool = "Check settings.cmd";

// "the look of their.zip", "the bundled HUD".
std::string PartOf(PackPart part, std::string_view what) {
  switch (part) {
    case PackPart::kLayout: return "the layout of " + std::string(what);
    case PackPart::kLook: return "the look of " + std::string(what);
    case PackPart::kBoth: break;
  }
  // kBoth, and any value outside the enum, give the name alone, such as "their.zip".
  return std::string(what);
}

}  // namespace

std::string Counted(size_t count, std::string_view thing) {
  // Only a count of exactly 1 is singular: Counted(0, "file") gives "0 files".
  return std::to_string(count) + " " + std::string(thing) + (count == 1 ? "" : "s");
}

std::string LeftOutLine(const std::vector<std::string>& names, std::string_view why) {
  if (names.empty()) return "";
  std::string line = "left out: ";
  // The separator goes before every name but the first, so {"a.txt", "b.txt"} gives "a.txt,
  // b.txt".
  for (size_t i = 0; i < names.size(); ++i) line.append(i > 0 ? ", " : "").append(names[i]);
  return line.append(" (").append(why).append(")");
}

std::string UndoHint(StartedFrom from) {
  return std::string(" (") +
         (from == StartedFrom::kTools ? std::string(kUndoTool) : "--undo-install") +
         " puts it back)";
}

std::string InstallLine(std::string_view what, PackPart part, const PackInstall& install,
                        StartedFrom from) {
  // An empty list replaces the count with a sentence, so "0 files changed" is never said.
  const std::string changed = install.changed.empty()
                                  ? "nothing changed, it was installed already"
                                  : Counted(install.changed.size(), "file") + " changed";
  // On Windows, Utf8Of throws std::system_error for a backup path that is not valid UTF-16.
  return "installed " + PartOf(part, what) + ": " + changed + "; the HUD as it was is kept in " +
         Utf8Of(install.backup) + UndoHint(from);
}

std::string WarningsLine(int warnings, StartedFrom from) {
  return "the layout has " + Counted(static_cast<size_t>(warnings), "warning") +
         (from == StartedFrom::kTools ? " (" + std::string(kCheckTool) + " lists them)"
                                      : std::string(" (see --check)"));
}

std::string UndoLine(const PackUndo& undo) {
  const size_t back = undo.restored.size();
  const size_t removed = undo.removed.size();
  const std::string removedWords = Counted(removed, "file") + " the install had added";
  std::string line;
  // With nothing restored, the tail still reads well: removed 1 gives "put back the HUD as before
  // the install: removed 1 file the install had added".
  if (back > 0) {
    line = "put back " + Counted(back, "file") + " as before the install";
    if (removed > 0) line += " and removed " + removedWords;
  } else {
    line = "put back the HUD as before the install: " +
           (removed > 0 ? "removed " + removedWords : std::string("no file had changed"));
  }
  return line + " (from " + Utf8Of(undo.backup) + ")";
}
