/*
 * Folds a frame's draws into one bounding box per widget name: each draw with a size either starts
 * a box or widens the box already holding its name, so boxes keep the order in which their widgets
 * first drew.
 */
#include "sim/editor/widget_boxes.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

std::vector<WidgetBox> WidgetBoxes(const std::vector<WidgetDraw>& draws) {
  std::vector<WidgetBox> boxes;
  for (const WidgetDraw& draw : draws) {
    if (draw.w <= 0 || draw.h <= 0) continue;
    const char* name = WidgetName(draw.widget);
    // The far edges, kept within int32_t: a draw at the end of the range is cut, not wrapped.
    const auto x1 = static_cast<int32_t>(std::min<int64_t>(int64_t{draw.x} + draw.w, INT32_MAX));
    const auto y1 = static_cast<int32_t>(std::min<int64_t>(int64_t{draw.y} + draw.h, INT32_MAX));
    // Boxes are matched by the text of the name, not its pointer, so equal names from different
    // strings still merge; the search is linear for each draw.
    const auto box = std::find_if(boxes.begin(), boxes.end(), [&](const WidgetBox& known) {
      return std::string_view(known.name) == name;
    });
    if (box == boxes.end()) {
      boxes.push_back({name, draw.x, draw.y, x1, y1});
    } else {
      *box = {name, std::min(box->x0, draw.x), std::min(box->y0, draw.y), std::max(box->x1, x1),
              std::max(box->y1, y1)};
    }
  }
  return boxes;
}
