#pragma once
// The preference store: integer values by key, kept as a JSON file in the data folder and
// written atomically on every change. A file that cannot be read is moved aside and replaced by
// defaults, with a warning in the log.
#include <filesystem>
#include <string>

namespace engine {

struct Preferences {
  // Loads "<data folder>/prefs.json" (or the given file); called once at start and by tests.
  static void Load();
  static void Load(const std::filesystem::path& file);
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static std::filesystem::path FilePath();
};

}  // namespace engine
