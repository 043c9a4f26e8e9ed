#pragma once
// What the command line asks of the program. Later options add a field here and a line in
// CommandLine.cpp.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace quimbly {

struct AppOptions {
  std::filesystem::path dataDir;    // empty: SDL_GetPrefPath
  std::filesystem::path assetsDir;  // empty: next to the program, then the source tree
  std::optional<std::uint32_t> seed;
  bool headless = false;
  long frames = 0;  // 0: until the window closes (one frame when headless)
  std::filesystem::path screenshot;
  bool demo = false;
  std::string logLevel = "info";
};

}  // namespace quimbly
