/*
 * Reads JSON whole numbers into 64 signed bits and words the errors; ReadWholeNumber range-checks
 * through JsonWholeNumber, and FoundJson shortens the value each message quotes.
 */
#include "sim/play/json_number.h"

#include <limits>

#include "sim/play/sim_error.h"

std::optional<int64_t> JsonWholeNumber(const nlohmann::json& value) {
  if (value.is_number_unsigned()) {
    const auto number = value.get<uint64_t>();
    // Unsigned values above INT64_MAX, such as 2^63, are refused rather than wrapped to a
    // negative.
    if (number > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(number);
  }
  // Floats such as 1.5, strings and null all fall through to nullopt.
  if (value.is_number_integer()) return value.get<int64_t>();
  return std::nullopt;
}

int64_t ReadWholeNumber(const nlohmann::json& value, const std::string& what, int64_t min,
                        int64_t max) {
  const std::optional<int64_t> number = JsonWholeNumber(value);
  if (!number) throw SimError(what + " must be a whole number, not " + FoundJson(value));
  if (*number < 0 && min == 0) {
    throw SimError(what + " is " + FoundJson(value) + ", but must not be negative");
  }
  if (*number < min || *number > max) {
    throw SimError(what + " must be from " + std::to_string(min) + " to " + std::to_string(max) +
                   ", not " + FoundJson(value));
  }
  return *number;
}

std::string FoundJson(const nlohmann::json& value) {
  std::string text = value.dump();
  constexpr size_t kMaxShown = 40;
  // A 50-character dump keeps its first 37 characters and adds three dots, 40 in all.
  if (text.size() > kMaxShown) text = text.substr(0, kMaxShown - 3) + "...";
  return text;
}
