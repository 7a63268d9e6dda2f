// Where each widget drew in the last frame: the editor's page picks, outlines and moves the
// widgets by these boxes. Which widget made which draw is told by sim/play/widget_draws.h.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/play/widget_draws.h"

// Where a widget was drawn in the last frame, in pixels: [x0, x1) × [y0, y1).
struct WidgetBox {
  const char* name;  // "RadarBar", "Money", "Ammo", "Crosshair", "Star"
  int32_t x0, y0, x1, y1;
};

// Each widget's box: the smallest rectangle around everything it drew, in the order the widgets
// were first drawn. Draws of no size are left out.
std::vector<WidgetBox> WidgetBoxes(const std::vector<WidgetDraw>& draws);
