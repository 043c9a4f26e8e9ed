/*
 * Loads the level catalogue from its JSON file, together with the module maps it names, and checks
 * all of it in one pass. Looks are read first, then levels, then the blocks and pools that refer
 * to levels by name. Problems are collected in the result rather than stopping at the first one,
 * so broken parts are often kept to let later references resolve. The container is handed out only
 * if the error list is still empty at the end.
 */
#include "level/LevelCatalogue.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/JsonFields.h"
#include "level/ObstacleClassTable.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace quimbly {

using nlohmann::json;

namespace {

constexpr float ART_PIXELS_PER_UNIT = 32.0f;

// What a map is used as, which decides the demands CheckRole makes on it. The numeric value is
// also part of the keys in checkedRoles_.
enum class MapRole { Regular, Safe, Tutorial };

// A named set of three picture paths that levels and module entries can refer to instead of
// repeating them.
struct Look {
  std::string background, relief, texture;
};

// Matches the exact spelling, capitals included. On any other text it returns false and leaves the
// output alone; the caller reports it.
bool ParseWindDirection(const std::string& text, WindDirection& out) {
  if (text == "None") out = WindDirection::None;
  else if (text == "Down") out = WindDirection::Down;
  else if (text == "Left") out = WindDirection::Left;
  else if (text == "Right") out = WindDirection::Right;
  else return false;
  return true;
}

// Holds the state of one load: the lookup tables, the caches and a reference to the result being
// filled. The result must outlive it, and Run is meant for a single call on a fresh result.
class Loader {
 public:
  Loader(std::filesystem::path assetsDir, bool makeVisuals, CatalogueResult& out)
      : assetsDir_(std::move(assetsDir)), makeVisuals_(makeVisuals), out_(out),
        in_(LevelCatalogue::FILE, out.errors) {}

  void Run() {
    // A failed class table does not end the load. It only turns off the map validation that needs
    // the table, so the rest of the catalogue still gets checked.
    tableOk_ = ObstacleClassTable::Load(assetsDir_, table_, out_.errors);
    std::string error;
    auto bytes = engine::ReadFileBytes(assetsDir_ / LevelCatalogue::FILE, &error);
    if (!bytes) {
      out_.errors.push_back(std::string(LevelCatalogue::FILE) + ": cannot be read (" + error + ")");
      return;
    }
    auto doc = in_.Parse(std::string(bytes->begin(), bytes->end()));
    if (!doc) return;
    if (!doc->is_object()) {
      in_.Error("", "expected an object, found " + engine::JsonTypeName(*doc));
      return;
    }
    // Unknown keys are errors, because a misspelled optional field would otherwise go unnoticed
    // and leave its default in force.
    CheckKeys(*doc, "", {"looks", "levels", "levelBlocks", "specialLevelsPools", "safeModule",
                         "tutorialModule"});
    auto container = std::make_shared<LevelsContainer>();
    // The order matters: ReadLevels looks names up in looks_, while ReadBlocks and ReadPools look
    // names up in out_.levels.
    ReadLooks(*doc);
    ReadLevels(*doc);
    ReadBlocks(*doc, *container);
    ReadPools(*doc, *container);
    std::string safe, tutorial;
    if (in_.String(*doc, "", "safeModule", safe, true))
      container->safeModule = ModuleMap::MakeTemplate(LoadMap(safe, "safeModule", MapRole::Safe));
    if (in_.String(*doc, "", "tutorialModule", tutorial, true))
      container->tutorialModule =
          ModuleMap::MakeTemplate(LoadMap(tutorial, "tutorialModule", MapRole::Tutorial));
    // Has to follow ReadBlocks and ReadPools, whose calls to FindLevel fill used_. An unused level
    // is a warning and does not hold the container back.
    for (const auto& [name, level] : out_.levels)
      if (!used_.count(name))
        out_.warnings.push_back(std::string(LevelCatalogue::FILE) + ": levels." + name +
                                ": not used by any level block or special-level pool");
    // Reader, class table and maps all report into this one list, so a single error from any of
    // them withholds the container. The levels and maps already stored in the result stay there.
    if (out_.errors.empty()) out_.container = std::move(container);
  }

 private:
  void CheckKeys(const json& object, const std::string& path, std::initializer_list<const char*> keys) {
    // Skipped without a message, since the callers report the wrong type themselves.
    if (!object.is_object()) return;
    for (const auto& [key, value] : object.items()) {
      (void)value;
      bool known = false;
      for (const char* k : keys) known = known || key == k;
      if (!known) in_.Error(engine::JsonFields::Join(path, key), "unknown field");
    }
  }

  // An art path of the assets folder that exists; reported at `field` otherwise.
  bool CheckArt(const std::string& path, const std::string& field) {
    // The test works on the text of the path, so ".." is refused wherever it stands, even inside a
    // file name such as "a..b.svg".
    if (path.empty() || std::filesystem::path(path).is_absolute() || path.find("..") != std::string::npos) {
      in_.Error(field, "\"" + path + "\" must be a path inside the assets folder");
      return false;
    }
    if (!engine::IsFile(assetsDir_ / path)) {
      in_.Error(field, "art file \"" + path + "\" does not exist");
      return false;
    }
    return true;
  }

  void ReadLooks(const json& doc) {
    const json* looks = in_.ObjectMember(doc, "", "looks", false);
    if (!looks) return;
    for (const auto& [name, body] : looks->items()) {
      const std::string at = "looks." + name;
      if (!body.is_object()) {
        in_.Error(at, "expected an object, found " + engine::JsonTypeName(body));
        continue;
      }
      CheckKeys(body, at, {"moduleBackground", "moduleRelief", "moduleBackgroundTextureMaterial"});
      Look look;
      if (in_.String(body, at, "moduleBackground", look.background, true))
        CheckArt(look.background, at + ".moduleBackground");
      if (in_.String(body, at, "moduleRelief", look.relief, true)) CheckArt(look.relief, at + ".moduleRelief");
      if (in_.String(body, at, "moduleBackgroundTextureMaterial", look.texture, true))
        CheckArt(look.texture, at + ".moduleBackgroundTextureMaterial");
      // Stored even if one of its pictures failed, so that levels naming this look do not add
      // "unknown look" errors on top of the real one.
      looks_[name] = look;
    }
  }

  // Returns nullptr both when no look is given and when the name is unknown; only the latter is
  // reported here. The pointer stays valid because looks_ no longer changes once ReadLooks is
  // done.
  const Look* FindLook(const json& body, const std::string& at) {
    std::string name;
    if (!in_.String(body, at, "look", name, false)) return nullptr;
    auto it = looks_.find(name);
    if (it == looks_.end()) {
      in_.Error(at + ".look", "unknown look \"" + name + "\"");
      return nullptr;
    }
    return &it->second;
  }

  void ReadLevels(const json& doc) {
    const json* levels = in_.ObjectMember(doc, "", "levels", true);
    if (!levels) return;
    // Maps each levelID to the first level that had it, so a duplicate can be reported with the
    // name of the other level.
    std::map<int, std::string> ids;
    for (const auto& [name, body] : levels->items()) {
      const std::string at = "levels." + name;
      if (!body.is_object()) {
        in_.Error(at, "expected an object, found " + engine::JsonTypeName(body));
        continue;
      }
      CheckKeys(body, at, {"levelID", "levelLengthInModules", "levelModules", "darkness", "flood", "look"});
      auto level = std::make_shared<Level>();
      level->name = name;
      in_.Int(body, at, "levelID", level->levelID, true);
      // Levels lacking the key all keep the default 0 and would otherwise be reported as
      // duplicates of each other as well.
      if (body.contains("levelID")) {
        auto [it, fresh] = ids.emplace(level->levelID, name);
        if (!fresh)
          in_.Error(at + ".levelID", std::to_string(level->levelID) + " is also the ID of level \"" +
                                         it->second + "\"");
      }
      in_.Int(body, at, "levelLengthInModules", level->levelLengthInModules, true);
      in_.Bool(body, at, "darkness", level->darkness, false);
      in_.Bool(body, at, "flood", level->flood, false);
      const Look* levelLook = FindLook(body, at);
      if (const json* modules = in_.Array(body, at, "levelModules", true)) {
        if (modules->empty()) in_.Error(at + ".levelModules", "empty: a level needs modules");
        // Counts the different modules a run of this level can use. With 4 distinct IDs a length
        // of 5 is an error. Entries that ReadEntry turns down are not counted, so one broken entry
        // can bring up the length error too.
        std::set<std::string> distinct;
        for (std::size_t i = 0; i < modules->size(); ++i) {
          ModuleEntry entry;
          const std::string entryAt = engine::JsonFields::Index(at + ".levelModules", i);
          if (!ReadEntry((*modules)[i], entryAt, levelLook, entry)) continue;
          if (!distinct.insert(entry.moduleID).second)
            in_.Error(entryAt + ".moduleID", "\"" + entry.moduleID + "\" is used twice in this level");
          level->levelModules.push_back(std::move(entry));
        }
        if (level->levelLengthInModules < 1)
          in_.Error(at + ".levelLengthInModules", "must be at least 1");
        else if (static_cast<std::size_t>(level->levelLengthInModules) > distinct.size() &&
                 !modules->empty())
          in_.Error(at + ".levelLengthInModules",
                    std::to_string(level->levelLengthInModules) + " modules long but only " +
                        std::to_string(distinct.size()) +
                        " distinct moduleIDs: a level never repeats a module");
      }
      // Kept even when its fields had errors, so that blocks and pools naming this level still
      // find it.
      out_.levels[name] = std::move(level);
    }
  }

  // Returns false only when the entry cannot be used at all: it is not an object, or its moduleID
  // or map is unusable. Other faults are recorded and the entry is kept.
  bool ReadEntry(const json& body, const std::string& at, const Look* levelLook, ModuleEntry& entry) {
    if (!body.is_object()) {
      in_.Error(at, "expected an object, found " + engine::JsonTypeName(body));
      return false;
    }
    CheckKeys(body, at, {"moduleID", "map", "chanceToEncounter", "look", "moduleBackground", "moduleRelief",
                         "moduleBackgroundTextureMaterial", "ice", "wind", "windDirection"});
    bool ok = in_.String(body, at, "moduleID", entry.moduleID, true);
    if (ok && entry.moduleID.empty()) {
      in_.Error(at + ".moduleID", "empty");
      ok = false;
    }
    // The read comes before "&& ok" so that it runs, and reports its own problem, even when
    // moduleID has already failed.
    ok = in_.String(body, at, "map", entry.mapFile, true) && ok;
    if (in_.Int(body, at, "chanceToEncounter", entry.chanceToEncounter, true) && entry.chanceToEncounter < 0)
      in_.Error(at + ".chanceToEncounter", "must not be negative");
    if (!ok) return false;

    // Pictures: the entry's own, else its look, else the level's look.
    const Look* look = FindLook(body, at);
    // An entry's look replaces the level's look as a whole; the two are not mixed.
    if (!look) look = levelLook;
    // Each row ties a JSON key to the matching field of Look and to the place in the entry that
    // receives the path, so one loop can treat the three pictures alike.
    struct Picture {
      const char* key;
      std::string Look::*fromLook;
      std::string* out;
    } pictures[] = {
        {"moduleBackground", &Look::background, &entry.moduleBackgroundPath},
        {"moduleRelief", &Look::relief, &entry.moduleReliefPath},
        {"moduleBackgroundTextureMaterial", &Look::texture, &entry.moduleBackgroundTexturePath},
    };
    // The choice is made picture by picture: an entry that gives just moduleRelief still takes the
    // other two from the look. Paths from a look were checked in ReadLooks and are not checked
    // again.
    for (Picture& p : pictures) {
      if (in_.String(body, at, p.key, *p.out, false)) CheckArt(*p.out, at + "." + p.key);
      else if (look) *p.out = look->*p.fromLook;
      else in_.Error(at + "." + p.key, "missing (give it, or a look for the entry or its level)");
    }

    entry.map = LoadMap(entry.mapFile, at + ".map", MapRole::Regular);
    entry.levelModule = ModuleMap::MakeTemplate(entry.map);

    // Ice and wind: the entry decides; the map's own properties are the defaults.
    std::string direction = "None";
    // Example: the map says wind with direction Left and the entry says "wind": false. The result
    // has no wind but keeps Left, which passes the checks below because a direction alone is
    // allowed.
    if (entry.map) {
      entry.ice = entry.map->properties.GetBool("ice", false);
      entry.wind = entry.map->properties.GetBool("wind", false);
      direction = entry.map->properties.GetString("windDirection", "None");
    }
    in_.Bool(body, at, "ice", entry.ice, false);
    in_.Bool(body, at, "wind", entry.wind, false);
    in_.String(body, at, "windDirection", direction, false);
    // Runs on the merged value, so a bad direction that comes from the map is reported at the
    // entry's field as well.
    if (!ParseWindDirection(direction, entry.windDirection))
      in_.Error(at + ".windDirection", "\"" + direction + "\" is not None, Down, Left or Right");
    else if (entry.wind && entry.windDirection == WindDirection::None)
      in_.Error(at + ".windDirection", "a windy module needs a direction");
    // An error, not a warning. It also strikes when ice comes from the map and wind from the
    // entry; one of them must then be set to false in the entry.
    if (entry.ice && entry.wind) in_.Error(at + ".wind", "wind is ignored on an icy module");

    // Without visuals the sprites and the material are not created, but the paths have been filled
    // in and checked all the same.
    if (makeVisuals_) {
      entry.moduleBackground = SpriteFor(entry.moduleBackgroundPath);
      entry.moduleRelief = SpriteFor(entry.moduleReliefPath);
      entry.moduleBackgroundTextureMaterial = MaterialFor(entry.moduleBackgroundTexturePath);
    }
    return true;
  }

  engine::SpritePtr SpriteFor(const std::string& path) {
    if (path.empty()) return nullptr;
    // The reference is to the cache slot itself: a new slot starts out null and is filled here,
    // and entries with the same path share one sprite.
    auto& sprite = sprites_[path];
    if (!sprite) sprite = engine::Sprite::FromAsset(path, ART_PIXELS_PER_UNIT);
    return sprite;
  }

  // One material per texture, shared like an asset: the soil scroll moves every user's offset.
  engine::MaterialPtr MaterialFor(const std::string& path) {
    if (path.empty()) return nullptr;
    auto& material = materials_[path];
    if (!material) {
      // Named after the file without folder or extension, but cached by the full path, so equal
      // file names in two folders give two materials.
      material = engine::Material::Create(std::filesystem::path(path).stem().string());
      material->texturePath = path;
      material->wrap = engine::TextureWrap::Repeat;
    }
    return material;
  }

  // Returns the map at the path, loading it at most once however many entries name it. A map that
  // is missing or fails to load is reported the first time only; later requests get nullptr
  // without a new message.
  ModuleMapPtr LoadMap(const std::string& path, const std::string& field, MapRole role) {
    if (path.empty() || std::filesystem::path(path).is_absolute() || path.find("..") != std::string::npos) {
      in_.Error(field, "\"" + path + "\" must be a path inside the assets folder");
      return nullptr;
    }
    // Noted before any lookup, so the set also holds paths whose map turns out to be missing or
    // broken.
    out_.namedMaps.insert(path);
    auto cached = out_.maps.find(path);
    ModuleMapPtr map;
    if (cached != out_.maps.end()) {
      map = cached->second;
    } else if (failedMaps_.count(path)) {
      return nullptr;
    } else {
      if (!engine::IsFile(assetsDir_ / path)) {
        in_.Error(field, "module map \"" + path + "\" does not exist");
        failedMaps_.insert(path);
        return nullptr;
      }
      ModuleMapResult loaded = ModuleMap::Load(path, assetsDir_);
      out_.errors.insert(out_.errors.end(), loaded.errors.begin(), loaded.errors.end());
      if (!loaded.map) {
        failedMaps_.insert(path);
        return nullptr;
      }
      map = loaded.map;
      out_.maps[path] = map;
      // Sits in the branch for newly loaded maps, so each map is validated once. Errors found here
      // do not drop the map.
      if (tableOk_) ModuleMap::Validate(*map, table_, assetsDir_, out_.errors);
    }
    // Loading happens per file but the demands depend on use, so a cached map is still checked
    // when it turns up in a new role. "a.json" as a level module gives the key "a.json#0" and as
    // the tutorial "a.json#2"; a key already in the set skips the check.
    if (checkedRoles_.insert(path + "#" + std::to_string(static_cast<int>(role))).second)
      CheckRole(*map, role);
    return map;
  }

  void CheckRole(const ModuleMapData& map, MapRole role) {
    auto error = [&](const std::string& field, const std::string& problem) {
      out_.errors.push_back(map.file + ": " + field + ": " + problem);
    };
    // The tutorial module shares the root of ordinary modules; only the safe module has its own.
    const std::string expectedRoot = role == MapRole::Safe ? "SafeLevelModule" : "LevelModule";
    const char* what = role == MapRole::Safe ? "the safe module" : role == MapRole::Tutorial ? "the tutorial module" : "a level module";
    if (map.moduleRoot != expectedRoot)
      error("properties.moduleRoot", "\"" + map.moduleRoot + "\", but " + what + " needs \"" + expectedRoot + "\"");
    if (std::abs(map.width - LevelCatalogue::MODULE_WIDTH) > 0.001f)
      error("width", "modules are " + engine::FormatNumber(LevelCatalogue::MODULE_WIDTH) + " units wide, this one is " +
                         engine::FormatNumber(map.width));
    // The safe module may have any length, while the width above is fixed for all roles. The small
    // tolerance absorbs float rounding.
    if (role != MapRole::Safe && std::abs(map.height - LevelCatalogue::MODULE_LENGTH) > 0.001f)
      error("height", std::string(what) + " is 50 units long, this one is " + engine::FormatNumber(map.height));
    // Counts the map's objects of one class; an empty triggerType matches all of them.
    auto count = [&](const std::string& cls, const std::string& triggerType) {
      return std::count_if(map.objects.begin(), map.objects.end(), [&](const MapObject& o) {
        return o.className == cls &&
               (triggerType.empty() || o.properties.GetString("triggerType", "") == triggerType);
      });
    };
    if (role == MapRole::Safe && count("FinishLevelCounter", "") != 1)
      error("layers[0].objects", "the safe module needs exactly one FinishLevelCounter, found " +
                                     std::to_string(count("FinishLevelCounter", "")));
    if (role == MapRole::Tutorial)
      for (const char* type : {"TutorialStarted", "TutorialFinished"})
        if (count("TutorialTrigger", type) == 0)
          error("layers[0].objects", std::string("the tutorial module needs a TutorialTrigger of type ") + type);
  }

  // Resolves a level name used by a block or pool. Each nullptr comes with an error already
  // reported, so callers need not add one.
  LevelPtr FindLevel(const json& value, const std::string& field) {
    if (!value.is_string()) {
      in_.Error(field, "expected a level name, found " + engine::JsonTypeName(value));
      return nullptr;
    }
    const std::string name = value.get<std::string>();
    auto it = out_.levels.find(name);
    if (it == out_.levels.end()) {
      in_.Error(field, "unknown level \"" + name + "\"");
      return nullptr;
    }
    // This mark is what spares the level the "not used" warning in Run.
    used_.insert(name);
    return it->second;
  }

  void ReadBlocks(const json& doc, LevelsContainer& container) {
    const json* blocks = in_.Array(doc, "", "levelBlocks", true);
    if (!blocks) return;
    if (blocks->empty()) in_.Error("levelBlocks", "empty: the catalogue needs at least one level block");
    for (std::size_t b = 0; b < blocks->size(); ++b) {
      const std::string at = engine::JsonFields::Index("levelBlocks", b);
      const json& body = (*blocks)[b];
      LevelInfos infos;
      CheckKeys(body, at, {"levelsInThisBlock"});
      // Stays null for a body that is not an object; the line after reports that, and the block is
      // still appended, empty.
      const json* list = body.is_object() ? in_.Array(body, at, "levelsInThisBlock", true) : nullptr;
      if (!body.is_object()) in_.Error(at, "expected an object, found " + engine::JsonTypeName(body));
      if (list) {
        if (list->empty()) in_.Error(at + ".levelsInThisBlock", "empty: a block needs levels");
        for (std::size_t i = 0; i < list->size(); ++i) {
          const std::string itemAt = engine::JsonFields::Index(at + ".levelsInThisBlock", i);
          const json& item = (*list)[i];
          if (!item.is_object()) {
            in_.Error(itemAt, "expected an object, found " + engine::JsonTypeName(item));
            continue;
          }
          CheckKeys(item, itemAt, {"level", "chanceToEncounter"});
          LevelDetails details;
          if (item.contains("level")) details.level = FindLevel(item["level"], itemAt + ".level");
          else in_.Error(itemAt + ".level", "missing");
          if (in_.Int(item, itemAt, "chanceToEncounter", details.chanceToEncounter, true) &&
              details.chanceToEncounter < 0)
            in_.Error(itemAt + ".chanceToEncounter", "must not be negative");
          // A level that was not found is kept as null, but its error already withholds the
          // container, so a published block has no null level.
          infos.levelsInThisBlock.push_back(std::move(details));
        }
        WarnUnreachable(infos, at);
      }
      container.levelBlocks.push_back(std::move(infos));
    }
  }

  // The block draw is 0..100: a level whose running sum starts at 100 or more is never drawn,
  // unless the whole block stays under 100 and falls back to a uniform pick.
  void WarnUnreachable(const LevelInfos& infos, const std::string& at) {
    int total = 0;
    for (const auto& d : infos.levelsInThisBlock) total += d.chanceToEncounter;
    if (total < 100) return;
    int sum = 0;
    for (std::size_t i = 0; i < infos.levelsInThisBlock.size(); ++i) {
      const auto& d = infos.levelsInThisBlock[i];
      // With chances 60, 40 and 20 the running sum is 100 when the third level is reached, so it
      // is warned about. A zero chance is reported at any place but the first.
      if (i > 0 && (sum >= 100 || d.chanceToEncounter == 0))
        out_.warnings.push_back(std::string(LevelCatalogue::FILE) + ": " +
                                engine::JsonFields::Index(at + ".levelsInThisBlock", i) +
                                ": never drawn (the chances before it already reach the draw's 100)");
      sum += d.chanceToEncounter;
    }
  }

  void ReadPools(const json& doc, LevelsContainer& container) {
    const json* pools = in_.Array(doc, "", "specialLevelsPools", true);
    if (!pools) return;
    if (pools->empty()) in_.Error("specialLevelsPools", "empty: the catalogue needs at least one pool");
    for (std::size_t p = 0; p < pools->size(); ++p) {
      const std::string at = engine::JsonFields::Index("specialLevelsPools", p);
      const json& body = (*pools)[p];
      if (!body.is_object()) {
        in_.Error(at, "expected an object, found " + engine::JsonTypeName(body));
        continue;
      }
      CheckKeys(body, at, {"commonSpecialLevelChance", "commonSpecialLevels", "rareSpecialLevelChance",
                           "rareSpecialLevels", "legendarySpecialLevelChance", "legendarySpecialLevels"});
      SpecialLevelsPool pool;
      in_.Int(body, at, "commonSpecialLevelChance", pool.commonSpecialLevelChance, true);
      in_.Int(body, at, "rareSpecialLevelChance", pool.rareSpecialLevelChance, true);
      in_.Int(body, at, "legendarySpecialLevelChance", pool.legendarySpecialLevelChance, false);
      // Pairs each JSON key with the pool list it fills, so the three rarities go through the same
      // code.
      struct List {
        const char* key;
        std::vector<LevelPtr>* out;
      } lists[] = {{"commonSpecialLevels", &pool.commonSpecialLevels},
                   {"rareSpecialLevels", &pool.rareSpecialLevels},
                   {"legendarySpecialLevels", &pool.legendarySpecialLevels}};
      for (const List& l : lists) {
        const json* names = in_.Array(body, at, l.key, true);
        if (!names) continue;
        // Every list can be drawn (a player without accessories always gets a common level).
        if (names->empty()) in_.Error(at + "." + l.key, "empty: every special-level list needs a level");
        // Unknown names are left out here, so unlike the blocks these lists hold no null levels.
        for (std::size_t i = 0; i < names->size(); ++i)
          if (LevelPtr level = FindLevel((*names)[i], engine::JsonFields::Index(at + "." + l.key, i)))
            l.out->push_back(std::move(level));
      }
      // Chances of 70 and 30 give the warning; 70 and 25 do not.
      if (pool.commonSpecialLevelChance + pool.rareSpecialLevelChance >= 100)
        out_.warnings.push_back(std::string(LevelCatalogue::FILE) + ": " + at +
                                ": common + rare chances reach 100, legendary levels are never drawn");
      container.specialLevelsPools.push_back(std::move(pool));
    }
  }

  std::filesystem::path assetsDir_;
  bool makeVisuals_;
  CatalogueResult& out_;
  engine::JsonFields in_;
  ObstacleClassTable table_;
  bool tableOk_ = false;
  std::map<std::string, Look> looks_;
  std::map<std::string, engine::SpritePtr> sprites_;
  std::map<std::string, engine::MaterialPtr> materials_;
  // Paths already reported as missing or unloadable.
  std::set<std::string> failedMaps_;
  std::set<std::string> checkedRoles_;
  std::set<std::string> used_;
};

}  // namespace

// Joins the errors, one per line; warnings are not included, and without errors the text is empty.
std::string CatalogueResult::Message() const {
  std::string text;
  for (const auto& e : errors) text += e + "\n";
  return text;
}

// Does not throw for the faults it collects: callers tell success by an empty error list or by the
// container being set.
CatalogueResult LevelCatalogue::Load(const std::filesystem::path& assetsDir, bool makeVisuals) {
  CatalogueResult result;
  Loader(assetsDir, makeVisuals, result).Run();
  return result;
}

// Logs the errors and still returns the result, so the caller has to check it before using the
// container. Warnings are left in the result unlogged.
CatalogueResult LevelCatalogue::LoadOrError() {
  CatalogueResult result = Load(engine::AssetsFolder::Path(), true);
  for (const auto& e : result.errors) engine::Log::Error(e);
  return result;
}

}  // namespace quimbly
