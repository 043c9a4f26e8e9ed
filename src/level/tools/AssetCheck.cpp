/*
 * Runs a series of passes over one assets folder, all appending to shared error and warning lists,
 * and prints them with a summary at the end. JSON syntax comes first, then the obstacle table
 * against the registered classes, the level catalogue with its maps, the pictures, the cosmetics
 * and finally the validators added by other subsystems. Later passes use what earlier ones loaded,
 * and those whose input failed to load are skipped. Repeated messages are filtered only when
 * printing, so a pass may report what another has already found.
 */
#include "level/tools/AssetCheck.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "cosmetics/CosmeticCatalogues.h"
#include "cosmetics/EggArt.h"
#include "cosmetics/EggBoxesConfig.h"
#include "platform/core/JsonFields.h"
#include "level/LevelCatalogue.h"
#include "level/LevelObstacles.h"
#include "level/ObstacleClassTable.h"
#include "level/ObstacleRegistry.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Files.h"
#include "platform/render/Image.h"

namespace quimbly {

namespace {

// A function-local static is built on first use, so a validator can be added even while other
// globals are still being initialised.
std::vector<std::pair<std::string, AssetValidator>>& Validators() {
  static std::vector<std::pair<std::string, AssetValidator>> validators;
  return validators;
}

std::string Relative(const std::filesystem::path& path, const std::filesystem::path& base) {
  const auto relative = path.lexically_relative(base);
  // lexically_relative gives an empty path when no relative one can be formed; the full path is
  // then the name. The generic form uses forward slashes on every platform, which the lookups by
  // name depend on.
  return relative.empty() ? path.generic_string() : relative.generic_string();
}

std::vector<std::filesystem::path> FilesUnder(const std::filesystem::path& folder, const std::string& extension) {
  return engine::FilesIn(folder, extension, /*recursive=*/true);
}

// Every configuration file must at least be JSON; its owner's validator checks the rest.
// Returns the files that are not JSON at all.
std::set<std::string> CheckJsonFiles(const std::filesystem::path& assetsDir, std::vector<std::string>& errors) {
  // Holds only files that were read but did not parse. An unreadable file gets its own error and
  // stays out of the set, so later messages about it are not filtered.
  std::set<std::string> notJson;
  for (const auto& file : FilesUnder(assetsDir / "config", ".json")) {
    std::string error;
    auto bytes = engine::ReadFileBytes(file, &error);
    const std::string name = Relative(file, assetsDir);
    if (!bytes) {
      errors.push_back(name + ": cannot be read (" + error + ")");
      continue;
    }
    engine::JsonFields in(name, errors);
    if (!in.Parse(std::string(bytes->begin(), bytes->end()))) notJson.insert(name);
  }
  return notJson;
}

// A file that is not JSON is reported once, by the JSON pass with the parser's words; its owner's
// loader saying the same again is left out.
bool SaysNotJsonAgain(const std::string& error, const std::set<std::string>& notJson) {
  // Only the bare phrase is a candidate for dropping. With an opening bracket after it the message
  // carries the parser's own words, and that is the one to keep.
  if (error.find("not valid JSON") == std::string::npos || error.find("not valid JSON (") != std::string::npos)
    return false;
  // The text before the first ": " is taken as the file name. "config/a.json: not valid JSON" is
  // dropped when config/a.json is in the set, and kept when it is not.
  const auto colon = error.find(": ");
  return colon != std::string::npos && notJson.count(error.substr(0, colon)) > 0;
}

// The running check's depth, for CheckArtFiles called by the validators it runs.
PictureCheck currentPictureCheck = PictureCheck::Decode;

// Checks pictures and remembers the result by path, so that a picture named by many modules is
// read once. The error is still added for each reference, since each has its own place to correct.
class ArtCheck {
 public:
  explicit ArtCheck(std::filesystem::path assetsDir) : assetsDir_(std::move(assetsDir)) {}

  // `where` is "<file>: <field>" of the reference.
  void Check(const std::string& art, const std::string& where, std::vector<std::string>& errors) {
    // An empty reference means no picture: it is neither an error nor counted.
    if (art.empty()) return;
    auto it = results_.find(art);
    if (it == results_.end()) {
      const auto full = assetsDir_ / art;
      const bool drawable = currentPictureCheck == PictureCheck::Size ? engine::PictureGivesItsSize(full)
                                                                       : engine::PictureDecodes(full);
      // Existence is decided first, so a missing file is reported as missing and not as a broken
      // picture.
      int result = !engine::IsFile(full) ? 1 : drawable ? 0 : 2;
      it = results_.emplace(art, result).first;
    }
    if (it->second == 1) errors.push_back(where + ": art file \"" + art + "\" does not exist");
    else if (it->second == 2) errors.push_back(where + ": art file \"" + art + "\" cannot be drawn (broken picture)");
  }
  // Counts distinct paths, including missing and broken ones, not references.
  std::size_t count() const { return results_.size(); }

 private:
  std::filesystem::path assetsDir_;
  std::map<std::string, int> results_;  // 0 fine, 1 missing, 2 broken
};

}  // namespace

void CheckArtFiles(const std::filesystem::path& assetsDir, const std::vector<std::string>& art,
                   const std::string& where, std::vector<std::string>& errors) {
  // A cache of its own for each call: these pictures do not enter the summary's count, and one
  // already checked elsewhere is read again.
  ArtCheck check(assetsDir);
  for (const std::string& file : art) check.Check(file, where, errors);
}

namespace {

const char* TypeName(PropertySpec::Type t) { return PropertyTypeName(t); }

// The registrations and the designer's table must describe the same classes.
void CheckRegistry(const ObstacleClassTable& table, std::vector<std::string>& errors) {
  // Compares in both directions: first each registered class and the properties it reads against
  // the table, then the table's properties and classes against the registry. Either side alone
  // would miss entries that exist only on the other.
  const ObstacleRegistry& registry = ObstacleRegistry::Instance();
  const std::string file = ObstacleClassTable::FILE;
  for (const std::string& name : registry.Names()) {
    const ObstacleClass* cls = registry.Find(name);
    const ClassRules* rules = table.Find(name);
    if (!rules) {
      errors.push_back(file + ": classes." + name + ": registered by the game but missing from the table");
      continue;
    }
    for (const PropertySpec& propertySpec : cls->properties) {
      const PropertyRule* rule = rules->Find(propertySpec.name);
      // A property missing from the class's own rules may be listed among the table's common ones;
      // the class's own rule wins when both exist.
      if (!rule) rule = table.FindCommon(propertySpec.name);
      if (!rule) {
        errors.push_back(file + ": classes." + name + ".properties: the game reads \"" + propertySpec.name +
                         "\", the table does not list it");
        continue;
      }
      if (rule->propertySpec.type != propertySpec.type || rule->propertySpec.required != propertySpec.required)
        errors.push_back(file + ": classes." + name + ".properties." + propertySpec.name + ": the table says " +
                         TypeName(rule->propertySpec.type) + (rule->propertySpec.required ? " required" : " optional") +
                         ", the game " + TypeName(propertySpec.type) + (propertySpec.required ? " required" : " optional"));
    }
    for (const PropertyRule& rule : rules->properties) {
      const bool known = std::any_of(cls->properties.begin(), cls->properties.end(),
                                     [&](const PropertySpec& s) { return s.name == rule.propertySpec.name; });
      // A property listed for the class that its code does not declare is still accepted when it
      // is also a common one.
      if (!known && !table.FindCommon(rule.propertySpec.name))
        errors.push_back(file + ": classes." + name + ".properties." + rule.propertySpec.name +
                         ": listed in the table, the game does not read it");
    }
  }
  // With nothing registered, every class of the table would be reported as lacking a builder.
  if (registry.Names().empty()) return;
  for (const auto& [name, rules] : table.classes)
    if (!registry.Find(name))
      errors.push_back(file + ": classes." + name + ": in the table but the game has no builder for it");
}

// A special level's carried skin egg gives the skin whose bossLevelID is the level's ID: every
// special level needs exactly one, and a skin naming any other level could never be won.
void CheckSkinsOfSpecialLevels(const LevelsContainer& levels, const SkinsLibrary& library,
                               std::vector<std::string>& errors) {
  // Filled from all pools and rarities. A level that appears in several pools is entered once,
  // because emplace keeps the first entry for an ID.
  std::map<int, std::string> special;  // levelID -> level name
  for (const SpecialLevelsPool& pool : levels.specialLevelsPools)
    for (const auto* list : {&pool.commonSpecialLevels, &pool.rareSpecialLevels, &pool.legendarySpecialLevels})
      for (const LevelPtr& level : *list)
        if (level) special.emplace(level->levelID, level->name);
  std::map<int, std::size_t> given;  // levelID -> index of the skin it gives
  for (std::size_t i = 0; i < library.skins.size(); ++i) {
    const int levelID = library.skins[i].bossLevelID;
    // -1 marks a skin that is not tied to a special level.
    if (levelID == -1) continue;
    const std::string at = std::string(CosmeticCatalogues::SKINS_FILE) + ": skins[" + std::to_string(i) + "].bossLevelID: ";
    // The first skin to name a level keeps it. If skins[3] and skins[8] both name level 12, the
    // error is placed at skins[8] and points back to skins[3]. A skin naming an unknown level is
    // not entered in the map.
    if (!special.count(levelID))
      errors.push_back(at + "no special level of " + LevelCatalogue::FILE + " has levelID " + std::to_string(levelID));
    else if (auto [it, fresh] = given.emplace(levelID, i); !fresh)
      errors.push_back(at + "skins[" + std::to_string(it->second) + "] is already the skin of special level \"" +
                       special[levelID] + "\"; this one could never be won");
  }
  for (const auto& [levelID, name] : special)
    if (!given.count(levelID))
      errors.push_back(std::string(LevelCatalogue::FILE) + ": specialLevelsPools: special level \"" + name +
                       "\" (levelID " + std::to_string(levelID) + ") gives no skin: no skin of " +
                       CosmeticCatalogues::SKINS_FILE + " has that bossLevelID");
}

}  // namespace

void AddAssetValidator(std::string name, AssetValidator validator) {
  Validators().emplace_back(std::move(name), std::move(validator));
}

int RunAssetCheck(std::ostream& out, PictureCheck pictures) {
  return RunAssetCheck(out, engine::AssetsFolder::Path(), pictures);
}

int RunAssetCheck(std::ostream& out, const std::filesystem::path& assetsDir, PictureCheck pictures) {
  currentPictureCheck = pictures;
  // Puts the depth back to Decode on every way out, exceptions included, so that a quick Size
  // check does not weaken a later direct call of CheckArtFiles.
  struct Restore {
    ~Restore() { currentPictureCheck = PictureCheck::Decode; }
  } restore;
  std::vector<std::string> errors;
  std::vector<std::string> warnings;

  const std::set<std::string> notJson = CheckJsonFiles(assetsDir, errors);

  ObstacleClassTable table;
  const bool tableOk = ObstacleClassTable::Load(assetsDir, table, errors);
  // The registry is filled before it is compared. Without a usable table the comparison is
  // skipped, as it would only repeat the one failure for many classes.
  if (tableOk) {
    RegisterLevelObstacles(ObstacleRegistry::Instance());
    CheckRegistry(table, errors);
  }

  // The catalogue reports its own fields and those of every map it reads.
  CatalogueResult catalogue = LevelCatalogue::Load(assetsDir, false);
  // The table and the catalogue can report the same problem, so only messages not yet in the list
  // are added.
  for (auto& e : catalogue.errors)
    if (std::find(errors.begin(), errors.end(), e) == errors.end()) errors.push_back(std::move(e));
  warnings.insert(warnings.end(), catalogue.warnings.begin(), catalogue.warnings.end());

  // Maps in the folder that the catalogue does not use are still checked, and named.
  std::map<std::string, ModuleMapPtr> maps = catalogue.maps;
  for (const auto& file : FilesUnder(assetsDir / "levels", ".tmj")) {
    const std::string name = Relative(file, assetsDir);
    // A map the catalogue names but could not read has had its errors; it is not unused.
    if (maps.count(name) || catalogue.namedMaps.count(name)) continue;
    warnings.push_back(name + ": not used by " + std::string(LevelCatalogue::FILE));
    ModuleMapResult loaded = ModuleMap::Load(name, assetsDir);
    errors.insert(errors.end(), loaded.errors.begin(), loaded.errors.end());
    // A map that did not load has left its errors above; there is nothing to validate or to search
    // for sprites.
    if (!loaded.map) continue;
    if (tableOk) ModuleMap::Validate(*loaded.map, table, assetsDir, errors);
    // Kept with the catalogue's maps, so the sprite pass below covers unused maps and the summary
    // counts them too.
    maps[name] = loaded.map;
  }

  // Every picture the levels can show must load.
  ArtCheck art(assetsDir);
  for (const auto& [name, rules] : table.classes)
    for (std::size_t i = 0; i < rules.art.size(); ++i)
      art.Check(rules.art[i], std::string(ObstacleClassTable::FILE) + ": classes." + name + ".art[" +
                                  std::to_string(i) + "]", errors);
  for (const auto& [name, level] : catalogue.levels)
    for (std::size_t i = 0; i < level->levelModules.size(); ++i) {
      const ModuleEntry& e = level->levelModules[i];
      const std::string at = std::string(LevelCatalogue::FILE) + ": levels." + name + ".levelModules[" +
                             std::to_string(i) + "]";
      art.Check(e.moduleBackgroundPath, at + ".moduleBackground", errors);
      art.Check(e.moduleReliefPath, at + ".moduleRelief", errors);
      art.Check(e.moduleBackgroundTexturePath, at + ".moduleBackgroundTextureMaterial", errors);
    }
  for (const auto& [name, map] : maps)
    for (std::size_t i = 0; i < map->objects.size(); ++i) {
      const std::string sprite = map->objects[i].properties.GetString("sprite", "");
      // Only a sprite whose file exists is tested for drawing here; a missing one adds no error in
      // this pass.
      if (!sprite.empty() && engine::IsFile(assetsDir / sprite))
        art.Check(sprite, map->file + ": " + map->objectPaths[i] + ".properties.sprite", errors);
    }

  // The skin and accessory catalogues report their own fields and art, the egg prices their fields.
  CosmeticCatalogues cosmetics = CosmeticCatalogues::Load(assetsDir);
  for (std::string& e : cosmetics.errors) errors.push_back(std::move(e));
  // Needs both catalogues. With either one missing, levels would seem to give no skin or skins to
  // name unknown levels.
  if (cosmetics && catalogue.container) CheckSkinsOfSpecialLevels(*catalogue.container, cosmetics.skinsLibrary, errors);
  for (std::string& e : EggBoxesConfigResult::Load(assetsDir).errors) errors.push_back(std::move(e));
  CheckArtFiles(assetsDir, egg_art::AllFiles(), "egg screens", errors);
  // Runs while currentPictureCheck still holds this check's depth, which CheckArtFiles reads when
  // a validator calls it.
  for (const auto& [name, validator] : Validators()) validator(assetsDir, errors);

  // One report per problem, even when two paths found it.
  std::set<std::string> seen;
  std::size_t errorCount = 0;
  // Errors come out in the order they were found. The count rises only for printed lines, so the
  // summary and the exit code agree with what the reader sees.
  for (const auto& e : errors)
    if (!SaysNotJsonAgain(e, notJson) && seen.insert(e).second) {
      out << "error: " << e << "\n";
      ++errorCount;
    }
  for (const auto& w : warnings) out << "warning: " << w << "\n";
  std::size_t modules = 0;
  // Counts entries, not maps: one map used by three entries adds three here and one to the map
  // count.
  for (const auto& [name, level] : catalogue.levels) modules += level->levelModules.size();
  out << "checked " << catalogue.levels.size() << " levels, " << modules << " module entries, "
      << maps.size() << " maps, " << art.count() << " pictures: " << errorCount << " errors, "
      << warnings.size() << " warnings\n";
  return errorCount == 0 ? 0 : 1;
}

}  // namespace quimbly
