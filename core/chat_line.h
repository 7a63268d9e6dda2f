// Lines the plug-in posts to the multiplayer chat: each starts with the plug-in's name in its
// colours and holds at most kChatLineMax characters, the most a chat line shows.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr char kChatPrefix[] = "Plugin {AA5555}'Velomark' {FFFFFF}";
inline constexpr uint32_t kChatWhite = 0xFFFFFFFFu;
inline constexpr size_t kChatLineMax = 144;

template <size_t N>
struct ChatText {
  char text[sizeof kChatPrefix - 1 + N];
};

// kChatPrefix and then text, joined at compile time, for a constant line.
template <size_t N>
constexpr ChatText<N> PrefixedChatText(const char (&text)[N]) {
  ChatText<N> joined{};
  size_t at = 0;
  for (size_t i = 0; i + 1 < sizeof kChatPrefix; ++i) joined.text[at++] = kChatPrefix[i];
  for (size_t i = 0; i < N; ++i) joined.text[at++] = text[i];
  return joined;
}
