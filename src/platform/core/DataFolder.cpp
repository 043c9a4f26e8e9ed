/*
 * Locates the folder for saved data and the folder of read-only assets. An override wins in both
 * cases. Without one, the data folder is asked from SDL on each call, while assets are searched
 * for around the program's own folder, which is looked up once. Overrides are normalised when
 * stored, so Path returns them unchanged. A data folder that cannot be created is logged and its
 * path still returned, so callers must expect later file operations to fail.
 */
#include "platform/core/DataFolder.h"

#include <optional>
#include <system_error>

#include <SDL.h>

#include "platform/core/Log.h"

#ifndef QUIMBLY_ASSETS_DIR
// Last resort of AssetsFolder::Path; this default is relative to the working directory.
#define QUIMBLY_ASSETS_DIR "assets"
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> dataOverride;
std::optional<fs::path> assetsOverride;

fs::path WithoutTrailingSlash(fs::path p) {
  // A path ending in a slash has an empty filename, so "/a/b/" becomes "/a/b". The root is its own
  // parent and stays "/".
  if (!p.has_filename() && p.has_parent_path()) p = p.parent_path();
  return p;
}

// SDL_GetPrefPath and SDL_GetBasePath work without SDL_Init. Not cached: the environment that
// decides the folder may change before the first save (tests do that).
fs::path PrefPath() {
  char* s = SDL_GetPrefPath("Quimbly", "Quimbly");
  if (!s) {
    Log::Warning(std::string("No data folder from the system (") + SDL_GetError() + "); using ./quimbly-data");
    std::error_code ec;
    return fs::current_path(ec) / "quimbly-data";
  }
  fs::path p = WithoutTrailingSlash(s);
  // SDL allocated the string and the caller frees it; the path already holds its own copy.
  SDL_free(s);
  return p;
}

// Made absolute once here: paths built from the folder are then never prefixed a second time.
fs::path Resolved(const fs::path& folder) {
  std::error_code ec;
  fs::path absolute = fs::absolute(folder, ec);
  return ec ? folder : absolute.lexically_normal();
}

fs::path ProgramFolder() {
  // The static initialiser runs on the first call only. A failed lookup is remembered as an empty
  // path, which makes AssetsFolder::Path skip its search.
  static const fs::path path = [] {
    char* s = SDL_GetBasePath();
    if (!s) return fs::path();
    fs::path p = WithoutTrailingSlash(s);
    SDL_free(s);
    return p;
  }();
  return path;
}

}  // namespace

fs::path DataFolder::Path() {
  fs::path p = dataOverride ? *dataOverride : PrefPath();
  std::error_code ec;
  if (!fs::is_directory(p, ec)) {
    fs::create_directories(p, ec);
    if (ec) Log::Warning("Cannot create the data folder " + p.string() + ": " + ec.message());
  }
  return p;
}

void DataFolder::SetOverride(const fs::path& folder) { dataOverride = WithoutTrailingSlash(Resolved(folder)); }
void DataFolder::ClearOverride() { dataOverride.reset(); }

fs::path AssetsFolder::Path() {
  if (assetsOverride) return *assetsOverride;
  std::error_code ec;
  fs::path exe = ProgramFolder();
  if (!exe.empty()) {
    // Tried in order, and the first existing directory wins. For a program in /x/build/bin,
    // "../../assets" becomes /x/assets.
    for (const char* candidate : {"assets", "../assets", "../../assets", "../share/quimbly/assets"}) {
      fs::path p = (exe / candidate).lexically_normal();
      if (fs::is_directory(p, ec)) return WithoutTrailingSlash(p);
    }
  }
  return fs::path(QUIMBLY_ASSETS_DIR);
}

void AssetsFolder::SetOverride(const fs::path& folder) { assetsOverride = WithoutTrailingSlash(Resolved(folder)); }
void AssetsFolder::ClearOverride() { assetsOverride.reset(); }

}  // namespace engine
