// The files a HUD pack may hold, named as in the pack ('/' between folders, relative to the
// plug-in's folder SAMPFUNCS/Velomark/), and where each lands in a game folder. The settings file
// and the textures are the plug-in's own list (core/settings.h, core/texture_files.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/texture_files.h"

// The plug-in's folder as a pack may hold it above its files.
inline constexpr std::string_view kPackPluginFolder = "SAMPFUNCS/Velomark/";
inline constexpr std::string_view kPackSettingsName = "Velomark.ini";
// Written by an export, read by the try view; never installed.
inline constexpr std::string_view kPackPreviewName = "preview.png";
inline constexpr std::string_view kPackAboutName = "About.txt";
// What a release holds besides a HUD, both beside the plug-in's folder: the plug-in itself,
// named from the game folder, and the checksums of every texture a release has bundled.
inline constexpr std::string_view kReleasePluginName = "SAMPFUNCS/Velomark.sf";
inline constexpr std::string_view kBundledTexturesName = "Bundled textures.txt";

// Limits on what a pack's files may be, past which it is refused.
inline constexpr size_t kPackMaxEntries = 64;
inline constexpr size_t kPackMaxTextureBytes = 4u << 20;
inline constexpr uint32_t kPackMaxTextureSide = 2048;
inline constexpr size_t kPackMaxSettingsBytes = 256u << 10;
inline constexpr size_t kPackMaxAboutBytes = 64u << 10;
inline constexpr size_t kReleaseMaxPluginBytes = 16u << 20;
inline constexpr size_t kPackMaxUnpackedBytes = 32u << 20;
// The largest pack file read at all: its files at their limit, stored, with their headers.
inline constexpr size_t kPackMaxFileBytes = kPackMaxUnpackedBytes + (1u << 20);

// The name in a pack of kTextureFiles[index]: "characters/0.png".
std::string PackTextureName(size_t index);

// Which texture a name in a pack is, compared as Windows compares names (ASCII letters in any
// case); none when it is not a texture's.
std::optional<size_t> PackTextureIndex(std::string_view name);

// Where a name of the plug-in's folder lands in the game folder ("characters/0.png" ->
// gameDir/SAMPFUNCS/Velomark/characters/0.png).
std::filesystem::path GamePathOf(const std::filesystem::path& gameDir, std::string_view name);

// ASCII letters in lower case, as Windows folds the names it compares; others kept.
std::string FoldedName(std::string_view name);
