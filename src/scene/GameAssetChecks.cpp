/*
 * Registers the validators that check the game's configuration and art files. Each receives the
 * assets folder and a shared error list, and appends to that list instead of stopping, so one run
 * can gather faults from many files. Most use the same loaders and parsers as the game and discard
 * the loaded data, keeping just the messages. Registration itself reads no files; that happens
 * when the checker calls the validators.
 */
#include "scene/GameAssetChecks.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "audio/AudioLibrary.h"
#include "game_flow/RevivePricesConfig.h"
#include "level/ClickAreaBuilder.h"
#include "level/tools/AssetCheck.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Files.h"
#include "platform/device/DeviceSettings.h"
#include "progress/DailyRewardsConfig.h"
#include "quests/QuestsLibrary.h"
#include "rewards/RewardScreensBuilder.h"
#include "scene/StartupScene.h"
#include "scene/WormSkeletonArt.h"
#include "skills/SkillsCatalogue.h"

namespace quimbly {

namespace {

namespace fs = std::filesystem;

// Takes the parsers' convention that an empty message means success, so callers can pass a result
// on untested.
void Add(std::vector<std::string>& errors, const std::string& error) {
  if (!error.empty()) errors.push_back(error);
}

// The text of a configuration file, named in messages by its path inside the assets folder.
std::optional<std::string> ReadAsset(const fs::path& assetsDir, const std::string& name,
                                     std::vector<std::string>& errors) {
  std::string error;
  auto bytes = engine::ReadFileBytes(assetsDir / name, &error);
  if (!bytes) {
    // The fault is recorded here and the empty result tells the caller to skip parsing, so an
    // unreadable file gives one message rather than two.
    errors.push_back(name + ": cannot be read (" + error + ")");
    return std::nullopt;
  }
  // An empty file still counts as read: it yields an empty string, which the caller goes on to
  // parse.
  return std::string(bytes->begin(), bytes->end());
}

// Every animation state machine the game plays, read as the game reads it.
void CheckAnimations(const fs::path& assetsDir, std::vector<std::string>& errors) {
  // Files are found by listing the folder, so a new .json state machine is checked without being
  // registered here.
  const std::vector<fs::path> files = engine::FilesIn(assetsDir / "config" / "anim", ".json");
  for (const fs::path& file : files) {
    const std::string name = "config/anim/" + file.filename().string();
    auto text = ReadAsset(assetsDir, name, errors);
    // Text that is no JSON at all is reported once, with its line, by the checker's JSON pass.
    if (!text || !nlohmann::json::accept(*text)) continue;
    // Only well-formed JSON gets this far, so an error here concerns the state machine's content.
    Add(errors, engine::AnimatorController::Parse(*text, name).error);
  }
}

}  // namespace

// The flag is set before anything is added, and it also covers the reward checks registered
// further down, so a second call returns without adding any validator twice.
void RegisterGameAssetChecks() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  AddAssetValidator("skills", [](const fs::path& assetsDir, std::vector<std::string>& errors) {
    // The loader collects a list of faults, and each is moved out because the loaded catalogue is
    // dropped afterwards.
    for (std::string& e : SkillsCatalogue::Load(assetsDir).errors) errors.push_back(std::move(e));
  });
  AddAssetValidator("quests", [](const fs::path& assetsDir, std::vector<std::string>& errors) {
    for (std::string& e : QuestsLibrary::Load(assetsDir).errors) errors.push_back(std::move(e));
  });
  AddAssetValidator("daily gifts", [](const fs::path& assetsDir, std::vector<std::string>& errors) {
    DailyRewardsConfig config;
    std::string error;
    // This parser reports through a single string, so a run adds at most one message for the file:
    // either the read failure or the parse fault. The revive prices below work the same way.
    if (auto text = ReadAsset(assetsDir, DailyRewardsConfig::ASSET, errors))
      if (!DailyRewardsConfig::Parse(*text, DailyRewardsConfig::ASSET, config, &error)) errors.push_back(error);
  });
  AddAssetValidator("revive prices", [](const fs::path& assetsDir, std::vector<std::string>& errors) {
    RevivePricesConfig prices;
    std::string error;
    if (auto text = ReadAsset(assetsDir, RevivePricesConfig::ASSET, errors))
      if (!RevivePricesConfig::Parse(*text, RevivePricesConfig::ASSET, prices, &error)) errors.push_back(error);
  });
  AddAssetValidator("audio library", [](const fs::path& assetsDir, std::vector<std::string>& errors) {
    for (std::string& e : AudioLibrary::Load(assetsDir).errors) errors.push_back(std::move(e));
  });
  AddAssetValidator("animations", CheckAnimations);
  AddAssetValidator("skeleton memorials", [](const fs::path& assetsDir, std::vector<std::string>& errors) {
    // Art checks take their file list from the code that supplies the art, so a picture added to
    // that list is checked too. The text argument is the label handed to the check along with the
    // files.
    CheckArtFiles(assetsDir, WormSkeletonArtFiles(), "worm skeleton", errors);
  });
  AddAssetValidator("intro comic", [](const fs::path& assetsDir, std::vector<std::string>& errors) {
    CheckArtFiles(assetsDir, ComicsArtFiles(), "intro comic slide", errors);
  });
  AddAssetValidator("touch-area hint", [](const fs::path& assetsDir, std::vector<std::string>& errors) {
    CheckArtFiles(assetsDir, ClickAreaArtFiles(), "touch-area hint", errors);
  });
  RegisterRewardAssetChecks();
  AddAssetValidator("device settings", [](const fs::path& assetsDir, std::vector<std::string>& errors) {
    using engine::RewardedVideoSettings, engine::ServicesSettings;
    // The two settings files are handled independently: a missing or broken first file does not
    // keep the second from being checked.
    if (auto text = ReadAsset(assetsDir, RewardedVideoSettings::ASSET, errors))
      Add(errors, RewardedVideoSettings::Parse(*text, RewardedVideoSettings::ASSET).error);
    if (auto text = ReadAsset(assetsDir, ServicesSettings::ASSET, errors))
      Add(errors, ServicesSettings::Parse(*text, ServicesSettings::ASSET).error);
  });
}

}  // namespace quimbly
