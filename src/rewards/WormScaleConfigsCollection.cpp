/*
 * Reads the tail scale configurations from JSON, checks them and hands them out by index or by
 * chest rarity. Load finds and reads the file, then passes its text to Parse, which runs
 * ParseScale on each entry. Problems are gathered in one error list instead of stopping at the
 * first, so one run can report many. The caller's collection is replaced only when no new error
 * was added.
 */
#include "rewards/WormScaleConfigsCollection.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/core/JsonFields.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Files.h"

namespace quimbly {

namespace {
constexpr ScaleChestRarity RARITIES[] = {ScaleChestRarity::Wood, ScaleChestRarity::Copper, ScaleChestRarity::Silver,
                                         ScaleChestRarity::Gold, ScaleChestRarity::Magic};

// Compares exactly, including case, with the names ScaleChestRarityName gives. For an unknown
// name, out keeps its value.
bool RarityFromName(const std::string& name, ScaleChestRarity& out) {
  for (ScaleChestRarity rarity : RARITIES)
    if (name == ScaleChestRarityName(rarity)) {
      out = rarity;
      return true;
    }
  return false;
}

// Reports errors and carries on where it can, so the scale may be left half filled or out of
// range; Parse discards the whole collection in that case. scaleSize has to be read before the
// marks, which are checked against it.
void ParseScale(engine::JsonFields& in, const nlohmann::json& object, const std::string& path, WormScaleConfig& scale) {
  if (!object.is_object()) {
    in.Error(path, "not an object");
    return;
  }
  if (in.Int(object, path, "scaleSize", scale.scaleSize, true) &&
      (scale.scaleSize < 1 || scale.scaleSize > WormScaleConfigsCollection::MAX_SCALE_SIZE))
    in.Error(engine::JsonFields::Join(path, "scaleSize"),
             "must be 1 to " + std::to_string(WormScaleConfigsCollection::MAX_SCALE_SIZE) + " points");

  std::string rarityName;
  if (in.String(object, path, "finalChestRarity", rarityName, true) &&
      !RarityFromName(rarityName, scale.finalChestRarity))
    in.Error(engine::JsonFields::Join(path, "finalChestRarity"),
             "\"" + rarityName + "\" is none of Wood, Copper, Silver, Gold, Magic");
  // A chest without gems would never report its last gem, and the chest screen would wait for it.
  if (in.Int(object, path, "finalChestGemsCount", scale.finalChestGemsCount, true) &&
      (scale.finalChestGemsCount < 1 || scale.finalChestGemsCount > WormScaleConfigsCollection::MAX_CHEST_GEMS))
    in.Error(engine::JsonFields::Join(path, "finalChestGemsCount"),
             "must be 1 to " + std::to_string(WormScaleConfigsCollection::MAX_CHEST_GEMS) + " gems");

  const std::string pointsPath = engine::JsonFields::Join(path, "rewardPoints");
  const nlohmann::json* points = in.Array(object, path, "rewardPoints", true);
  if (!points) return;
  // Without this check, an empty list would pass, as the loop below would find nothing to report.
  if (points->empty()) {
    in.Error(pointsPath, "a scale needs at least its final mark");
    return;
  }
  for (std::size_t i = 0; i < points->size(); ++i) {
    const std::string pointPath = engine::JsonFields::Index(pointsPath, i);
    const nlohmann::json& entry = (*points)[i];
    if (!entry.is_object()) {
      in.Error(pointPath, "not an object");
      continue;
    }
    WormScaleRewardPoint point;
    const bool hasPoints = in.Int(entry, pointPath, "requieredPoints", point.requieredPoints, true);
    const bool hasGems = in.Int(entry, pointPath, "rewardGemsCount", point.rewardGemsCount, true);
    if (hasPoints) {
      // The upper limit is tested only if scaleSize is positive, so a missing or bad size is
      // reported once and not again for every mark.
      if (point.requieredPoints < 1)
        in.Error(engine::JsonFields::Join(pointPath, "requieredPoints"), "must be at least 1");
      else if (scale.scaleSize > 0 && point.requieredPoints > scale.scaleSize)
        // Beyond the scale's end the scale would be replaced before the tail could reach it.
        in.Error(engine::JsonFields::Join(pointPath, "requieredPoints"),
                 std::to_string(point.requieredPoints) + " lies beyond scaleSize " + std::to_string(scale.scaleSize));
      // Equal values count as out of order too: with marks at 5, 10 and 10, the third is reported.
      if (!scale.rewardPoints.empty() && point.requieredPoints <= scale.rewardPoints.back().requieredPoints)
        in.Error(engine::JsonFields::Join(pointPath, "requieredPoints"),
                 "out of order: " + std::to_string(point.requieredPoints) + " after " +
                     std::to_string(scale.rewardPoints.back().requieredPoints) + " (marks go in increasing order)");
    }
    // Zero is allowed here, unlike for the final chest: a mark may pay no gems.
    if (hasGems && (point.rewardGemsCount < 0 || point.rewardGemsCount > WormScaleConfigsCollection::MAX_MARK_GEMS))
      in.Error(engine::JsonFields::Join(pointPath, "rewardGemsCount"),
               "must be 0 to " + std::to_string(WormScaleConfigsCollection::MAX_MARK_GEMS) + " gems");
    // Added even when its values were rejected, so the next mark is compared with its direct
    // neighbour in the file.
    scale.rewardPoints.push_back(point);
  }
}
}  // namespace

// These names are also the ones the JSON must use, so changing one changes which files load. The
// empty string after the switch covers values outside the enumeration.
const char* ScaleChestRarityName(ScaleChestRarity rarity) {
  switch (rarity) {
    case ScaleChestRarity::Wood: return "Wood";
    case ScaleChestRarity::Copper: return "Copper";
    case ScaleChestRarity::Silver: return "Silver";
    case ScaleChestRarity::Gold: return "Gold";
    case ScaleChestRarity::Magic: return "Magic";
  }
  return "";
}

// An index below 0 gives the first scale and one past the end gives the last: with 5 scales, 7
// becomes 4. The reference points into the collection, so it must not be kept across a change of
// the list.
const WormScaleConfig& WormScaleConfigsCollection::GetWormScaleConfig(int index) const {
  static const WormScaleConfig fallback{1, {{1, 0}}, ScaleChestRarity::Wood, 1};
  // Must come before the clamp, whose upper bound would be -1 for an empty list. The fallback is
  // static, so the returned reference stays valid; it is a scale of one point with a single mark.
  if (wormScaleConfigs.empty()) return fallback;
  const int last = static_cast<int>(wormScaleConfigs.size()) - 1;
  return wormScaleConfigs[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

// The first scale with this rarity decides; later ones with another gem count are not looked at.
// Returns 0 if no scale has it.
int WormScaleConfigsCollection::GetWormScaleChestRubiesCount(ScaleChestRarity rarity) const {
  for (const WormScaleConfig& config : wormScaleConfigs)
    if (config.finalChestRarity == rarity) return config.finalChestGemsCount;
  return 0;
}

bool WormScaleConfigsCollection::Load(const std::string& path, WormScaleConfigsCollection& out,
                                      std::vector<std::string>& errors) {
  std::filesystem::path file(path);
  // Relative paths are taken from the assets folder, not from the working directory.
  if (file.is_relative()) file = engine::AssetsFolder::Path() / file;
  // Named as the designer knows it, under the assets folder.
  const std::string name = file.is_absolute() && file.filename() == std::filesystem::path(ASSET).filename()
                               ? std::string(ASSET)
                               : path;
  std::string readError;
  const auto bytes = engine::ReadFileBytes(file, &readError);
  // A failed read adds one error and leaves out as it was.
  if (!bytes) {
    errors.push_back(name + ": cannot be read (" + readError + ")");
    return false;
  }
  return Parse(std::string(bytes->begin(), bytes->end()), name, out, errors);
}

bool WormScaleConfigsCollection::Parse(const std::string& text, const std::string& fileName,
                                       WormScaleConfigsCollection& out, std::vector<std::string>& errors) {
  // The list may already hold errors from earlier work, so success is judged by whether it grew,
  // not by whether it is empty.
  const std::size_t before = errors.size();
  engine::JsonFields in(fileName, errors);
  const std::optional<nlohmann::json> root = in.Parse(text);
  if (!root) return false;
  if (!root->is_object()) {
    in.Error("", "not a JSON object");
    return false;
  }
  // A missing or wrongly typed list gives null, hence the checks on scales before each use below.
  const nlohmann::json* scales = in.Array(*root, "", "wormScaleConfigs", true);
  if (scales && scales->empty()) in.Error("wormScaleConfigs", "the list needs at least one scale");
  // Filled on the side so that a failed parse leaves the caller's present scales untouched.
  WormScaleConfigsCollection collection;
  if (scales)
    for (std::size_t i = 0; i < scales->size(); ++i) {
      WormScaleConfig scale;
      ParseScale(in, (*scales)[i], engine::JsonFields::Index("wormScaleConfigs", i), scale);
      collection.wormScaleConfigs.push_back(std::move(scale));
    }
  if (errors.size() != before) return false;
  out = std::move(collection);
  return true;
}

}  // namespace quimbly
