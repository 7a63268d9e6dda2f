// The two callbacks through which the host drives the module.
#pragma once

#include <cstdint>

#include "core/chat_line.h"
#include "platform/host_api.h"

// Called by the host over and over: waits for the game, starts the module once, then moves the
// money and ammo state on.
void MainLoop() noexcept;

// Called for every presented frame once registered: draws the widgets in one pass.
bool VELOMARK_CALLBACK OnPresent(uint32_t, uint32_t, uint32_t, uint32_t) noexcept;

// Posted once, when the game first becomes ready; passed as the chat call's format, so it holds
// no "%".
inline constexpr auto kLoadedMessage = PrefixedChatText("was loaded! Author: {AA5555}Quendril");
