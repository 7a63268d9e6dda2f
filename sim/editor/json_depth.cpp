/*
 * Scans the text once and counts open brackets outside strings, so too-deep nesting is caught
 * before parsing.
 */
#include "sim/editor/json_depth.h"

bool JsonNestsDeeperThan(std::string_view text, size_t depth) {
  size_t open = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++open > depth) return true;
    } else if ((c == ']' || c == '}') && open > 0) {
      --open;
    }
  }
  return false;
}
