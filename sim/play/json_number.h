// Whole numbers in the JSON a player or the editor's page sends: one reader, one set of words.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// The value when it is a JSON whole number that fits 64 signed bits.
std::optional<int64_t> JsonWholeNumber(const nlohmann::json& value);

// The value, a whole number from min to max. Throws SimError naming what, as "steps[0].present
// is -1, but must not be negative".
int64_t ReadWholeNumber(const nlohmann::json& value, const std::string& what, int64_t min,
                        int64_t max);

// A JSON value as its author wrote it, shortened for an error line.
std::string FoundJson(const nlohmann::json& value);
