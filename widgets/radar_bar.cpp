#include "widgets/radar_bar.h"

#include "core/canvas.h"
#include "core/game_scales.h"
#include "core/host.h"
#include "core/pixel_math.h"
#include "core/settings.h"

namespace {

// A raw oxygen value of kFullOxygen is a full gauge; the quotient is worked out by the compiler,
// the same double as the literal 0.02501876407305479.
constexpr double kOxygenToPercent = 100.0 / kFullOxygen;
static_assert(kOxygenToPercent == 0.02501876407305479);

// Each pixel quantity is scaled again at every place it is used, as the screen can change.
int32_t X() { return ScaleX(Settings.RadarBar.fX); }
int32_t Y() { return ScaleY(Settings.RadarBar.fY); }
int32_t W() { return ScaleX(Settings.RadarBar.fWidth); }
int32_t H() { return ScaleY(Settings.RadarBar.fHeight); }
// The border is scaled vertically everywhere, also where it is used as a horizontal gap.
int32_t B() { return ScaleY(Settings.RadarBar.fBorder); }

// Y + B and H - 2*B, each term asked for in the order it is written, B once.
int32_t InnerY() {
  const int32_t y = Y();
  return WrapAdd(y, B());
}
int32_t InnerHeight() {
  const int32_t h = H();
  const int32_t border = B();
  return WrapSub(h, WrapAdd(border, border));
}
// half(width) - half(B): a gauge's width, or its fill's, while the bar holds two gauges.
int32_t HalfLessHalfBorder(int32_t width) { return WrapSub(Half(width), Half(B())); }
// X + W - half(W) + half(B): the right gauge ends where the outer box ends, B after the left one.
int32_t RightGaugeX() {
  const int32_t x = X();
  const int32_t end = WrapAdd(x, W());
  const int32_t start = WrapSub(end, Half(W()));
  return WrapAdd(start, Half(B()));
}

// The darker track behind a fill: the alpha byte moves on by 0x45, wrapping.
uint32_t TrackColor(uint32_t color) { return color + 0x45000000u; }

// Readings of the local character; 0 while it is missing (the caller has already checked).
float Ped(float (CPed::*operation)()) {
  CPed* ped = PEDSELF;
  return ped != nullptr ? (ped->*operation)() : 0.0f;
}
bool OxygenActive() {
  CPed* ped = PEDSELF;
  return ped != nullptr && ped->pedOxygenActive();
}

// Capped at a full gauge from above; uncapped, the value is asked for again. The module keeps
// nothing the game answers, so both questions stay, though one reading into a local would look
// tidier: they are host calls in a fixed order (RadarBarQueries and bench/floor.cpp count them).
float HealthPercent() {
  return Ped(&CPed::pedHealth) > kFullHealthOrArmor ? kFullHealthOrArmor : Ped(&CPed::pedHealth);
}
float ArmorPercent() {
  return Ped(&CPed::pedArmor) > kFullHealthOrArmor ? kFullHealthOrArmor : Ped(&CPed::pedArmor);
}
double OxygenPercent() {
  if (static_cast<double>(Ped(&CPed::pedOxygen)) * kOxygenToPercent > 100.0) return 100.0;
  return static_cast<double>(Ped(&CPed::pedOxygen)) * kOxygenToPercent;
}

// The pixel width a reading fills: the reading times 1% of the bar width, then scaled.
int32_t FillWidth(double reading) {
  const float fillFactor = Settings.RadarBar.fWidth * 0.01f;
  return ScaleX(static_cast<float>(reading * static_cast<double>(fillFactor)));
}

// Each box's values are worked out one statement at a time, in the order x, y, width, height,
// colour: most of them ask the host (the screen size, the character), and each compiler picks its
// own order for a call's arguments, so asking inside the arguments would let it pick the order of
// the questions too.
void Box(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t color) {
  SF->getRender()->DrawBox(x, y, w, h, color);
}

void DrawOuterBox() {
  const int32_t x = X();
  const int32_t y = Y();
  const int32_t w = W();
  const int32_t h = H();
  Box(x, y, w, h, Settings.RadarBar.iBorderColor);
}

// The health gauge fills the bar, or its left half while the bar holds two gauges.
void DrawHealthTrack(bool twoGauges) {
  const int32_t x = X();
  const int32_t y = InnerY();
  const int32_t w = twoGauges ? HalfLessHalfBorder(W()) : W();
  const int32_t h = InnerHeight();
  Box(x, y, w, h, TrackColor(Settings.RadarBar.iHealthColor));
}

void DrawHealthFill(bool twoGauges) {
  const int32_t x = X();
  const int32_t y = InnerY();
  const int32_t fill = FillWidth(HealthPercent());
  const int32_t w = twoGauges ? HalfLessHalfBorder(fill) : fill;
  const int32_t h = InnerHeight();
  Box(x, y, w, h, Settings.RadarBar.iHealthColor);
}

void DrawRightTrack(uint32_t color) {
  const int32_t x = RightGaugeX();
  const int32_t y = InnerY();
  const int32_t w = HalfLessHalfBorder(W());
  const int32_t h = InnerHeight();
  Box(x, y, w, h, TrackColor(color));
}

// The reading is asked for as part of the fill's width, after its x and y.
void DrawRightFill(bool oxygen, uint32_t color) {
  const int32_t x = RightGaugeX();
  const int32_t y = InnerY();
  const double reading = oxygen ? OxygenPercent() : static_cast<double>(ArmorPercent());
  const int32_t w = HalfLessHalfBorder(FillWidth(reading));
  const int32_t h = InnerHeight();
  Box(x, y, w, h, color);
}

void DrawTwoGauges() {
  DrawHealthTrack(true);
  DrawHealthFill(true);
  // Oxygen takes the right gauge whenever its gauge is active, whatever the armour.
  const bool oxygen = OxygenActive();
  const uint32_t color = oxygen ? Settings.RadarBar.iOxygenColor : Settings.RadarBar.iArmorColor;
  DrawRightTrack(color);
  DrawRightFill(oxygen, color);
}

}  // namespace

void DrawRadarBar() {
  if (PEDSELF == nullptr) return;
  DrawOuterBox();
  // Any armour other than 0 (NaN included, -0.0 not) splits the bar.
  if (Ped(&CPed::pedArmor) != 0.0f || OxygenActive()) {
    DrawTwoGauges();
  } else {
    DrawHealthTrack(false);
    DrawHealthFill(false);
  }
}
