// The plug-in's widgets, one row each in the order a frame draws them: the one list of them, read
// by the draws' attribution (widget_draws.h), the settings check's layout warnings and the layout
// editor, whose page gets it from the editor's server.
#pragma once

#include <cstddef>
#include <iterator>

#include "core/settings.h"

enum class Widget { kRadarBar, kMoney, kAmmo, kCrosshair, kStar };

struct WidgetRow {
  Widget widget;
  const char* name;             // its section of the settings file, and its name on the page
  bool ComponentSettings::*on;  // its switch in [Components]
  // The keys of its width and height, in canvas units: of its bar, its crosshair, or one of its
  // letters or stars. The editor's corner handle drags them.
  const char* sizeKeys[2];
};

inline constexpr WidgetRow kWidgets[] = {
    {Widget::kRadarBar, "RadarBar", &ComponentSettings::bRadarBar, {"fWidth", "fHeight"}},
    {Widget::kMoney, "Money", &ComponentSettings::bMoney, {"fLetterWidth", "fLetterHeight"}},
    {Widget::kAmmo, "Ammo", &ComponentSettings::bAmmo, {"fLetterWidth", "fLetterHeight"}},
    {Widget::kCrosshair, "Crosshair", &ComponentSettings::bCrosshair, {"fWidth", "fHeight"}},
    {Widget::kStar, "Star", &ComponentSettings::bStar, {"fWidth", "fHeight"}},
};

// Whether each row stands at the index of its widget, so that a Widget indexes kWidgets.
constexpr bool EachRowAtItsWidget() {
  for (int i = 0; i < static_cast<int>(std::size(kWidgets)); ++i) {
    if (static_cast<int>(kWidgets[i].widget) != i) return false;
  }
  return std::size(kWidgets) == static_cast<std::size_t>(Widget::kStar) + 1;
}
static_assert(EachRowAtItsWidget(),
              "kWidgets (sim/play/widgets.h) needs one row per value of enum class Widget, in its "
              "order");

inline const WidgetRow& RowOf(Widget widget) { return kWidgets[static_cast<int>(widget)]; }
inline const char* WidgetName(Widget widget) { return RowOf(widget).name; }

// The key of the widget's switch in [Components], as the module's settings table names it.
const char* SwitchKeyOf(Widget widget);
