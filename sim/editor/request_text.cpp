/*
 * Quotes at most kQuotedRequestBytes of a request: quote and backslash get a backslash, and other
 * non-printable bytes become \xNN.
 */
#include "sim/editor/request_text.h"

#include <cstdio>

std::string QuotedRequestText(std::string_view bytes) {
  const bool cut = bytes.size() > kQuotedRequestBytes;
  if (cut) bytes = bytes.substr(0, kQuotedRequestBytes);
  std::string quoted = "\"";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '"' || byte == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte >= 0x20 && byte < 0x7F) {
      quoted += c;
    } else {
      char escaped[5];
      // escaped holds "\x", two hex digits and the terminator; byte 0x0A gives \x0A.
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      quoted += escaped;
    }
  }
  quoted += cut ? "...\"" : "\"";
  return quoted;
}
