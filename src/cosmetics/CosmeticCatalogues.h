#pragma once
// Loads and checks the skin and accessory catalogues (config/skins.json, config/accessoires.json
// of the assets folder; the format is described in CosmeticCatalogues.cpp). A broken catalogue
// yields every problem as "<file>: <field>: <problem>" and empty libraries, so that the game
// refuses to start on it.
#include <filesystem>
#include <string>
#include <vector>

#include "cosmetics/AccessoiresLibrary.h"
#include "cosmetics/SkinsLibrary.h"

namespace quimbly {

struct CosmeticCatalogues {
  static constexpr const char* SKINS_FILE = "config/skins.json";
  static constexpr const char* ACCESSOIRES_FILE = "config/accessoires.json";
  // The worm's bone chain is at most this long; parts go on bones 0 .. MAX_BONES - 1.
  static constexpr int MAX_BONES = 14;
  // A skin's `postcardBGID` n (1 .. POSTCARD_BACKGROUNDS) picks the postcard background
  // PostcardBackgroundArt(n): art/postcards/postcard_bg_<n>.svg.
  static constexpr int POSTCARD_BACKGROUNDS = 4;
  static std::string PostcardBackgroundArt(int postcardBGID);

  SkinsLibrary skinsLibrary;
  AccessoiresLibrary accessoiresLibrary;
  std::vector<std::string> errors;

  explicit operator bool() const { return errors.empty(); }
  std::string Message() const;  // the errors, one per line

  // The JSON comes from `assetsDir`; pictures are read through the engine's assets folder, which
  // should be the same folder.
  static CosmeticCatalogues Load(const std::filesystem::path& assetsDir);
  // From the engine's assets folder; errors are logged as well.
  static CosmeticCatalogues LoadOrError();
};

}  // namespace quimbly
