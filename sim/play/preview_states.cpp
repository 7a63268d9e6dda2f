/*
 * Holds the preview's timeline as JSON text and derives two products from it: the list of snapshot
 * states for the layout editor and a scenario text for one screen size. PreviewStates replays each
 * step's "set" object over kPreviewGame in order, so a state carries every change made before it,
 * not only its own. PreviewScenarioText leaves the steps as they are except for leading each
 * snapshot name with the size. Both parse the same two constants, so a snapshot step added to
 * kPreviewSteps shows up both among the written snapshots and among the editor's states.
 */
#include "sim/play/preview_states.h"

#include <nlohmann/json.hpp>

// Both functions below parse this afresh, so neither sees changes the other made.
const std::string_view kPreviewGame = R"({ "health": 100, "money": 0, "weaponSlot": 0 })";

// The game's states worth a snapshot, in one timeline from the plug-in's load. The money counter
// animates a change for a while and shows it for 4 s, so the balance settles between changes.
const std::string_view kPreviewSteps = R"([
  { "at": 0, "mainLoop": 1, "present": 1 },
  { "at": 500, "set": { "money": 2500 }, "mainLoop": 60, "present": 1,
    "snapshot": "01 money rising.png" },
  { "at": 4500, "mainLoop": 1, "present": 1 },
  { "at": 5000, "mainLoop": 460, "present": 1 },
  { "at": 6000, "set": { "money": 1750 }, "mainLoop": 40, "present": 1,
    "snapshot": "02 money falling.png" },
  { "at": 10500, "mainLoop": 400, "present": 1 },
  { "at": 11000, "set": { "rightMouse": true, "weaponSlot": 2, "weaponType": 22, "clip": 17,
                          "total": 68 }, "mainLoop": 1, "present": 1,
    "snapshot": "03 crosshair pistol.png" },
  { "at": 11100, "set": { "weaponSlot": 3, "weaponType": 25, "clip": 1, "total": 20 },
    "mainLoop": 1, "present": 1, "snapshot": "04 crosshair shotgun.png" },
  { "at": 11200, "set": { "weaponSlot": 4, "weaponType": 29, "clip": 30, "total": 120 },
    "mainLoop": 1, "present": 1, "snapshot": "05 crosshair smg.png" },
  { "at": 11300, "set": { "weaponSlot": 5, "weaponType": 31, "clip": 50, "total": 250 },
    "mainLoop": 1, "present": 1, "snapshot": "06 crosshair assault.png" },
  { "at": 11400, "set": { "weaponState": 2, "clip": 0, "total": 200 },
    "mainLoop": 1, "present": 1, "snapshot": "07 reloading.png" },
  { "at": 11500, "set": { "weaponState": 0, "clip": 50, "rightMouse": false, "wanted": 1 },
    "mainLoop": 1, "present": 1, "snapshot": "08 wanted 1.png" },
  { "at": 11600, "set": { "wanted": 3 }, "mainLoop": 1, "present": 1,
    "snapshot": "09 wanted 3.png" },
  { "at": 11700, "set": { "wanted": 6 }, "mainLoop": 1, "present": 1,
    "snapshot": "10 wanted 6.png" },
  { "at": 11800, "set": { "wanted": 0, "oxygenActive": true, "oxygen": 1500 },
    "mainLoop": 1, "present": 1, "snapshot": "11 under water.png" },
  { "at": 11900, "set": { "money": 2000, "rightMouse": true, "wanted": 4, "armor": 60,
                          "health": 75 }, "mainLoop": 1, "present": 1,
    "snapshot": "12 everything at once.png" }
])";

std::vector<PreviewState> PreviewStates() {
  using json = nlohmann::json;
  json game = json::parse(kPreviewGame);
  std::vector<PreviewState> states;
  for (const json& step : json::parse(kPreviewSteps)) {
    // Money before this step's changes, 0 when the game has none. The change is the new value
    // minus this one: the step at 500 gives 2500 - 0 = 2500, the one at 6000 gives 1750 - 2500 =
    // -750.
    const json before = game.value("money", json(0));
    const json set = step.value("set", json::object());
    game.update(set);
    // The update above runs first, so a step without a snapshot still passes its changes on to the
    // later states before it is skipped.
    std::string name = step.value("snapshot", "");
    if (name.empty()) continue;
    // Cuts the last four characters, taking the name to end in ".png" as every snapshot here does:
    // "03 crosshair pistol.png" becomes "03 crosshair pistol".
    name.resize(name.size() - std::string_view(".png").size());
    const int64_t change =
        set.contains("money") ? set["money"].get<int64_t>() - before.get<int64_t>() : 0;
    // The whole game so far: "08 wanted 1" still carries money 1750 and weaponSlot 5 from earlier
    // steps.
    states.push_back({std::move(name), game.dump(), change});
  }
  return states;
}

std::string PreviewScenarioText(const ScreenSize& size, std::string_view steps) {
  using json = nlohmann::json;
  // With the size's option and a space, "03 crosshair pistol.png" at 1920 by 1080 becomes
  // "1920x1080 03 crosshair pistol.png".
  const std::string prefix = ScreenOption(size) + " ";
  json sized = json::parse(steps);
  for (json& step : sized) {
    const auto snapshot = step.find("snapshot");
    // Only string names are renamed; any other value stays as it is, for ParseScenario to reject
    // with its place.
    if (snapshot != step.end() && snapshot->is_string()) {
      *snapshot = prefix + snapshot->get<std::string>();
    }
  }
  // The screen is written as [width, height], the one form ReadScreen accepts.
  return json{{"screen", {size.width, size.height}},
              {"game", json::parse(kPreviewGame)},
              {"steps", std::move(sized)}}
      .dump();
}
