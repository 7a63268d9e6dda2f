// Sections: measuring the HUD at the screen; the keys and their values; the fit; installing it.
#include "sim/pack/screen_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <utility>

#include "core/canvas.h"
#include "core/number_conversion.h"
#include "platform/profile_format.h"
#include "sim/base/current_folder.h"
#include "sim/base/utf8_path.h"
#include "sim/pack/hud_writes.h"
#include "sim/pack/installed_hud.h"
#include "sim/pack/pack_files.h"
#include "sim/pack/pack_install.h"
#include "sim/pack/pack_trial.h"
#include "sim/play/picture_proportions.h"
#include "sim/play/png_files.h"
#include "sim/play/settings_check.h"
#include "sim/play/sim_error.h"

namespace fs = std::filesystem;

namespace {

// ---- Measuring the HUD at the screen

// Where a widget keeps its place across the screen.
enum class Anchor { kLeft, kMiddle, kRight };

// What the plug-in drew of one widget in the frame of everything at once.
struct Drawn {
  bool drawn = false;
  double left = 0, right = 0;  // the extent of what shows, in pixels
  int32_t pieceWidth = 0;      // of its pictures' draws, which share one size
  int32_t pieceHeight = 0;
  double narrowest = 0, widest = 0;  // its pictures' proportions, width over height, in any frame

  double At(Anchor anchor) const {
    return anchor == Anchor::kLeft ? left : anchor == Anchor::kRight ? right : (left + right) / 2;
  }
};

using HudDrawn = std::array<Drawn, std::size(kWidgets)>;

bool Shows(const WidgetDraw& draw) { return (draw.color >> 24) != 0 && draw.w > 0 && draw.h > 0; }

HudDrawn Summed(const std::vector<std::vector<PictureDraw>>& frames) {
  HudDrawn hud{};
  if (frames.empty()) return hud;
  for (const PictureDraw& picture : frames.back()) {
    const WidgetDraw& draw = picture.draw;
    if (!Shows(draw)) continue;
    Drawn& widget = hud[static_cast<size_t>(draw.widget)];
    const double left = draw.x;
    const double right = static_cast<double>(draw.x) + draw.w;
    widget.left = widget.drawn ? std::min(widget.left, left) : left;
    widget.right = widget.drawn ? std::max(widget.right, right) : right;
    widget.drawn = true;
    if (picture.pictureWidth > 0 && widget.pieceWidth == 0) {
      widget.pieceWidth = draw.w;
      widget.pieceHeight = draw.h;
    }
  }
  for (const std::vector<PictureDraw>& frame : frames) {
    for (const PictureDraw& picture : frame) {
      if (picture.pictureWidth <= 0 || picture.pictureHeight <= 0) continue;
      Drawn& widget = hud[static_cast<size_t>(picture.draw.widget)];
      const double shape = static_cast<double>(picture.pictureWidth) / picture.pictureHeight;
      widget.narrowest = widget.narrowest == 0 ? shape : std::min(widget.narrowest, shape);
      widget.widest = std::max(widget.widest, shape);
    }
  }
  return hud;
}

// Every frame of the preview's timeline at the screen, drawn by the plug-in with these settings
// over the game folder's textures, in a private folder.
std::vector<std::vector<PictureDraw>> DrawnWith(const GameTarget& game, const std::string& settings,
                                                const ScreenSize& screen) {
  const StagedHud staged(game.gameDir, {{std::string(kPackSettingsName),
                                         std::vector<uint8_t>(settings.begin(), settings.end())}});
  const CurrentFolderRestored kept;  // a play enters the game folder
  std::error_code error;
  fs::current_path(staged.GameDir(), error);
  if (error) throw SimError("cannot enter the private folder: " + error.message());
  return DrawTimelineAt(game.module, DecodeTextureQuietly, screen);
}

// ---- The keys and their values

// A number of the settings file as the plug-in reads it.
double NumberIn(const std::string& settings, const char* section, const char* key) {
  const ProfileLookup lookup = FindProfileKey(settings, section, key);
  const std::string text(lookup.found ? lookup.line.value : std::string_view());
  const Conversion<float> number = ConvertToFloat(text.c_str());
  if (!lookup.found || number.error != nullptr || !std::isfinite(number.value)) {
    throw SimError(std::string(section) + "." + key +
                   " is not a number the plug-in reads; check the settings (--check)");
  }
  return number.value;
}

// To a ten-thousandth of a canvas unit, a few thousandths of a pixel on any screen: "9.6875".
std::string ValueText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", value);
  std::string shown = text;
  while (shown.back() == '0' && shown[shown.size() - 2] != '.') shown.pop_back();
  return shown == "-0.0" ? "0.0" : shown;
}

using KeyOf = std::pair<std::string, std::string>;  // section, key

// The values the fit proposes, over the file's own.
class Values {
 public:
  explicit Values(const std::string& settings) : settings_(settings) {}

  double Get(Widget widget, const char* key) {
    const KeyOf name{WidgetName(widget), key};
    auto found = values_.find(name);
    if (found == values_.end()) {
      found = values_.emplace(name, NumberIn(settings_, name.first.c_str(), key)).first;
      order_.push_back(name);
    }
    return found->second;
  }
  void Set(Widget widget, const char* key, double value) {
    Get(widget, key);
    values_[{WidgetName(widget), key}] = value;
  }

  // The keys whose value, as written, differs from the file's, in the order first asked for.
  std::vector<ChangedValue> Changed() const {
    std::vector<ChangedValue> changed;
    for (const KeyOf& name : order_) {
      const std::string text = ValueText(values_.at(name));
      if (ValueText(NumberIn(settings_, name.first.c_str(), name.second.c_str())) == text) continue;
      changed.push_back({name.first, name.second, text});
    }
    return changed;
  }

  std::string Settings() const { return WithChangedValues(settings_, Changed()); }

 private:
  const std::string& settings_;
  std::map<KeyOf, double> values_;
  std::vector<KeyOf> order_;
};

// ---- The fit

constexpr double kSixteenByNine = 16.0 / 9.0;
constexpr int kMostRounds = 8;

// Where the widget's anchor should stand, in pixels, for the request.
struct Place {
  Anchor anchor = Anchor::kMiddle;
  double at = 0;
};

Anchor NearestAnchor(const Drawn& drawn, double screenWidth) {
  const double toLeft = drawn.left;
  const double toRight = screenWidth - drawn.right;
  const double toMiddle = std::abs(drawn.At(Anchor::kMiddle) - screenWidth / 2);
  if (toMiddle <= toLeft && toMiddle <= toRight) return Anchor::kMiddle;
  return toLeft <= toRight ? Anchor::kLeft : Anchor::kRight;
}

class Fitter {
 public:
  Fitter(const GameTarget& game, const ScreenFitRequest& request, const std::string& settings)
      : game_(game), screen_(request.screen), values_(settings) {
    const double width = screen_.width;
    const double area = screen_.height * kSixteenByNine;
    inArea_ = request.centre16x9 && area < width;
    areaScale_ = inArea_ ? area / width : 1;
    areaLeft_ = inArea_ ? (width - area) / 2 : 0;
  }

  ScreenFit Run() {
    const std::string original = values_.Settings();
    const HudDrawn before = Summed(DrawnWith(game_, original, screen_));
    PlanPlaces(before);
    ScaleIntoArea(before);
    HudDrawn now = before;
    for (int round = 0; round < kMostRounds; ++round) {
      const bool sized = Resize(now);
      const bool placed = Move(now);
      if (sized && placed) break;
      now = Summed(DrawnWith(game_, values_.Settings(), screen_));
    }
    ScreenFit fit;
    fit.changed = values_.Changed();
    fit.settings = values_.Settings();
    Verify(DrawnWith(game_, fit.settings, screen_), fit.notes);
    return fit;
  }

 private:
  // The shape each widget's pictures are drawn at: between its narrowest and widest picture.
  static double TargetShape(const Drawn& drawn) {
    return std::sqrt(drawn.narrowest * drawn.widest);
  }

  void PlanPlaces(const HudDrawn& before) {
    for (const WidgetRow& row : kWidgets) {
      const Drawn& drawn = before[static_cast<size_t>(row.widget)];
      if (!drawn.drawn) continue;
      Place& place = places_[static_cast<size_t>(row.widget)];
      const bool aim = row.widget == Widget::kCrosshair;
      place.anchor = aim ? Anchor::kMiddle : NearestAnchor(drawn, screen_.width);
      place.at = drawn.At(place.anchor);
      if (!aim) place.at = areaLeft_ + place.at * areaScale_;
    }
  }

  // In the 16:9 area, what is not a picture is drawn as on a 16:9 screen: the radar bar's width,
  // the gaps between the ammo's readouts and between the stars.
  void ScaleIntoArea(const HudDrawn& before) {
    if (!inArea_) return;
    const std::pair<Widget, const char*> spans[] = {
        {Widget::kRadarBar, RowOf(Widget::kRadarBar).sizeKeys[0]},
        {Widget::kAmmo, "fXOffset"},
        {Widget::kStar, "fOffset"}};
    for (const auto& [widget, key] : spans) {
      if (!before[static_cast<size_t>(widget)].drawn) continue;
      values_.Set(widget, key, values_.Get(widget, key) * areaScale_);
    }
  }

  // Each picture's box to its picture's shape at its height; true when every one already is.
  bool Resize(const HudDrawn& now) {
    bool done = true;
    for (const WidgetRow& row : kWidgets) {
      const Drawn& drawn = now[static_cast<size_t>(row.widget)];
      if (!drawn.drawn || drawn.pieceWidth <= 0 || drawn.narrowest <= 0) continue;
      const double goal = std::max(1.0, std::round(drawn.pieceHeight * TargetShape(drawn)));
      if (drawn.pieceWidth == goal) continue;
      const char* key = RowOf(row.widget).sizeKeys[0];
      values_.Set(row.widget, key, values_.Get(row.widget, key) * goal / drawn.pieceWidth);
      done = false;
    }
    return done;
  }

  // Each widget back to its place; true when every one is within half a pixel.
  bool Move(const HudDrawn& now) {
    bool done = true;
    for (const WidgetRow& row : kWidgets) {
      const Drawn& drawn = now[static_cast<size_t>(row.widget)];
      if (!drawn.drawn) continue;
      const Place& place = places_[static_cast<size_t>(row.widget)];
      const double off = place.at - drawn.At(place.anchor);
      if (std::abs(off) <= 0.5) continue;
      values_.Set(row.widget, "fX",
                  values_.Get(row.widget, "fX") + off * kCanvasWidth / screen_.width);
      done = false;
    }
    return done;
  }

  // What the fitted HUD draws, held to the fit's promises; a note for each that whole pixels or
  // pictures of different shapes keep it from.
  void Verify(const std::vector<std::vector<PictureDraw>>& frames,
              std::vector<std::string>& notes) {
    const HudDrawn fitted = Summed(frames);
    const std::string at = " on " + ScreenWords(screen_);
    for (const WidgetRow& row : kWidgets) {
      const Drawn& drawn = fitted[static_cast<size_t>(row.widget)];
      if (!drawn.drawn) continue;
      const std::optional<Stretch> stretch = MostStretched(frames, row.widget);
      if (stretch && stretch->factor > 1 + kFitTolerance) {
        char factor[32];
        std::snprintf(factor, sizeof factor, "%.2f", stretch->factor);
        const bool shapesDiffer = drawn.widest > drawn.narrowest * (1 + kFitTolerance);
        notes.push_back(std::string(row.name) + ": drawn up to " + factor + " times as " +
                        (stretch->wider ? "wide" : "tall") + " as a picture" + at +
                        (shapesDiffer ? ": its pictures are of different proportions, and share "
                                        "one width"
                                      : ": whole pixels allow no nearer shape at this size"));
      }
      const Place& place = places_[static_cast<size_t>(row.widget)];
      const double off = std::abs(place.at - drawn.At(place.anchor));
      if (off > 1) {
        notes.push_back(std::string(row.name) + ": " + ValueText(off) + " pixels from its place" +
                        at);
      }
    }
  }

  const GameTarget& game_;
  ScreenSize screen_;
  Values values_;
  bool inArea_ = false;
  double areaScale_ = 1;
  double areaLeft_ = 0;
  std::array<Place, std::size(kWidgets)> places_{};
};

}  // namespace

ScreenFit FitToScreen(const GameTarget& game, const ScreenFitRequest& request) {
  const std::vector<ZipFileToWrite> hud = InstalledHud(game.gameDir);
  const std::vector<uint8_t>* bytes = BytesIn(hud, std::string(kPackSettingsName));
  if (bytes == nullptr) {
    throw SimError(Utf8Of(SettingsFileIn(game.gameDir)) + " is not there: no HUD to fit");
  }
  const SettingsCheck check = CheckGameSettings(game.gameDir, game.module, DecodeTextureQuietly);
  if (check.errors > 0) {
    throw SimError("the plug-in would not start with " + Utf8Of(SettingsFileIn(game.gameDir)) +
                   " (see --check); nothing was fitted");
  }
  const std::string settings(bytes->begin(), bytes->end());
  return Fitter(game, request, settings).Run();
}

// ---- Installing it

ScreenFitInstall InstallScreenFit(const GameTarget& game, const ScreenFitRequest& request) {
  ScreenFitInstall install;
  install.fit = FitToScreen(game, request);
  if (install.fit.changed.empty()) return install;
  const std::string& text = install.fit.settings;
  const std::vector<HudChange> changes = {
      {std::string(kPackSettingsName), std::vector<uint8_t>(text.begin(), text.end())}};
  const std::vector<ZipFileToWrite> before = InstalledHud(game.gameDir);
  install.backup = WriteBackup(game.gameDir, before);
  ReplaceKeepingBackup(game.gameDir, changes, before, install.backup);
  return install;
}
