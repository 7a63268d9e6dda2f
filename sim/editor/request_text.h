// Bytes of a request quoted in an answer's words. A request may hold any bytes (from any local
// program); the answer is JSON, which holds only UTF-8, and a player reads it. So the quote shows
// printable ASCII as it is, every other byte as \xNN, and is cut after kQuotedRequestBytes bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr size_t kQuotedRequestBytes = 100;

// The bytes between double quotes, escaped and cut as above ("..." marks a cut).
std::string QuotedRequestText(std::string_view bytes);
