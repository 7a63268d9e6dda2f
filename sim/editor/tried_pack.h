// A HUD pack the page tries: the uploaded zip kept in a private folder (an install reads it from
// there, as --install-pack reads the player's file), and the part shown laid over the game
// folder's HUD in a folder of its own (sim/pack/pack_trial.h), where the plug-in checks and draws
// it, its decoded textures cached under that folder's name while it is shown. Nothing of it is
// written to the game folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "sim/base/scratch_folder.h"
#include "sim/pack/pack_reading.h"
#include "sim/pack/pack_trial.h"

class TriedPack {
 public:
  // A pack read already and not refused (ReadPack); keeps its bytes. Throws SimError when they
  // cannot be kept.
  TriedPack(std::span<const uint8_t> zip, PackReading reading);
  // Forgets the decoded textures of the pack (sim/editor/texture_cache.h).
  ~TriedPack();
  TriedPack(const TriedPack&) = delete;
  TriedPack& operator=(const TriedPack&) = delete;

  // Lays the part over the game folder's HUD as it is now and checks it with the plug-in.
  // Throws SimError when the pack holds nothing of that part, or the HUD cannot be read.
  void Show(PackPart part, const std::filesystem::path& gameDir,
            const std::filesystem::path& modulePath);

  const PackReading& Reading() const { return reading_; }
  const std::filesystem::path& PackFile() const { return packFile_; }
  PackPart Part() const { return part_; }
  // Whether the settings drawn are the pack's, not the player's.
  bool ShowsItsLayout() const { return part_ != PackPart::kLook && reading_.HasLayout(); }
  // The game folder laid out with the part shown; empty before Show.
  const std::filesystem::path& StagedGame() const;
  const PackTrial& Trial() const { return trial_; }

 private:
  ScratchFolder folder_;
  std::filesystem::path packFile_;
  PackReading reading_;
  PackPart part_ = PackPart::kBoth;
  std::unique_ptr<StagedHud> staged_;
  PackTrial trial_;
};
