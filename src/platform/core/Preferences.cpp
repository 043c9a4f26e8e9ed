#include "platform/core/Preferences.h"

#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/core/DataFolder.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* FILE_NAME = "prefs.json";

struct Store {
  bool loaded = false;
  std::optional<fs::path> file;  // set by Load(file); else the data folder's
  nlohmann::json values = nlohmann::json::object();
};

Store& TheStore() {
  static Store store;
  return store;
}

fs::path CurrentFile() {
  Store& s = TheStore();
  return s.file ? *s.file : DataFolder::Path() / FILE_NAME;
}

void EnsureLoaded() {
  if (!TheStore().loaded) Preferences::Load();
}

// Empty string when the document is a flat object of integers that fit an int.
std::string Validate(const nlohmann::json& doc) {
  if (!doc.is_object()) return "not a JSON object";
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const auto& v = it.value();
    bool fits = (v.is_number_integer() && v.is_number_unsigned())
                    ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                    : v.is_number_integer() && v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                          v.get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) return "value of \"" + it.key() + "\" is not an integer";
  }
  return {};
}

void Save() {
  Store& s = TheStore();
  std::string text = s.values.dump(2);
  text.push_back('\n');
  std::string error;
  if (!WriteFileAtomic(CurrentFile(), text.data(), text.size(), &error))
    Log::Error("Preferences not saved: " + error);
}

}  // namespace

void Preferences::Load() {
  TheStore().file.reset();
  Load(DataFolder::Path() / FILE_NAME);
  TheStore().file.reset();  // keep following the data folder (tests switch it)
}

void Preferences::Load(const fs::path& file) {
  Store& s = TheStore();
  s.loaded = true;
  s.file = file;
  s.values = nlohmann::json::object();
  std::error_code ec;
  if (fs::symlink_status(file, ec).type() == fs::file_type::not_found) return;  // first start
  std::string error;
  // The checks of the save files: a FIFO would hang the start, a link to a device never end.
  auto bytes = ReadSmallFile(file, MAX_SMALL_FILE_SIZE, &error);
  if (bytes) {
    nlohmann::json doc = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (doc.is_discarded()) {
      error = "not valid JSON";
    } else {
      error = Validate(doc);
      if (error.empty()) {
        s.values = std::move(doc);
        return;
      }
    }
  }
  // Never overwrite what we could not read: keep it beside, go on with defaults.
  fs::path aside = MoveAside(file);
  Log::Warning("Preferences file " + file.string() + " could not be read (" + error + "); " +
               (aside.empty() ? std::string("it could not be moved aside") : "moved to " + aside.string()) +
               "; using defaults");
}

int Preferences::GetInt(const std::string& key, int defaultValue) {
  EnsureLoaded();
  const auto& v = TheStore().values;
  auto it = v.find(key);
  return it == v.end() ? defaultValue : it->get<int>();
}

void Preferences::SetInt(const std::string& key, int value) {
  EnsureLoaded();
  TheStore().values[key] = value;
  Save();
}

bool Preferences::HasKey(const std::string& key) {
  EnsureLoaded();
  return TheStore().values.contains(key);
}

void Preferences::DeleteKey(const std::string& key) {
  EnsureLoaded();
  if (TheStore().values.erase(key) > 0) Save();
}

void Preferences::DeleteAll() {
  EnsureLoaded();
  TheStore().values = nlohmann::json::object();
  Save();
}

fs::path Preferences::FilePath() { return CurrentFile(); }

}  // namespace engine
