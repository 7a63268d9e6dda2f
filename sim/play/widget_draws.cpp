#include "sim/play/widget_draws.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "core/texture_files.h"
#include "core/texture_set.h"
#include "platform/profile_format.h"
#include "sim/play/observer_pair.h"
#include "sim/play/scenario_runner.h"

void WidgetDraws::OnPresentBegins() { calls_.clear(); }

void WidgetDraws::OnDrawBox(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t color) {
  calls_.push_back({Kind::kBox, x, y, w, h, color});
}

// Where the module keeps the file says its kind.
WidgetDraws::Kind WidgetDraws::KindOfFile(size_t index) {
  if (index == kStarFile) return Kind::kStar;
  if (index < kFirstGlyphFile) return Kind::kCrosshair;
  const auto glyph = static_cast<int>(index - kFirstGlyphFile);
  if (glyph == kDollarGlyph) return Kind::kDollar;
  return glyph == kPlusGlyph || glyph == kMinusGlyph ? Kind::kSign : Kind::kDigit;
}

// The texture's file says whose it is: the host keeps the name the module loaded it by.
void WidgetDraws::OnDrawTexture(const stTextureInfo& texture, int32_t x, int32_t y, int32_t w,
                                int32_t h, uint32_t color) {
  const std::string_view path = texture.path;
  const auto* file = std::find(std::begin(kTextureFiles), std::end(kTextureFiles), path);
  if (file == std::end(kTextureFiles)) return;
  const auto index = static_cast<size_t>(file - std::begin(kTextureFiles));
  calls_.push_back({KindOfFile(index), x, y, w, h, color});
}

bool WidgetDraws::IsGlyph(Kind kind) {
  return kind == Kind::kDigit || kind == Kind::kDollar || kind == Kind::kSign;
}

size_t WidgetDraws::Glyphs() const {
  return static_cast<size_t>(std::count_if(calls_.begin(), calls_.end(),
                                           [](const Call& call) { return IsGlyph(call.kind); }));
}

std::vector<WidgetDraw> WidgetDraws::Draws(size_t moneyGlyphs) const {
  std::vector<WidgetDraw> draws;
  size_t glyphs = 0;
  for (const Call& call : calls_) {
    Widget widget = Widget::kRadarBar;
    switch (call.kind) {
      case Kind::kBox: widget = Widget::kRadarBar; break;
      case Kind::kDigit:
      case Kind::kDollar:
      case Kind::kSign: widget = glyphs++ < moneyGlyphs ? Widget::kMoney : Widget::kAmmo; break;
      case Kind::kCrosshair: widget = Widget::kCrosshair; break;
      case Kind::kStar: widget = Widget::kStar; break;
    }
    draws.push_back({widget, IsGlyph(call.kind), call.x, call.y, call.w, call.h, call.color});
  }
  return draws;
}

namespace {

// The scenario with the ammo's readouts hidden throughout: the player's own character holds no
// weapon slot that has one. The money reads neither, so it draws as in the scenario itself.
Scenario WithoutAmmoReadouts(Scenario scenario) {
  const auto hide = [](std::vector<GameChange>& changes) {
    changes.push_back(FieldChange<bool>{&GameState::ped, true});
    changes.push_back(FieldChange<int32_t>{&GameState::weaponSlot, 0});
  };
  hide(scenario.initial);
  for (ScenarioStep& step : scenario.steps) hide(step.set);
  return scenario;
}

// Whether the scenario's game is WithoutAmmoReadouts' already, at load and after every step: the
// second play would then draw just what the first does, and is left out.
bool HidesAmmoReadouts(const Scenario& scenario) {
  GameState state;
  const auto hidden = [&] { return state.ped && state.weaponSlot == 0; };
  Apply(scenario.initial, state);
  if (!hidden()) return false;
  for (const ScenarioStep& step : scenario.steps) {
    Apply(step.set, state);
    if (!hidden()) return false;
  }
  return true;
}

// A float by its bits: 0 and -0 are not the same to the game, and a NaN is the same as itself.
template <typename T>
bool SameValue(T a, T b) {
  if constexpr (std::is_same_v<T, float>) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
  } else {
    return a == b;
  }
}

// The same change: the same member set to the same value.
bool SameChange(const GameChange& a, const GameChange& b) {
  if (a.index() != b.index()) return false;
  return std::visit(
      [&](const auto& change) {
        const auto& other = std::get<std::decay_t<decltype(change)>>(b);
        return change.field == other.field && SameValue(change.value, other.value);
      },
      a);
}

bool SameChanges(const std::vector<GameChange>& a, const std::vector<GameChange>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameChange);
}

bool SameGame(const Scenario& a, const Scenario& b) {
  return a.tickStart == b.tickStart && SameChanges(a.initial, b.initial) &&
         std::equal(a.steps.begin(), a.steps.end(), b.steps.begin(), b.steps.end(),
                    [](const ScenarioStep& x, const ScenarioStep& y) {
                      return x.at == y.at && SameChanges(x.set, y.set) &&
                             x.mainLoopCalls == y.mainLoopCalls && x.presentCalls == y.presentCalls;
                    });
}

// Whether the section is a widget's: where it draws, how large and in which colours.
bool WidgetSection(std::string_view section) {
  return std::any_of(std::begin(kWidgets), std::end(kWidgets),
                     [&](const WidgetRow& row) { return SameProfileName(section, row.name); });
}

}  // namespace

// Every line as the module's reader parses it, but for the lines in the widgets' sections:
// a lookup outside those sections walks the same lines, and finds the same value, in two files
// with the same key.
void MoneyGlyphMemo::WillRead(std::string_view settingsText) {
  settingsKey_.clear();
  reused_ = false;
  bool skipped = false;
  ForEachProfileLine(settingsText, [&](const ProfileLine& line) {
    if (line.isHeader) skipped = WidgetSection(line.name);
    if (skipped && !line.isHeader) return true;
    settingsKey_ += line.isHeader ? "[" : line.hasValue ? "=" : "-";
    settingsKey_ += line.name;
    settingsKey_ += '\n';
    settingsKey_ += line.value;
    settingsKey_ += '\n';
    return true;
  });
}

const std::vector<size_t>* MoneyGlyphMemo::Find(const Scenario& hidden) {
  reused_ = kept_ && keptSettingsKey_ == settingsKey_ && SameGame(keptGame_, hidden);
  return reused_ ? &keptCounts_ : nullptr;
}

void MoneyGlyphMemo::Keep(const Scenario& hidden, std::vector<size_t> counts) {
  kept_ = true;
  keptSettingsKey_ = settingsKey_;
  keptGame_ = hidden;
  keptCounts_ = std::move(counts);
}

void PlayWithWidgetDraws(
    const std::filesystem::path& modulePath, const Scenario& scenario, HostObserver* observer,
    host::TextureDecoder decoder,
    const std::function<void(const ScenarioStep&, const std::vector<WidgetDraw>&)>& afterStep,
    MoneyGlyphMemo* memo) {
  const bool countsMoney = !HidesAmmoReadouts(scenario);
  std::vector<size_t> moneyGlyphs;  // after each step
  const std::vector<size_t>* kept = nullptr;
  Scenario hidden;
  if (countsMoney) {
    hidden = WithoutAmmoReadouts(scenario);
    if (memo != nullptr) kept = memo->Find(hidden);
    if (kept == nullptr) {
      WidgetDraws moneyDraws;
      PlayScenario(modulePath, hidden, moneyDraws, decoder,
                   [&](const ScenarioStep&) { moneyGlyphs.push_back(moneyDraws.Glyphs()); });
      kept = &moneyGlyphs;
    }
  }

  WidgetDraws draws;
  std::optional<ObserverPair> both;
  if (observer != nullptr) both.emplace(*observer, draws);
  size_t step = 0;
  bool drew = false;
  PlayScenario(modulePath, scenario, both ? static_cast<HostObserver&>(*both) : draws, decoder,
               [&](const ScenarioStep& played) {
                 const size_t money = countsMoney ? (*kept)[step++] : draws.Glyphs();
                 drew = drew || draws.Drew();
                 if (played.presentCalls > 0) afterStep(played, draws.Draws(money));
               });
  // Counts of a module that did not start would be kept for one that does.
  if (memo != nullptr && kept == &moneyGlyphs && drew) memo->Keep(hidden, std::move(moneyGlyphs));
}
