// The screen a pack was made at, as its About.txt says in a line a player reads
// ("Made at screen: 1920 x 1080"), and what a player with a screen of other proportions is told:
// the plug-in stretches its canvas over the whole screen, so a HUD fitted to one screen's
// proportions draws its pictures out of shape on another, until it is fitted there
// (sim/pack/screen_fit.h). About.txt comes from strangers too: a pack from another tool may lack
// the line or hold anything in it, and the screen is then unknown, never an error.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sim/pack/pack_reading.h"
#include "sim/play/screen_size.h"

inline constexpr std::string_view kMadeAtScreenLabel = "Made at screen:";

// The line About.txt holds for the screen, without its line end: "Made at screen: 1920 x 1080".
std::string MadeAtScreenLine(const ScreenSize& screen);

// The screen an About.txt names; none when it names none, or the line does not read as a screen
// (any text, any size past what a display has).
std::optional<ScreenSize> MadeAtScreen(std::span<const uint8_t> about);
std::optional<ScreenSize> MadeAtScreen(const PackReading& reading);

// Whether two screens' proportions (width over height) differ by more than a fit's tolerance.
bool OtherProportions(const ScreenSize& a, const ScreenSize& b);

// The fit a player runs to draw the installed HUD in proportion on their screen, as typed:
// velomark-sim --fit-screen 1920x1080 --game-dir "DIR".
std::string FitCommand(const ScreenSize& screen, const std::filesystem::path& gameDir);

// What a player whose screen is known is told of a pack made at a screen of other proportions,
// in two lines, the fit offered; none when the pack names no screen, the player's is not known,
// or their proportions agree.
std::optional<std::string> OtherScreenWords(const PackReading& reading,
                                            const std::optional<ScreenSize>& playerScreen,
                                            const std::filesystem::path& gameDir);
