#include "core/startup_failure.h"

#include <cstdio>
#include <cstring>

#include "core/chat_line.h"

namespace {

bool failed = false;
char message[kChatLineMax + 1];

// At most this many characters of the value are quoted, so that the line fits in the chat
// whatever the setting and its error; a longer value is cut to its start and "...".
constexpr size_t kShownValueMax = 32;
constexpr char kCutMark[] = "...";

// The value as the chat line quotes it: cut to kShownValueMax characters, and with its braces
// shown as parentheses, so that a colour code in it cannot colour the rest of the line.
void ShowValue(const char* value, char (&shown)[kShownValueMax + 1]) {
  const size_t length = std::strlen(value);
  const size_t kept = length <= kShownValueMax ? length : kShownValueMax - (sizeof kCutMark - 1);
  for (size_t i = 0; i < kept; ++i) {
    shown[i] = value[i] == '{' ? '(' : value[i] == '}' ? ')' : value[i];
  }
  shown[kept] = '\0';
  if (kept < length) std::strcat(shown, kCutMark);
}

}  // namespace

bool HasStartupFailure() { return failed; }

void RecordStartupFailure(const char* section, const char* key, const char* error,
                          const char* value) {
  if (failed) return;
  failed = true;
  char shown[kShownValueMax + 1];
  ShowValue(value, shown);
  std::snprintf(message, sizeof message, "%sdid not start: %s.%s: %s (value \"%s\")", kChatPrefix,
                section, key, error, shown);
}

const char* StartupFailureMessage() { return failed ? message : ""; }
