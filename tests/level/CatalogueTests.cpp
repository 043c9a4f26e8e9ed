// The level catalogue's draws (modules by weight, levels by percentage, special levels by rarity)
// and the loading of levels.json with its invariants.
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level/LevelCatalogue.h"
#include "level/LevelsContainer.h"
#include "platform/core/Random.h"

namespace quimbly {
namespace {

// A seed whose first Random::Range(0, bound) gives `value`: the draws under test make that call
// first, so the seed picks the draw.
std::uint32_t SeedForFirstDraw(int bound, int value) {
  // Tries seeds in order until the first draw fits. The search itself uses up that draw, so
  // callers must pass the returned seed to InitState again before the call under test. The upper
  // bound is exclusive: a bound of 101 covers 0 to 100, and value must lie below the bound. If no
  // seed fits, the test is marked as failed and 0 is returned.
  for (std::uint32_t seed = 1; seed < 200000; ++seed) {
    engine::Random::InitState(seed);
    if (engine::Random::Range(0, bound) == value) return seed;
  }
  ADD_FAILURE() << "no seed draws " << value << " of " << bound;
  return 0;
}

// The builder is a function that does nothing, since the draws look at IDs and weights and never
// build the module.
ModuleEntry Entry(const std::string& id, int chance) {
  ModuleEntry e;
  e.moduleID = id;
  e.chanceToEncounter = chance;
  e.levelModule = {id, [](engine::GameObject&) {}};
  return e;
}

// Keeps the order of the list, which matters because the weighted walk goes through the entries in
// order.
Level LevelOf(const std::vector<std::pair<std::string, int>>& weights) {
  Level level;
  for (const auto& [id, chance] : weights) level.levelModules.push_back(Entry(id, chance));
  return level;
}

// Returns a shared pointer, so the tests can compare levels by identity and not by name.
LevelPtr NamedLevel(const std::string& name, int id) {
  auto level = std::make_shared<Level>();
  level->name = name;
  level->levelID = id;
  return level;
}

// One forced draw and the module it must give. The draw runs from 0 to the sum of the weights
// left, both ends included.
struct ModuleDrawCase {
  std::vector<std::pair<std::string, int>> weights;
  std::vector<std::string> excluded;
  int draw;  // the value of the 0..sum draw
  std::string expected;
};

TEST(CatalogueModuleDraw, WeightedWalkOverTheEntriesLeft) {
  // For weights 10, 20 and 30 the running totals are 10, 30 and 60, and the first total that is
  // not below the draw wins: 10 gives a, 11 gives b, 60 gives c. Without b the totals are 10 and
  // 40, so 11 already falls on c.
  const std::vector<ModuleDrawCase> cases = {
      // Weights (0, 5): a draw of 0 takes the weightless first entry, 1..5 the second.
      {{{"a", 0}, {"b", 5}}, {}, 0, "a"},
      {{{"a", 0}, {"b", 5}}, {}, 1, "b"},
      {{{"a", 0}, {"b", 5}}, {}, 5, "b"},
      // The running total includes the entry itself: 10 still falls on the first.
      {{{"a", 10}, {"b", 20}, {"c", 30}}, {}, 10, "a"},
      {{{"a", 10}, {"b", 20}, {"c", 30}}, {}, 11, "b"},
      {{{"a", 10}, {"b", 20}, {"c", 30}}, {}, 60, "c"},
      // Excluded entries leave the sum and the walk: (a 10, c 30) over 0..40.
      {{{"a", 10}, {"b", 20}, {"c", 30}}, {"b"}, 11, "c"},
      {{{"a", 10}, {"b", 20}, {"c", 30}}, {"b"}, 40, "c"},
      {{{"a", 10}, {"b", 20}, {"c", 30}}, {"a", "c"}, 0, "b"},
      {{{"a", 10}, {"b", 20}, {"c", 30}}, {"a", "c"}, 20, "b"},
  };
  for (const auto& c : cases) {
    const Level level = LevelOf(c.weights);
    // Repeats the sum that the draw has to arrive at by itself. If the two differed, the seed
    // would be chosen for another range and the forced value would not come up.
    int sum = 0;
    for (const auto& e : level.levelModules)
      if (std::find(c.excluded.begin(), c.excluded.end(), e.moduleID) == c.excluded.end())
        sum += e.chanceToEncounter;
    // One more than the sum, because the upper bound is exclusive. With b excluded the weights 10
    // and 30 give a bound of 41 and draws from 0 to 40.
    engine::Random::InitState(SeedForFirstDraw(sum + 1, c.draw));
    const ModuleEntry& got = level.GetRandomLevelModuleExcluding(c.excluded, false);
    EXPECT_EQ(got.moduleID, c.expected) << "draw " << c.draw << " of 0.." << sum;
  }
}

TEST(CatalogueModuleDraw, NeverReturnsAnExcludedModule) {
  // With a and c excluded, b with weight 0 and d with weight 1 are left. A draw of 0 gives b and a
  // draw of 1 gives d, so both answers are right and the heavy c must not appear.
  const Level level = LevelOf({{"a", 5}, {"b", 0}, {"c", 50}, {"d", 1}});
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    engine::Random::InitState(seed);
    const ModuleEntry& got = level.GetRandomLevelModuleExcluding({"c", "a"}, false);
    EXPECT_TRUE(got.moduleID == "b" || got.moduleID == "d") << got.moduleID;
  }
}

TEST(CatalogueModuleDraw, EmptyEntryWhenEveryModuleIsUsed) {
  const Level level = LevelOf({{"a", 5}, {"b", 7}});
  // The order of the excluded IDs differs from the order in the level on purpose of the check:
  // exclusion goes by ID and not by position.
  const ModuleEntry& got = level.GetRandomLevelModuleExcluding({"b", "a"}, false);
  EXPECT_TRUE(got.IsEmpty());
  EXPECT_TRUE(got.moduleID.empty());
  // The temporary level lives until the end of the statement, so the entry returned by reference
  // can still be read here.
  EXPECT_TRUE(LevelOf({}).GetRandomLevelModuleExcluding({}, false).IsEmpty());
}

TEST(CatalogueModuleDraw, FirstModuleIsEntryZeroWhateverTheList) {
  const Level level = LevelOf({{"first", 0}, {"b", 100}});
  // With the flag set, neither the weight of 0 nor the exclusion of "first" has any effect. Only a
  // level without modules gives an empty entry, as the next line shows.
  EXPECT_EQ(level.GetRandomLevelModuleExcluding({"first"}, true).moduleID, "first");
  EXPECT_TRUE(LevelOf({}).GetRandomLevelModuleExcluding({}, true).IsEmpty());
}

TEST(CatalogueModuleDraw, RandomIndexIgnoresWeightsAndCurrentModuleIsBounded) {
  const Level level = LevelOf({{"a", 0}, {"b", 0}, {"c", 100}});
  std::set<int> seen;
  // The draw is uniform over three indices, so 200 seeds are ample to meet each of them.
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    engine::Random::InitState(seed);
    const int index = level.GetRandomIndex();
    ASSERT_GE(index, 0);
    ASSERT_LT(index, 3);
    seen.insert(index);
  }
  EXPECT_EQ(seen.size(), 3u);  // the weightless entries too
  EXPECT_EQ(level.GetCurrentModule(1).moduleID, "b");
  // An index one past the end and a negative one both give the empty entry instead of reading
  // outside the list.
  EXPECT_TRUE(level.GetCurrentModule(3).IsEmpty());
  EXPECT_TRUE(level.GetCurrentModule(-1).IsEmpty());
}

TEST(CatalogueLevelDraw, RunningSumReachesTheRoll) {
  LevelInfos block;
  const LevelPtr a = NamedLevel("a", 1), b = NamedLevel("b", 2), c = NamedLevel("c", 3);
  // The running sums are 30, 80 and 100. A roll equal to a sum still belongs to that level, so 30
  // gives a and 31 gives b, 80 gives b and 81 gives c.
  block.levelsInThisBlock = {{a, 30}, {b, 50}, {c, 20}};
  const std::vector<std::pair<int, LevelPtr>> cases = {
      {0, a}, {30, a}, {31, b}, {80, b}, {81, c}, {100, c}};
  for (const auto& [roll, expected] : cases) EXPECT_EQ(block.GetRandomLevel(roll), expected) << roll;
}

TEST(CatalogueLevelDraw, UnderFilledBlockFallsBackToAUniformPick) {
  LevelInfos block;
  const LevelPtr a = NamedLevel("a", 1), b = NamedLevel("b", 2);
  block.levelsInThisBlock = {{a, 10}, {b, 20}};
  // Within the sum the walk still applies: 25 is above 10 and not above 30, so it gives b without
  // a random pick.
  EXPECT_EQ(block.GetRandomLevel(25), b);
  std::set<LevelPtr> seen;
  for (std::uint32_t seed = 1; seed <= 100; ++seed) {
    engine::Random::InitState(seed);
    // No running sum reaches 31, so the level is picked at random from the whole block. Both
    // levels have to turn up over the seeds, whatever their percentages.
    const LevelPtr got = block.GetRandomLevel(31);  // beyond the sum of 30
    ASSERT_TRUE(got == a || got == b);
    seen.insert(got);
  }
  EXPECT_EQ(seen.size(), 2u);
  // A block without levels has nothing to fall back on and gives null.
  EXPECT_EQ(LevelInfos{}.GetRandomLevel(0), nullptr);
}

TEST(CatalogueLevelDraw, NextLevelClampsToTheBlocks) {
  LevelsContainer container;
  std::vector<LevelPtr> levels;
  // Each block holds a single level at 100 percent, so the level returned shows which block was
  // chosen, whatever the draw.
  for (int i = 0; i < 3; ++i) {
    levels.push_back(NamedLevel("block" + std::to_string(i), i + 1));
    LevelInfos block;
    block.levelsInThisBlock = {{levels.back(), 100}};
    container.levelBlocks.push_back(block);
  }
  // Level numbers start at 1 and blocks at 0. Number 3 gives block 2, 4 and 50 stay on that last
  // block, and 0 is raised to the first.
  const std::vector<std::pair<int, int>> cases = {{1, 0}, {2, 1}, {3, 2}, {4, 2}, {50, 2}, {0, 0}};
  for (const auto& [number, block] : cases) EXPECT_EQ(container.GetNextLevel(number), levels[block]) << number;
  // Without blocks there is nothing to clamp to, and the result is null.
  EXPECT_EQ(LevelsContainer{}.GetNextLevel(1), nullptr);
}

TEST(CatalogueLevelDraw, TheDrawReachesOneHundred) {
  // (99, 1): only a draw of exactly 100 gives the second level.
  LevelsContainer container;
  const LevelPtr a = NamedLevel("a", 1), b = NamedLevel("b", 2);
  LevelInfos block;
  block.levelsInThisBlock = {{a, 99}, {b, 1}};
  container.levelBlocks.push_back(block);
  // The draw covers 101 values, 0 to 100. A range that stopped at 99 would never reach b, because
  // the first running sum is already 99.
  engine::Random::InitState(SeedForFirstDraw(101, 100));
  EXPECT_EQ(container.GetNextLevel(1), b);
  engine::Random::InitState(SeedForFirstDraw(101, 99));
  EXPECT_EQ(container.GetNextLevel(1), a);
}

TEST(CatalogueSpecialLevels, RarityBoundsOfTheDraw) {
  SpecialLevelsPool pool;
  // Only two chances are set: rolls up to 60 are common, up to 60 + 30 = 90 rare, and whatever is
  // left up to 100 is legendary.
  pool.commonSpecialLevelChance = 60;
  pool.rareSpecialLevelChance = 30;
  pool.commonSpecialLevels = {NamedLevel("common", 101)};
  pool.rareSpecialLevels = {NamedLevel("rare", 102)};
  pool.legendarySpecialLevels = {NamedLevel("legendary", 103)};
  const std::vector<std::pair<int, SpecialLevelRarity>> cases = {
      {0, SpecialLevelRarity::Common},    {60, SpecialLevelRarity::Common},
      {61, SpecialLevelRarity::Rare},     {90, SpecialLevelRarity::Rare},
      {91, SpecialLevelRarity::Legendary}, {100, SpecialLevelRarity::Legendary}};
  for (const auto& [roll, rarity] : cases) {
    engine::Random::InitState(SeedForFirstDraw(101, roll));
    // No level has the ID -1, so nothing is excluded. The second argument says that the player has
    // accessories, which opens the two higher rarities.
    auto [level, got] = pool.GetSpecialLevelWithRarity(-1, true);
    EXPECT_EQ(got, rarity) << roll;
    ASSERT_NE(level, nullptr);
    // Ties the level to the reported rarity: the IDs 101, 102 and 103 follow the enumerators,
    // which must keep the values 0, 1 and 2 in this order.
    EXPECT_EQ(level->levelID, 101 + static_cast<int>(rarity));
    // A player without accessories always gets a common level.
    engine::Random::InitState(SeedForFirstDraw(101, roll));
    // The same roll is set up again because the call above used it up. Even a 91, legendary for
    // other players, has to come out as common here.
    EXPECT_EQ(pool.GetSpecialLevelWithRarity(-1, false).second, SpecialLevelRarity::Common) << roll;
  }
}

TEST(CatalogueSpecialLevels, ExcludedLevelStepsToTheNextEntry) {
  SpecialLevelsPool pool;
  // A chance of 100 covers every roll from 0 to 100, so each seed draws from the common list and
  // only the pick within it varies.
  pool.commonSpecialLevelChance = 100;
  const LevelPtr a = NamedLevel("a", 7), b = NamedLevel("b", 8);
  pool.commonSpecialLevels = {a, b};
  for (std::uint32_t seed = 1; seed <= 50; ++seed) {
    engine::Random::InitState(seed);
    // A pick of b stands, and a pick of a, the excluded level, moves on to b. Every seed therefore
    // ends at b.
    EXPECT_EQ(pool.GetSpecialLevelWithRarity(7, true).first, b);
  }
  // The last entry steps round to the first: B excluded gives A.
  for (std::uint32_t seed = 1; seed <= 50; ++seed) {
    engine::Random::InitState(seed);
    EXPECT_EQ(pool.GetSpecialLevelWithRarity(8, true).first, a);
  }
  // A pool of one that is the excluded level still yields it.
  pool.commonSpecialLevels = {a};
  EXPECT_EQ(pool.GetSpecialLevelWithRarity(7, true).first, a);
  // An empty list yields no level rather than reading past it.
  pool.commonSpecialLevels.clear();
  EXPECT_EQ(pool.GetSpecialLevelWithRarity(7, true).first, nullptr);
}

TEST(CatalogueSpecialLevels, ContainerClampsThePoolIndex) {
  LevelsContainer container;
  for (int k = 0; k < 2; ++k) {
    SpecialLevelsPool pool;
    pool.commonSpecialLevelChance = 100;
    pool.commonSpecialLevels = {NamedLevel("pool" + std::to_string(k), 200 + k)};
    container.specialLevelsPools.push_back(pool);
  }
  // With two pools the index is held to 0 and 1: 5 gives the last pool and -1 the first.
  for (const auto& [index, id] : std::vector<std::pair<int, int>>{{0, 200}, {1, 201}, {5, 201}, {-1, 200}}) {
    auto [level, rarity] = container.GetSpecialLevelWithRarity(-1, index);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->levelID, id) << index;
    EXPECT_EQ(rarity, SpecialLevelRarity::Common);
  }
  // Without a pool the rarity is None, which lets a caller tell a missing pool from a common
  // level.
  EXPECT_EQ(LevelsContainer{}.GetSpecialLevelWithRarity(-1, 0).second, SpecialLevelRarity::None);
}

// ------------------------------------------------------------------ loading levels.json

class CatalogueLoad : public ::testing::Test {
 protected:
  // Builds a small assets folder for each test. It holds no config/levels.json: the tests write
  // their own, and the missing-file test relies on its absence.
  CatalogueLoad() {
    dir = std::filesystem::path(QUIMBLY_BINARY_DIR) / "test-data" / "catalogue" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "config");
    std::filesystem::create_directories(dir / "levels");
    const std::filesystem::path real = QUIMBLY_ASSETS_DIR;
    std::filesystem::copy(real / "config/obstacle_classes.json", dir / "config/obstacle_classes.json");
    std::filesystem::copy(real / "art", dir / "art", std::filesystem::copy_options::recursive);
    // These are the safe and tutorial maps and the four maps used by the default catalogue text. A
    // test that refers to another real map has to add it here, or the loader will report it as
    // missing.
    for (const char* map : {"safe", "tutorial", "meadow_sprout_a", "meadow_sprout_b", "frost_caverns_a",
                            "sand_drifts_a"})
      std::filesystem::copy(real / "levels" / (std::string(map) + ".tmj"), dir / "levels" / (std::string(map) + ".tmj"));
  }
  ~CatalogueLoad() override { std::filesystem::remove_all(dir); }

  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }

  // A small valid catalogue; `level` replaces the one level's body when given.
  std::string Catalogue(const std::string& level = "", const std::string& pools = "") {
    // The weights add up to 120, since module chances are relative and need not total 100. The
    // second entry has a look of its own, and the last one sets a wind direction that differs from
    // its map, so both kinds of override are covered.
    const std::string body = !level.empty() ? level : R"({"levelID": 1, "levelLengthInModules": 2, "look": "meadow",
        "levelModules": [
          {"moduleID": "a", "map": "levels/meadow_sprout_a.tmj", "chanceToEncounter": 40},
          {"moduleID": "b", "map": "levels/meadow_sprout_b.tmj", "chanceToEncounter": 60, "look": "frost"},
          {"moduleID": "ice", "map": "levels/frost_caverns_a.tmj", "chanceToEncounter": 10},
          {"moduleID": "wind", "map": "levels/sand_drifts_a.tmj", "chanceToEncounter": 10, "windDirection": "Left"}]})";
    // All three rarity lists name the single level, because an empty list is refused by the
    // loader.
    const std::string poolText = !pools.empty() ? pools : R"([{"commonSpecialLevelChance": 60, "commonSpecialLevels": ["one"],
        "rareSpecialLevelChance": 30, "rareSpecialLevels": ["one"], "legendarySpecialLevels": ["one"]}])";
    // The pieces are joined as plain text, so a replacement must be a complete JSON value: an
    // object for the level, an array for the pools. Only the looks "meadow" and "frost" exist
    // here.
    return R"({"looks": {
        "meadow": {"moduleBackground": "art/level/bg_meadow.svg", "moduleRelief": "art/level/wall_meadow.svg",
                   "moduleBackgroundTextureMaterial": "art/level/soil_meadow.svg"},
        "frost": {"moduleBackground": "art/level/bg_frost.svg", "moduleRelief": "art/level/wall_frost.svg",
                  "moduleBackgroundTextureMaterial": "art/level/soil_frost.svg"}},
      "levels": {"one": )" + body + R"(},
      "levelBlocks": [{"levelsInThisBlock": [{"level": "one", "chanceToEncounter": 100}]}],
      "specialLevelsPools": )" + poolText + R"(,
      "safeModule": "levels/safe.tmj", "tutorialModule": "levels/tutorial.tmj"})";
  }

  // The tests that load through this helper look at paths, values and messages. Loaded pictures
  // are checked by the last test, on the real assets.
  CatalogueResult Load() { return LevelCatalogue::Load(dir, false); }

  std::filesystem::path dir;
};

TEST_F(CatalogueLoad, ReadsEveryFieldOfTheEntries) {
  Write("config/levels.json", Catalogue());
  CatalogueResult result = Load();
  // Must stop the test on failure, because the next line dereferences the container. The loader's
  // message shows which field was refused.
  ASSERT_TRUE(result) << result.Message();
  const LevelsContainer& c = *result.container;
  ASSERT_EQ(c.levelBlocks.size(), 1u);
  const LevelPtr level = c.levelBlocks[0].levelsInThisBlock[0].level;
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->levelID, 1);
  EXPECT_EQ(level->levelLengthInModules, 2);
  ASSERT_EQ(level->levelModules.size(), 4u);
  const ModuleEntry& a = level->levelModules[0];
  EXPECT_EQ(a.moduleID, "a");
  EXPECT_EQ(a.chanceToEncounter, 40);
  EXPECT_FALSE(a.IsEmpty());
  EXPECT_EQ(a.moduleBackgroundPath, "art/level/bg_meadow.svg");  // the level's look
  EXPECT_EQ(level->levelModules[1].moduleReliefPath, "art/level/wall_frost.svg");  // the entry's own
  // Ice and wind come from the map unless the entry says otherwise.
  EXPECT_TRUE(level->levelModules[2].ice);
  // The entry gives only a direction and no wind flag; that the module is windy comes from its
  // map.
  EXPECT_TRUE(level->levelModules[3].wind);
  EXPECT_EQ(level->levelModules[3].windDirection, WindDirection::Left);  // the map says Right
  EXPECT_FALSE(c.safeModule.name.empty());
  EXPECT_TRUE(c.safeModule.build);
  EXPECT_TRUE(c.tutorialModule.build);
  ASSERT_EQ(c.specialLevelsPools.size(), 1u);
  // Compares pointers: the pool and the block refer to the same Level object and not to two copies
  // of it.
  EXPECT_EQ(c.specialLevelsPools[0].rareSpecialLevels[0], level);  // levels are shared by name
}

TEST_F(CatalogueLoad, BrokenCataloguesNameFileAndField) {
  struct Case {
    std::string what;
    std::string text;
    std::string expected;
  };
  // Ends just before the length, so each case begins with the value it wants there: 3 for a level
  // that is too long, 1 for a valid one, or the string "2" for the wrong type.
  const std::string L = R"({"levelID": 1, "levelLengthInModules": )";
  // Each case starts from a valid level and breaks one thing, so the expected message cannot be
  // explained by another fault. The last case is reported under the map's own name, because the
  // module root is declared in the map and not in the catalogue.
  const std::vector<Case> cases = {
      {"longer than its modules",
       L + R"(3, "look": "meadow", "levelModules": [
           {"moduleID": "a", "map": "levels/meadow_sprout_a.tmj", "chanceToEncounter": 1},
           {"moduleID": "b", "map": "levels/meadow_sprout_b.tmj", "chanceToEncounter": 1}]})",
       "config/levels.json: levels.one.levelLengthInModules: 3 modules long but only 2 distinct moduleIDs"},
      {"repeated module ID",
       L + R"(1, "look": "meadow", "levelModules": [
           {"moduleID": "a", "map": "levels/meadow_sprout_a.tmj", "chanceToEncounter": 1},
           {"moduleID": "a", "map": "levels/meadow_sprout_b.tmj", "chanceToEncounter": 1}]})",
       "config/levels.json: levels.one.levelModules[1].moduleID: \"a\" is used twice in this level"},
      {"missing map",
       L + R"(1, "look": "meadow", "levelModules": [{"moduleID": "a", "map": "levels/nope.tmj", "chanceToEncounter": 1}]})",
       "config/levels.json: levels.one.levelModules[0].map: module map \"levels/nope.tmj\" does not exist"},
      {"unknown look",
       L + R"(1, "look": "marble", "levelModules": [{"moduleID": "a", "map": "levels/meadow_sprout_a.tmj", "chanceToEncounter": 1}]})",
       "config/levels.json: levels.one.look: unknown look \"marble\""},
      {"missing art",
       L + R"(1, "look": "meadow", "levelModules": [{"moduleID": "a", "map": "levels/meadow_sprout_a.tmj",
           "chanceToEncounter": 1, "moduleRelief": "art/level/wall_marble.svg"}]})",
       "config/levels.json: levels.one.levelModules[0].moduleRelief: art file \"art/level/wall_marble.svg\" does not exist"},
      {"wrong type",
       L + R"("2", "look": "meadow", "levelModules": [{"moduleID": "a", "map": "levels/meadow_sprout_a.tmj", "chanceToEncounter": 1}]})",
       "config/levels.json: levels.one.levelLengthInModules: expected a whole number, found a string"},
      {"missing chance",
       L + R"(1, "look": "meadow", "levelModules": [{"moduleID": "a", "map": "levels/meadow_sprout_a.tmj"}]})",
       "config/levels.json: levels.one.levelModules[0].chanceToEncounter: missing"},
      {"typo in a field",
       L + R"(1, "look": "meadow", "levelModules": [{"moduleID": "a", "map": "levels/meadow_sprout_a.tmj",
           "chanceToEncounter": 1, "chanceToEncouter": 5}]})",
       "config/levels.json: levels.one.levelModules[0].chanceToEncouter: unknown field"},
      {"wind without direction",
       L + R"(1, "look": "meadow", "levelModules": [{"moduleID": "a", "map": "levels/meadow_sprout_a.tmj",
           "chanceToEncounter": 1, "wind": true}]})",
       "config/levels.json: levels.one.levelModules[0].windDirection: a windy module needs a direction"},
      {"safe module as a level module",
       L + R"(1, "look": "meadow", "levelModules": [{"moduleID": "a", "map": "levels/safe.tmj", "chanceToEncounter": 1}]})",
       "levels/safe.tmj: properties.moduleRoot: \"SafeLevelModule\", but a level module needs \"LevelModule\""},
  };
  for (const auto& c : cases) {
    // Overwrites the catalogue of the round before, so every case is loaded on its own.
    Write("config/levels.json", Catalogue(c.text));
    CatalogueResult result = Load();
    EXPECT_FALSE(result) << c.what;
    // A substring is enough, as the message may carry further text around the expected one. The
    // result being false is checked separately, so a mere warning would not pass.
    EXPECT_NE(result.Message().find(c.expected), std::string::npos) << c.what << "\n" << result.Message();
  }
}

TEST_F(CatalogueLoad, BrokenBlocksAndPools) {
  struct Case {
    std::string what;
    std::string pools;
    std::string expected;
  };
  // The case without pools has to say "[]": an empty string would make Catalogue put in its
  // default pools, and the load would succeed.
  const std::vector<Case> cases = {
      {"empty pool list",
       R"([{"commonSpecialLevelChance": 60, "commonSpecialLevels": ["one"], "rareSpecialLevelChance": 30,
            "rareSpecialLevels": [], "legendarySpecialLevels": ["one"]}])",
       "config/levels.json: specialLevelsPools[0].rareSpecialLevels: empty"},
      {"no pools", "[]", "config/levels.json: specialLevelsPools: empty"},
      {"unknown level",
       R"([{"commonSpecialLevelChance": 60, "commonSpecialLevels": ["two"], "rareSpecialLevelChance": 30,
            "rareSpecialLevels": ["one"], "legendarySpecialLevels": ["one"]}])",
       "config/levels.json: specialLevelsPools[0].commonSpecialLevels[0]: unknown level \"two\""},
  };
  for (const auto& c : cases) {
    // The empty first argument keeps the valid default level, so that only the pools can be at
    // fault.
    Write("config/levels.json", Catalogue("", c.pools));
    CatalogueResult result = Load();
    EXPECT_FALSE(result) << c.what;
    EXPECT_NE(result.Message().find(c.expected), std::string::npos) << c.what << "\n" << result.Message();
  }
}

TEST_F(CatalogueLoad, NotJsonReportsTheLine) {
  // The stray comma after the opening brace of "levels" is on the third line of the text. The
  // expected message leaves the column open.
  Write("config/levels.json", "{\n  \"looks\": {},\n  \"levels\": {,\n}");
  CatalogueResult result = Load();
  EXPECT_FALSE(result);
  EXPECT_NE(result.Message().find("config/levels.json: line 3, column"), std::string::npos) << result.Message();
}

TEST_F(CatalogueLoad, MissingFileIsAnError) {
  // Nothing is written first, so the folder has its maps and art but no catalogue. The loader has
  // to report that as an error instead of returning an empty container.
  CatalogueResult result = Load();
  EXPECT_FALSE(result);
  EXPECT_NE(result.Message().find("config/levels.json: cannot be read"), std::string::npos) << result.Message();
}

TEST(CatalogueRealAssets, LoadsWithVisualsAndKeepsTheInvariant) {
  CatalogueResult result = LevelCatalogue::LoadOrError();
  ASSERT_TRUE(result) << result.Message();
  EXPECT_GE(result.container->levelBlocks.size(), 5u);
  for (const auto& [name, level] : result.levels) {
    std::set<std::string> ids;
    for (const auto& e : level->levelModules) {
      // A set counts a repeated ID once, so its size is the number of different modules the level
      // can offer.
      ids.insert(e.moduleID);
      // The spawner hands these to its renderers as they are.
      ASSERT_NE(e.moduleBackground, nullptr) << name;
      EXPECT_TRUE(e.moduleBackground->valid()) << name << " " << e.moduleBackgroundPath;
      EXPECT_TRUE(e.moduleRelief && e.moduleRelief->valid()) << name << " " << e.moduleReliefPath;
      ASSERT_NE(e.moduleBackgroundTextureMaterial, nullptr) << name;
      // The material has to carry the same texture path as the entry, so the loaded object and the
      // configured name cannot drift apart.
      EXPECT_EQ(e.moduleBackgroundTextureMaterial->texturePath, e.moduleBackgroundTexturePath);
    }
    // Drawing with the used modules excluded gives an empty entry once none is left. A level of 3
    // modules with only 2 different IDs would run into that on its third draw, so the length must
    // not exceed the number of IDs.
    EXPECT_LE(static_cast<std::size_t>(level->levelLengthInModules), ids.size()) << name;
  }
}

}  // namespace
}  // namespace quimbly
