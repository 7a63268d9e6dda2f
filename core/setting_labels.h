// The players' words for every setting the module reads: a short label, the unit and a note,
// one row per key of core/settings_table.h and of the [Standart] section (a colour by its stem).
// The module itself never reads this table; the tools that show settings to players do.
#pragma once

#include <string_view>

// One row per key of one section. Section and key together, not the key alone, tell rows apart,
// since keys such as fX, fY and bMoney recur in several sections.
struct SettingLabel {
  // One of the section names of kSectionLabels, spelled the same.
  const char* section;
  const char* key;    // a colour's stem
  const char* label;  // a few words, as on a control
  const char* unit;   // "" for a switch
  const char* note;   // one sentence or two for players
};

// A section's title and note, found by FindSectionLabel under the same section strings that the
// rows of kSettingLabels carry.
struct SectionLabel {
  const char* section;
  const char* title;
  const char* note;
};

inline constexpr const char* kCanvasUnits = "canvas units of 640 \u00d7 448";
inline constexpr const char* kLetterFraction = "fraction of a letter\u2019s width";
inline constexpr const char* kColourUnits = "alpha, red, green, blue: 0\u2013255 each";
inline constexpr const char* kRadarUnits = "the game\u2019s own radar units";

// The notes are written by hand. The Money note's 4 seconds matches kMoneyChangeShownMs = 4000,
// and the Star note's six matches kWantedStars, so those words must follow if the constants
// change. Section names must be spelled exactly as in kSettingLabels, because lookups compare them
// byte for byte.
inline constexpr SectionLabel kSectionLabels[] = {
    {"Components", "Widgets drawn", "Which of the plug-in's widgets are drawn."},
    {"Radar", "The game's radar",
     "Moves the game's own radar. These are the game's units, not canvas units; the preview "
     "shows the radar's place as an outline only."},
    {"RadarBar", "Health bar",
     "The health gauge below the radar; it splits in two while there is armour or the player "
     "is under water."},
    {"Money", "Money", "The balance, and below it, for 4 seconds after a change, the change."},
    {"Ammo", "Ammo", "The rounds of the weapon in hand: the clip and the rest, or one total."},
    {"Crosshair", "Crosshair", "Shown while aiming with the right mouse button."},
    {"Star", "Wanted stars", "A row of six stars, shown from wanted level 1 on."},
    {"Standart", "The game's own display",
     "Which parts of the game's own display stay; the plug-in's widgets replace some."},
};

// Rows are grouped by section in the order of kSectionLabels. A colour is one row under its stem,
// such as iHealthColor. An empty unit marks a switch, and here that is exactly the b keys; every
// other key carries one of the four shared unit texts. The crosshair notes' 320 and 224 are half
// of 640 and 448.
inline constexpr SettingLabel kSettingLabels[] = {
    {"Components", "bRadarBar", "Health bar", "", "Draws the health, armour and oxygen bar."},
    {"Components", "bMoney", "Money", "", "Draws the balance and its changes."},
    {"Components", "bAmmo", "Ammo", "", "Draws the ammo of the weapon in hand."},
    {"Components", "bCrosshair", "Crosshair", "", "Draws the crosshair while aiming."},
    {"Components", "bStar", "Wanted stars", "", "Draws the wanted level as stars."},

    {"Radar", "fX", "Radar across", kRadarUnits, "Where the game puts its radar, across."},
    {"Radar", "fY", "Radar down", kRadarUnits, "Where the game puts its radar, down."},

    {"RadarBar", "fX", "Left edge", kCanvasUnits, "0 is the screen's left edge, 640 its right."},
    {"RadarBar", "fY", "Top edge", kCanvasUnits, "0 is the screen's top, 448 its bottom."},
    {"RadarBar", "fWidth", "Width", kCanvasUnits, "The whole bar; a full gauge fills it."},
    {"RadarBar", "fHeight", "Height", kCanvasUnits, "The bar's height, its frame included."},
    {"RadarBar", "fBorder", "Frame", kCanvasUnits,
     "The frame above and below the gauges and the gap between two gauges."},
    {"RadarBar", "iHealthColor", "Health colour", kColourUnits,
     "The health gauge; its empty part is the same colour, faded."},
    {"RadarBar", "iArmorColor", "Armour colour", kColourUnits,
     "The right-hand gauge while there is armour."},
    {"RadarBar", "iOxygenColor", "Oxygen colour", kColourUnits,
     "The right-hand gauge while under water."},
    {"RadarBar", "iBorderColor", "Frame colour", kColourUnits, "The frame around the gauges."},

    {"Money", "fX", "Right edge", kCanvasUnits,
     "Where the number ends; a longer number grows to the left."},
    {"Money", "fY", "Top edge", kCanvasUnits, "The top of the balance."},
    {"Money", "fYOffset", "Change below by", kCanvasUnits,
     "How far below the balance a change is shown."},
    {"Money", "fLetterWidth", "Letter width", kCanvasUnits, "The width of one character."},
    {"Money", "fLetterHeight", "Letter height", kCanvasUnits, "The height of one character."},
    {"Money", "fLetterOffset", "Letter spacing", kLetterFraction,
     "The step from one character to the next: 1.0 is one letter's width, less is tighter."},
    {"Money", "iPositiveColor", "Colour from 0 up", kColourUnits,
     "A balance or change of 0 or more."},
    {"Money", "iNegativeColor", "Colour below 0", kColourUnits, "A balance or change below 0."},

    {"Ammo", "fX", "Right edge", kCanvasUnits, "Where the counter ends; it grows to the left."},
    {"Ammo", "fY", "Top edge", kCanvasUnits, "The top of the digits."},
    {"Ammo", "fXOffset", "Gap between readouts", kCanvasUnits,
     "Extra space between the clip and the rest."},
    {"Ammo", "fYOffset", "Down while money changes", kCanvasUnits,
     "How far the counter moves down while a money change is shown, so the two do not meet."},
    {"Ammo", "fLetterWidth", "Letter width", kCanvasUnits, "The width of one character."},
    {"Ammo", "fLetterHeight", "Letter height", kCanvasUnits, "The height of one character."},
    {"Ammo", "fLetterOffset", "Letter spacing", kLetterFraction,
     "The step from one character to the next: 1.0 is one letter's width, less is tighter."},
    {"Ammo", "iTotalColor", "Rest colour", kColourUnits,
     "The rounds outside the clip, or the one total."},
    {"Ammo", "iClipColor", "Clip colour", kColourUnits, "The rounds in the clip."},

    {"Crosshair", "fX", "Centre across", kCanvasUnits, "320 is the screen's middle."},
    {"Crosshair", "fY", "Centre down", kCanvasUnits, "224 is the screen's middle."},
    {"Crosshair", "fWidth", "Width", kCanvasUnits, "The crosshair's width."},
    {"Crosshair", "fHeight", "Height", kCanvasUnits, "The crosshair's height."},
    {"Crosshair", "iReadyColor", "Ready colour", kColourUnits, "While the weapon can fire."},
    {"Crosshair", "iReloadColor", "Reload colour", kColourUnits, "While the weapon reloads."},

    {"Star", "fX", "Right edge", kCanvasUnits,
     "Where the row ends; the stars that count stand on the right."},
    {"Star", "fY", "Top edge", kCanvasUnits, "The top of the stars."},
    {"Star", "fWidth", "Star width", kCanvasUnits, "The width of one star."},
    {"Star", "fHeight", "Star height", kCanvasUnits, "The height of one star."},
    {"Star", "fOffset", "Gap between stars", kCanvasUnits, "The space between two stars."},
    {"Star", "iFullColor", "Counting star colour", kColourUnits, "The stars of the wanted level."},
    {"Star", "iEmptyColor", "Other star colour", kColourUnits, "The rest of the row of six."},

    {"Standart", "bHP", "Health", "", "The game's own health display."},
    {"Standart", "bAP", "Armour", "", "The game's own armour display."},
    {"Standart", "bOP", "Oxygen", "", "The game's own oxygen display."},
    {"Standart", "bRadar", "Radar", "", "The game's own radar."},
    {"Standart", "bRadio", "Radio station", "", "The game's radio station name."},
    {"Standart", "bStats", "Stats", "", "The game's own stats display."},
    {"Standart", "bMoney", "Money", "", "The game's own money display."},
    {"Standart", "bAmmo", "Ammo", "", "The game's own ammo display."},
    {"Standart", "bWeapon", "Weapon", "", "The game's own weapon display."},
    {"Standart", "bWanted", "Wanted level", "", "The game's own wanted stars."},
    {"Standart", "bClock", "Clock", "", "The game's clock."},
    {"Standart", "bCrosshair", "Crosshair", "", "The game's own crosshair."},
    {"Standart", "bVehicleName", "Vehicle name", "", "The game's vehicle name display."},
    {"Standart", "bAreaName", "Area name", "", "The game's area name display."},
    {"Standart", "bHelpText", "Help text", "", "The game's help text."},
};

// The row of a key (a colour by its stem), or null.
constexpr const SettingLabel* FindSettingLabel(std::string_view section, std::string_view key) {
  // A linear scan where the first match wins. Being constexpr, it can run at compile time with
  // constant arguments, for example in a static_assert that a key has a row.
  for (const SettingLabel& row : kSettingLabels) {
    // Both comparisons are exact and case-sensitive: "money" or "Money " finds nothing. Each const
    // char* field is turned into a string_view by measuring its length on every test.
    if (section == row.section && key == row.key) return &row;
  }
  // Null for an unknown pair, including a colour asked for by anything but its stem. Callers must
  // check for null before reading label, unit or note.
  return nullptr;
}

// The row of a section, or null.
constexpr const SectionLabel* FindSectionLabel(std::string_view section) {
  // The same scan over the section rows. A section that has rows in kSettingLabels but no row here
  // returns null, so the two tables must name the same sections.
  for (const SectionLabel& row : kSectionLabels) {
    if (section == row.section) return &row;
  }
  // Like FindSettingLabel's result, a non-null pointer points into a constexpr array with static
  // storage and stays valid for the whole program.
  return nullptr;
}
