// velomark-settings-page: writes docs/settings.md, every setting the plug-in reads with the
// players' words for it and its bundled value, from the same tables the module, the check and
// the editor read (core/settings_table.h through EditorSettings(), core/setting_labels.h), so
// the page cannot list a key the plug-in does not read or miss one it does. The test
// DocsPagesTest.SettingsPageIsCurrent fails while the committed page differs from its output;
// scripts/update_docs.sh writes it anew.
//   velomark-settings-page BUNDLED_INI    the page on standard output
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/setting_labels.h"
#include "core/settings.h"
#include "sim/base/file_bytes.h"
#include "sim/editor/editor_settings.h"
#include "sim/editor/settings_document.h"
#include "sim/play/screen_size.h"

namespace {

constexpr std::string_view kOpening =
    "# The settings\n"
    "\n"
    "<!-- Written by scripts/update_docs.sh from core/settings_table.h, core/setting_labels.h\n"
    "     and assets/SAMPFUNCS/Velomark/Velomark.ini; edit those, not this page. -->\n"
    "\n"
    "Everything the plug-in does is set in one file, `SAMPFUNCS\\Velomark\\Velomark.ini` in the\n"
    "game's folder. The bundled one (`assets/SAMPFUNCS/Velomark/Velomark.ini`, and the one in\n"
    "`Velomark.zip`) explains every key in comments; this page lists them all with the names the\n"
    "layout editor gives them and their defaults, the values of the bundled file (the plug-in\n"
    "itself has none: a number missing from the file keeps it from starting).\n"
    "\n";
// Then the canvas's lines (CanvasLines), then the rest.
constexpr std::string_view kOpeningRest =
    "- Keys starting with `b` are switches, on only for the exact word `true` (`True`, `1` or\n"
    "  `yes` mean off).\n"
    "- Keys starting with `f` are numbers and must be present: a missing or broken number keeps\n"
    "  the plug-in from starting, and it names the key in the chat. The settings check\n"
    "  ([check.md](check.md)) lists every such problem at once.\n"
    "- A colour is four keys, its stem followed by `A`, `R`, `G` and `B`: alpha (255 opaque, 0\n"
    "  invisible), red, green and blue, each a whole number from 0 to 255. Below, a colour is\n"
    "  listed by its stem, its default as A, R, G, B.\n"
    "- Comments are lines of their own starting with `;`. The file is read once, when the game\n"
    "  starts: restart the game after a change.\n";

// The module's canvas (core/canvas.h), in its units.
std::string CanvasLines() {
  const std::string width = std::to_string(kCanvasSize.width);
  const std::string height = std::to_string(kCanvasSize.height);
  return "- Positions and sizes are in units of a " + width + " \u00d7 " + height +
         " canvas stretched over the whole screen:\n  x 0 is the left edge, " + width +
         " the right, y 0 the top, " + height + " the bottom, at any resolution.\n";
}

std::string Cell(std::string_view text) {
  std::string cell;
  for (const char c : text) {
    if (c == '|') cell += '\\';
    cell += c;
  }
  return cell;
}

// A setting's default, its value in the bundled file; a colour's four numbers as "A, R, G, B".
std::string BundledValue(std::string_view contents, const EditorSetting& setting) {
  if (setting.kind != SettingKind::kColour) {
    const FoundValue found = ValueIn(contents, setting.section, setting.key);
    return found.present ? "`" + found.value + "`" : "(missing)";
  }
  std::string value;
  for (const char channel : kColorChannels) {
    const FoundValue found = ValueIn(contents, setting.section, setting.key + channel);
    if (!value.empty()) value += ", ";
    value += found.present ? found.value : "?";
  }
  return "`" + value + "`";
}

// False when a setting has no players' words (SettingLabelsTest says which).
bool WritePage(std::string_view contents, std::ostream& out) {
  out << kOpening << CanvasLines() << kOpeningRest;
  std::string section;
  for (const EditorSetting& setting : EditorSettings()) {
    if (setting.section != section) {
      section = setting.section;
      const SectionLabel* title = FindSectionLabel(section);
      if (title == nullptr) {
        std::cerr << "velomark-settings-page: section [" << section << "] has no title\n";
        return false;
      }
      out << "\n## [" << section << "]: " << title->title << "\n\n"
          << title->note << "\n\n"
          << "| Key | Name | Unit | Default | Note |\n"
          << "|---|---|---|---|---|\n";
    }
    const SettingLabel* label = FindSettingLabel(setting.section, setting.key);
    if (label == nullptr) {
      std::cerr << "velomark-settings-page: " << setting.section << "." << setting.key
                << " has no row in core/setting_labels.h\n";
      return false;
    }
    const std::string key = setting.kind == SettingKind::kColour ? setting.key + "A/R/G/B"
                                                                 : setting.key;
    const std::string_view unit = setting.kind == SettingKind::kSwitch ? std::string_view("switch")
                                                                       : label->unit;
    out << "| `" << key << "` | " << Cell(label->label) << " | " << Cell(unit) << " | "
        << BundledValue(contents, setting) << " | " << Cell(label->note) << " |\n";
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: velomark-settings-page BUNDLED_INI\n";
    return 2;
  }
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadWholeFile(argv[1], bytes, error)) {
    std::cerr << "velomark-settings-page: " << error << "\n";
    return 1;
  }
  const std::string contents(bytes.begin(), bytes.end());
  return WritePage(contents, std::cout) ? 0 : 1;
}
