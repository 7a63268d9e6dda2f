#include "sim/play/widgets.h"

#include "core/settings_table.h"

namespace {

// Finds the key the settings table reads into one member.
struct SwitchFinder {
  const bool* wanted;
  const char* key = nullptr;

  void Bool(const char*, const char* name, bool& member) {
    if (&member == wanted) key = name;
  }
  void Float(const char*, const char*, float&) {}
  void Color(const char*, const char*, ArgbColor&) {}
};

}  // namespace

const char* SwitchKeyOf(Widget widget) {
  SettingsRecord record{};
  SwitchFinder finder{&(record.Components.*RowOf(widget).on)};
  VisitSettings(record, finder);
  return finder.key;
}
