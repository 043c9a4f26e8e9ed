#pragma once
// The application's persistent data folder: SDL_GetPrefPath by default, --data-dir overrides it.
#include <filesystem>

namespace engine {

struct DataFolder {
  static std::filesystem::path Path();  // created when missing
  static void SetOverride(const std::filesystem::path& folder);
  static void ClearOverride();
};

// Overrides are made absolute when set, so every path built from them is resolved once.
// Where the read-only assets are: --assets overrides; otherwise next to the program, then the
// source tree's assets folder.
struct AssetsFolder {
  static std::filesystem::path Path();
  static void SetOverride(const std::filesystem::path& folder);
  static void ClearOverride();
};

}  // namespace engine
