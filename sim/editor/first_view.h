// The page's first view, written into the page as the editor serves it: the screen the page
// starts on, the margin the stage shows around a screen, and the first preview itself, drawn while
// the page is answered and put on the stage as images. The page is thus shown with the HUD on its
// stage as soon as the browser has parsed it, before its modules arrive (the editor answers one
// request at a time, and a first load asks for twenty-odd); the page's own first preview, asked
// for once they have, takes its place.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "sim/editor/editor_session.h"
#include "sim/editor/frame_pieces.h"
#include "sim/play/screen_size.h"

// The screen the page starts on.
inline constexpr ScreenSize kFirstScreen = {1920, 1080};
// The margin the stage shows beyond each edge of a screen is this part of its side: widgets moved
// off the screen stay in sight there, dimmed.
inline constexpr int32_t kStageMarginParts = 8;

ScreenMargin StageMargin(ScreenSize screen);

// {"screen": [width, height], "marginParts": n}: what the page starts on, for its state.
nlohmann::json FirstViewJson();

// The first preview's body as the page sends it before it has the settings: the values as
// loaded, the game fields' defaults (sim/editor/game_fields.h), the first screen and its margin.
nlohmann::json FirstPreviewBody();

// The stage's first layout as CSS custom properties ("--screen-w: 1920; ..."), written into the
// page's style sheet, which places the screen and the first frame by them, as the page does after.
std::string FirstStageStyle();

// The preview as an SVG element, "first-frame", of the screen's pixels (the style sheet places it
// on the screen), each piece a PNG image where it lies; empty when a piece cannot be encoded.
std::string FirstFrameImages(const Preview& preview);
