// Sections: the widgets' keys; geometry; the rules, each on one frame; the two frames merged;
// playing.
#include "sim/play/layout_check.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

#include "core/canvas.h"
#include "core/settings_table.h"
#include "sim/play/money_settle.h"
#include "sim/play/preview.h"
#include "sim/play/scenario_runner.h"

namespace {

// --- The widgets' keys ----------------------------------------------------------------------

// What a warning calls a widget and the keys that place it, across and down, the one that places
// it first; its size keys are its row's in kWidgets (sim/play/widgets.h).
struct WidgetKeys {
  Widget widget;
  const char* noun;
  const char* across[3];
  const char* down[3];
  const char* pieces;       // its letters or stars, or null
  const char* whileChange;  // the key that places it while the money shows a change, or null
};

// One row for each of kWidgets, in its order, which is the order the frame draws them in.
constexpr WidgetKeys kWidgetKeys[] = {
    {Widget::kRadarBar, "the radar bar", {"fX", "fWidth"}, {"fY", "fHeight"}, nullptr, nullptr},
    {Widget::kMoney,
     "the money",
     {"fX", "fLetterWidth", "fLetterOffset"},
     {"fY", "fYOffset", "fLetterHeight"},
     "the money's letters",
     "fYOffset"},
    {Widget::kAmmo,
     "the ammo",
     {"fX", "fXOffset", "fLetterWidth"},
     {"fY", "fYOffset", "fLetterHeight"},
     "the ammo's letters",
     "fYOffset"},
    {Widget::kCrosshair, "the crosshair", {"fX", "fWidth"}, {"fY", "fHeight"}, nullptr, nullptr},
    {Widget::kStar,
     "the row of stars",
     {"fX", "fWidth", "fOffset"},
     {"fY", "fHeight"},
     "the stars",
     nullptr},
};

constexpr bool KeysInWidgetOrder() {
  for (size_t i = 0; i < std::size(kWidgetKeys); ++i) {
    if (kWidgetKeys[i].widget != kWidgets[i].widget) return false;
  }
  return std::size(kWidgetKeys) == std::size(kWidgets);
}
static_assert(KeysInWidgetOrder(),
              "kWidgetKeys (sim/play/layout_check.cpp) needs one row for each row of kWidgets "
              "(sim/play/widgets.h), in its order");

std::string Key(Widget widget, const char* key) {
  return std::string(WidgetName(widget)) + "." + key;
}

// "A.b, A.c or A.d".
std::string OneOf(const std::vector<std::string>& keys) {
  std::string text;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (i > 0) text += i + 1 == keys.size() ? " or " : ", ";
    text += keys[i];
  }
  return text;
}

std::vector<std::string> KeysOf(Widget widget, const char* const (&keys)[3]) {
  std::vector<std::string> names;
  for (const char* key : keys) {
    if (key != nullptr) names.push_back(Key(widget, key));
  }
  return names;
}

// --- Geometry -------------------------------------------------------------------------------

// [x0, x1) × [y0, y1) in pixels; 64 bits, so no sum of two 32-bit values overflows.
struct Rect {
  int64_t x0, y0, x1, y1;
};

Rect RectOf(const WidgetDraw& draw) {
  return {draw.x, draw.y, int64_t{draw.x} + draw.w, int64_t{draw.y} + draw.h};
}

// A draw in a colour of alpha 0 shows nothing, nor does one without area.
bool Shows(const WidgetDraw& draw) { return (draw.color >> 24) != 0; }
bool ShowsArea(const WidgetDraw& draw) { return Shows(draw) && draw.w > 0 && draw.h > 0; }

// Pixels at kLayoutScreen in canvas units.
double AcrossUnits(int64_t pixels) {
  return static_cast<double>(pixels) * kCanvasWidth / kLayoutScreen.width;
}
double DownUnits(int64_t pixels) {
  return static_cast<double>(pixels) * kCanvasHeight / kLayoutScreen.height;
}

// To a tenth: "12", "2.5".
std::string UnitsText(double units) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", units);
  std::string shown = text;
  if (shown.ends_with(".0")) shown.resize(shown.size() - 2);
  return shown;
}

// --- The rules, each on one frame -----------------------------------------------------------

// One fault seen in one frame; id is the same for the same fault in the other frame.
struct Finding {
  std::string id;
  std::string section;
  std::string key;
  std::string head;  // what is wrong; the frame's note follows it
  std::string tail;  // what to change
  std::vector<Widget> widgets;
  std::string tailWhileChange = {};  // instead, when seen only while the money shows a change
};

constexpr int64_t kRoundingSliver = 1;

Finding OffScreen(const WidgetKeys& keys, bool across, const std::string& head) {
  const std::vector<std::string> names = KeysOf(keys.widget, across ? keys.across : keys.down);
  return {std::string("off ") + (across ? "across " : "down ") + WidgetName(keys.widget),
          WidgetName(keys.widget),
          across ? keys.across[0] : keys.down[0],
          head,
          " (change " + OneOf(names) + ")",
          {keys.widget}};
}

std::string Reaches(const std::string& noun, double units, const char* edge) {
  return noun + " reaches " + UnitsText(units) + " canvas units past the " + edge +
         " edge of the screen";
}

// The rectangle around everything of the widget that shows; none when nothing does.
std::optional<Rect> Extent(const std::vector<WidgetDraw>& draws, Widget widget) {
  std::optional<Rect> extent;
  for (const WidgetDraw& draw : draws) {
    if (draw.widget != widget || !ShowsArea(draw)) continue;
    const Rect rect = RectOf(draw);
    extent = extent ? Rect{std::min(extent->x0, rect.x0), std::min(extent->y0, rect.y0),
                           std::max(extent->x1, rect.x1), std::max(extent->y1, rect.y1)}
                    : rect;
  }
  return extent;
}

// Off the screen: past an edge by more than a sliver, or wholly beyond one.
void FindOffScreen(const std::vector<WidgetDraw>& draws, std::vector<Finding>& findings) {
  const int64_t width = kLayoutScreen.width;
  const int64_t height = kLayoutScreen.height;
  for (const WidgetKeys& keys : kWidgetKeys) {
    const std::optional<Rect> drawn = Extent(draws, keys.widget);
    if (!drawn) continue;
    const Rect& extent = *drawn;
    const std::string noun = keys.noun;
    const char* wholly = extent.x1 <= 0        ? "left"
                         : extent.x0 >= width  ? "right"
                         : extent.y1 <= 0      ? "top"
                         : extent.y0 >= height ? "bottom"
                                               : nullptr;
    if (wholly != nullptr) {
      const bool across = extent.x1 <= 0 || extent.x0 >= width;
      findings.push_back(OffScreen(
          keys, across, noun + " is drawn wholly off the screen, beyond its " + wholly + " edge"));
      continue;
    }
    const int64_t left = -extent.x0;
    const int64_t right = extent.x1 - width;
    if (std::max(left, right) > kRoundingSliver) {
      findings.push_back(OffScreen(
          keys, true,
          Reaches(noun, AcrossUnits(std::max(left, right)), left > right ? "left" : "right")));
    }
    const int64_t top = -extent.y0;
    const int64_t bottom = extent.y1 - height;
    if (std::max(top, bottom) > kRoundingSliver) {
      findings.push_back(OffScreen(
          keys, false,
          Reaches(noun, DownUnits(std::max(top, bottom)), top > bottom ? "top" : "bottom")));
    }
  }
}

// The rectangle around every piece, on the screen, where a draw of one widget meets a draw of
// the other; empty when they do not meet. Moving either widget by its width or its height
// parts them.
Rect Overlap(const std::vector<WidgetDraw>& draws, Widget under, Widget over) {
  const Rect screen{0, 0, kLayoutScreen.width, kLayoutScreen.height};
  Rect around{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
  for (const WidgetDraw& a : draws) {
    if (a.widget != under || !ShowsArea(a)) continue;
    for (const WidgetDraw& b : draws) {
      if (b.widget != over || !ShowsArea(b)) continue;
      const Rect ra = RectOf(a);
      const Rect rb = RectOf(b);
      const Rect meet{std::max({ra.x0, rb.x0, screen.x0}), std::max({ra.y0, rb.y0, screen.y0}),
                      std::min({ra.x1, rb.x1, screen.x1}), std::min({ra.y1, rb.y1, screen.y1})};
      if (meet.x1 - meet.x0 <= kRoundingSliver || meet.y1 - meet.y0 <= kRoundingSliver) continue;
      around = {std::min(around.x0, meet.x0), std::min(around.y0, meet.y0),
                std::max(around.x1, meet.x1), std::max(around.y1, meet.y1)};
    }
  }
  return around.x0 == INT64_MAX ? Rect{0, 0, 0, 0} : around;
}

// The keys that place the two widgets, and while the money shows a change those that place them
// then.
std::vector<std::string> PlacingKeys(const WidgetKeys& first, const WidgetKeys& second,
                                     bool whileChange) {
  std::vector<std::string> keys;
  for (const WidgetKeys* widget : {&first, &second}) {
    keys.push_back(Key(widget->widget, "fX"));
    keys.push_back(Key(widget->widget, "fY"));
    if (whileChange && widget->whileChange != nullptr) {
      keys.push_back(Key(widget->widget, widget->whileChange));
    }
  }
  return keys;
}

// Two widgets' draws overlap; the one drawn later hides part of the other.
void FindOverlaps(const std::vector<WidgetDraw>& draws, std::vector<Finding>& findings) {
  for (const WidgetKeys& under : kWidgetKeys) {
    for (const WidgetKeys& over : kWidgetKeys) {
      if (over.widget <= under.widget) continue;
      const Rect meet = Overlap(draws, under.widget, over.widget);
      if (meet.x1 == meet.x0) continue;
      const double width = AcrossUnits(meet.x1 - meet.x0);
      const double height = DownUnits(meet.y1 - meet.y0);
      // The line of the key that parts them the shorter way.
      const bool across = width <= height;
      const std::string size =
          " (" + UnitsText(width) + " × " + UnitsText(height) + " canvas units; move one of them: ";
      const std::string tail = size + OneOf(PlacingKeys(over, under, false)) + ")";
      const std::string tailWhileChange = size + OneOf(PlacingKeys(over, under, true)) + ")";
      findings.push_back(
          {std::string("over ") + WidgetName(over.widget) + " " + WidgetName(under.widget),
           WidgetName(over.widget),
           across ? over.across[0] : over.down[0],
           std::string(over.noun) + " covers part of " + under.noun,
           tail,
           {under.widget, over.widget},
           tailWhileChange});
    }
  }
}

// Letters or stars too small to make out.
void FindSmallPieces(const std::vector<WidgetDraw>& draws, std::vector<Finding>& findings) {
  for (const WidgetKeys& keys : kWidgetKeys) {
    if (keys.pieces == nullptr) continue;
    bool drawn = false;
    int32_t w = INT32_MAX;
    int32_t h = INT32_MAX;
    for (const WidgetDraw& draw : draws) {
      if (draw.widget != keys.widget || !Shows(draw)) continue;
      if (keys.widget != Widget::kStar && !draw.glyph) continue;
      w = std::min(w, draw.w);
      h = std::min(h, draw.h);
      drawn = true;
    }
    if (!drawn || (w >= kSmallestSide && h >= kSmallestSide)) continue;
    const char* const* sizeKeys = RowOf(keys.widget).sizeKeys;
    findings.push_back({std::string("small ") + WidgetName(keys.widget),
                        WidgetName(keys.widget),
                        w < kSmallestSide ? sizeKeys[0] : sizeKeys[1],
                        std::string(keys.pieces) + " are drawn " + std::to_string(w) + " × " +
                            std::to_string(h) + " pixels at " + ScreenWords(kLayoutScreen),
                        ", too small to make out (" + std::to_string(kSmallestSide) +
                            " pixels a side at least; change " +
                            OneOf({Key(keys.widget, sizeKeys[0]), Key(keys.widget, sizeKeys[1])}) +
                            ")",
                        {keys.widget}});
  }
}

std::vector<Finding> FindingsOf(const std::vector<WidgetDraw>& draws) {
  std::vector<Finding> findings;
  FindOffScreen(draws, findings);
  FindOverlaps(draws, findings);
  FindSmallPieces(draws, findings);
  return findings;
}

// Colours of alpha 0 of the widgets switched on.
struct InvisibleColours {
  const SettingsRecord& settings;
  std::vector<LayoutWarning> warnings;

  void Bool(const char*, const char*, bool&) {}
  void Float(const char*, const char*, float&) {}
  void Color(const char* section, const char* stem, ArgbColor& color) {
    for (const WidgetKeys& keys : kWidgetKeys) {
      const WidgetRow& row = RowOf(keys.widget);
      if (std::string_view(section) != row.name) continue;
      if (!(settings.Components.*row.on) || (color >> 24) != 0) return;
      const std::string noun = keys.noun;
      warnings.push_back({section,
                          std::string(stem) + kColorChannels[0],
                          "alpha 0, so what " + noun + " draws in this colour never shows, " +
                              "though " + noun + " is on (Components." + SwitchKeyOf(keys.widget) +
                              ")",
                          {keys.widget}});
    }
  }
};

// --- The two frames merged ------------------------------------------------------------------

bool Has(const std::vector<Finding>& findings, const std::string& id) {
  return std::any_of(findings.begin(), findings.end(),
                     [&](const Finding& finding) { return finding.id == id; });
}

// A fault of one frame only says which.
void AddFindings(const std::vector<Finding>& findings, const std::vector<Finding>& other,
                 bool changeShown, std::vector<LayoutWarning>& warnings) {
  for (const Finding& finding : findings) {
    const bool inBoth = Has(other, finding.id);
    if (!changeShown && inBoth) continue;  // said already
    std::string words = finding.head;
    if (!inBoth) {
      words += changeShown ? " while the money shows a change" : " while the money shows no change";
    }
    const bool changeTail = !inBoth && changeShown && !finding.tailWhileChange.empty();
    words += changeTail ? finding.tailWhileChange : finding.tail;
    warnings.push_back({finding.section, finding.key, words, finding.widgets});
  }
}

}  // namespace

WidgetSizeKeys SizeKeysOf(Widget widget) {
  const WidgetRow& row = RowOf(widget);
  return {row.sizeKeys[0], row.sizeKeys[1],
          kWidgetKeys[static_cast<int>(widget)].pieces != nullptr};
}

// --- Playing --------------------------------------------------------------------------------

LayoutFrames DrawEverythingAtOnce(const std::filesystem::path& modulePath,
                                  host::TextureDecoder decoder) {
  CheckModuleFile(modulePath);
  Scenario scenario = PreviewTimeline(kLayoutScreen);
  const size_t everything = scenario.steps.size() - 1;
  ScenarioStep changeGone;
  changeGone.at = scenario.steps.back().at + kMoneyChangeShownMs + 1;
  changeGone.mainLoopCalls = 1;
  changeGone.presentCalls = 1;
  scenario.steps.push_back(changeGone);

  LayoutFrames frames;
  PlayWithWidgetDraws(modulePath, scenario, nullptr, decoder,
                      [&](const ScenarioStep& step, const std::vector<WidgetDraw>& draws) {
                        if (&step == &scenario.steps[everything]) frames.changeShown = draws;
                        if (&step == &scenario.steps[everything + 1]) frames.changeGone = draws;
                      });
  return frames;
}

std::vector<Widget> WhollyOffScreen(const LayoutFrames& frames) {
  const auto wholly = [](const std::vector<WidgetDraw>& draws, Widget widget) {
    const std::optional<Rect> extent = Extent(draws, widget);
    return extent && (extent->x1 <= 0 || extent->x0 >= kLayoutScreen.width || extent->y1 <= 0 ||
                      extent->y0 >= kLayoutScreen.height);
  };
  std::vector<Widget> off;
  for (const WidgetRow& row : kWidgets) {
    if (wholly(frames.changeShown, row.widget) && wholly(frames.changeGone, row.widget)) {
      off.push_back(row.widget);
    }
  }
  return off;
}

std::vector<LayoutWarning> StretchWarnings(const std::vector<std::vector<PictureDraw>>& frames,
                                           const ScreenSize& screen) {
  std::vector<LayoutWarning> warnings;
  const std::string size = ScreenOption(screen);
  for (const WidgetKeys& keys : kWidgetKeys) {
    const std::optional<Stretch> stretch = MostStretched(frames, keys.widget);
    if (!stretch || stretch->factor <= kMostStretch) continue;
    const bool one = keys.pieces == nullptr;  // the crosshair: one picture at a time
    char factor[32];
    std::snprintf(factor, sizeof factor, "%.2f", stretch->factor);
    const WidgetSizeKeys sizeKeys = SizeKeysOf(keys.widget);
    const char* key = stretch->wider ? sizeKeys.width : sizeKeys.height;
    warnings.push_back(
        {WidgetName(keys.widget),
         key,
         "on " + ScreenWords(screen) + " " + (one ? keys.noun : keys.pieces) +
             (one ? " is" : " are") + " drawn " + factor + " times as " +
             (stretch->wider ? "wide" : "tall") + " as " +
             (one ? "its picture" : "their pictures") + " (velomark-sim --fit-screen " + size +
             " draws every picture in its proportions, keeping the widgets' places; or change " +
             Key(keys.widget, key) + ")",
         {keys.widget}});
  }
  return warnings;
}

std::vector<LayoutWarning> LayoutWarnings(const LayoutFrames& frames,
                                          const SettingsRecord& settings) {
  const std::vector<Finding> shown = FindingsOf(frames.changeShown);
  const std::vector<Finding> gone = FindingsOf(frames.changeGone);
  std::vector<LayoutWarning> warnings;
  AddFindings(shown, gone, true, warnings);
  AddFindings(gone, shown, false, warnings);

  SettingsRecord read = settings;
  InvisibleColours colours{settings, {}};
  VisitSettings(read, colours);
  warnings.insert(warnings.end(), colours.warnings.begin(), colours.warnings.end());
  return warnings;
}
