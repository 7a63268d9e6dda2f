#include "widgets/money_counter.h"

#include "core/canvas.h"
#include "core/digit_strip.h"
#include "core/money_delta_flag.h"
#include "core/money_rules.h"
#include "core/pixel_math.h"
#include "core/settings.h"
#include "core/texture_set.h"
#include "platform/host_framework.h"
#include "platform/windows_api.h"

namespace {

int32_t iShownMoney = 0;
int32_t iLastMoney = 0;
int32_t iMoneyDelta = 0;
uint32_t dwMoneyDeltaTick = 0;

// The player's money, asked of the game afresh; fails while the game object is missing.
bool ReadMoney(int32_t& money) {
  CGame* game = GAME;
  if (game == nullptr) return false;
  CPlayerInfo* player = game->gamePlayerInfo();
  if (player == nullptr) return false;
  money = player->playerMoney();
  return true;
}

int32_t ClampToInt32(int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// One balance step (core/money_rules.h): 1/150 of the distance, truncated toward zero, then one
// unit more. Worked in 64 bits so that the balance moves toward the money and never passes it,
// whatever the two.
// Fails, leaving balance as it was, while the game object is missing.
//
// The money is asked of the game three times, once for each place the step uses it (the test,
// the distance, the direction), and never read once into a local: the module keeps nothing the
// game answers, not even within one step, and the game may answer each question differently.
// Every question is a host call the traces record, in order, and
// MoneyCounterTest.UpdateReadsTheMoneyAndTheTickInTheOrderOfItsSteps and the benchmark's floor
// (bench/floor.cpp) count them, so merging the readings is a change of behaviour, not a tidy-up.
bool StepBalance(int32_t& balance) {
  int32_t money;
  if (!ReadMoney(money)) return false;
  if (money == balance) return true;
  if (!ReadMoney(money)) return false;
  int64_t moved = static_cast<int64_t>(balance) +
                  (static_cast<int64_t>(money) - balance) / kBalanceStepFraction;
  if (!ReadMoney(money)) return false;
  moved += moved < money ? 1 : -1;
  balance = static_cast<int32_t>(moved);
  return true;
}

// Draws a number's magnitude right-aligned on the counter's anchor and returns the pen left of it.
int32_t DrawMagnitude(int32_t value, int32_t y, uint32_t color) {
  const MoneySettings& money = Settings.Money;
  const int32_t pen = StepPen(ScaleX(money.fX), money.fLetterWidth, money.fLetterOffset);
  return DrawDigitStrip(value, pen, y, money.fLetterWidth, money.fLetterHeight, money.fLetterOffset,
                        color);
}

void DrawMoneyGlyph(int32_t glyph, int32_t pen, int32_t y, uint32_t color) {
  DrawGlyph(glyph, pen, y, Settings.Money.fLetterWidth, Settings.Money.fLetterHeight, color);
}

uint32_t SignColor(int32_t value) {
  return value < 0 ? Settings.Money.iNegativeColor : Settings.Money.iPositiveColor;
}

}  // namespace

void StampMoneyDeltaTick() { dwMoneyDeltaTick = GetTickCount(); }

// The game and the tick are read in the order of the steps (balance, change, expiry, last
// money), into locals; the state changes at the end, and only when every reading of the money
// succeeded, so a missing game object changes nothing but the expiry, which needs only the tick.
void UpdateMoneyCounter() {
  int32_t balance = iShownMoney;
  bool moneyRead = StepBalance(balance);

  bool changed = false;
  int32_t delta = iMoneyDelta;
  uint32_t stamp = dwMoneyDeltaTick;
  int32_t money = 0;
  // Asked again for the test and again for the change, for the reason StepBalance gives.
  if (moneyRead) moneyRead = ReadMoney(money);
  if (moneyRead && money != iLastMoney) {
    moneyRead = ReadMoney(money);
    changed = moneyRead;
    delta = ClampToInt32(static_cast<int64_t>(money) - iLastMoney);
    stamp = GetTickCount();
  }

  const uint32_t now = GetTickCount();
  int32_t last = 0;
  if (moneyRead) moneyRead = ReadMoney(last);

  if (moneyRead) {
    iShownMoney = balance;
    if (changed) {
      iMoneyDelta = delta;
      bShowMoneyDelta = true;
      dwMoneyDeltaTick = stamp;
    }
    iLastMoney = last;
  }
  // The difference is taken modulo 2^32, so the indicator also goes across a wrap of the tick.
  if (now - dwMoneyDeltaTick > kMoneyChangeShownMs) bShowMoneyDelta = false;
}

void DrawMoneyCounter() {
  const MoneySettings& money = Settings.Money;

  const int32_t balance = iShownMoney;
  const int32_t balanceY = ScaleY(money.fY);
  const uint32_t balanceColor = SignColor(balance);
  const int32_t dollarPen = DrawMagnitude(balance, balanceY, balanceColor);
  DrawMoneyGlyph(kDollarGlyph, dollarPen, balanceY, balanceColor);
  if (balance < 0) {
    const int32_t minusPen = StepPen(dollarPen, money.fLetterWidth, money.fLetterOffset);
    DrawMoneyGlyph(kMinusGlyph, minusPen, balanceY, balanceColor);
  }

  if (!bShowMoneyDelta) return;
  const int32_t delta = iMoneyDelta;
  const int32_t deltaY = WrapAdd(ScaleY(money.fYOffset), ScaleY(money.fY));
  const uint32_t deltaColor = SignColor(delta);
  const int32_t signPen = DrawMagnitude(delta, deltaY, deltaColor);
  DrawMoneyGlyph(delta < 0 ? kMinusGlyph : kPlusGlyph, signPen, deltaY, deltaColor);
}
