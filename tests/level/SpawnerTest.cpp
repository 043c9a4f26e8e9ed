// The column of modules: the level and module draws, safe modules, special levels, recycling,
// the movement modifiers and the safe module's fan-out into the game flow.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "level/Darkness.h"
#include "level/FinishLevelCounter.h"
#include "level/LevelFixture.h"
#include "level/Obstacle_Food.h"
#include "level/SpecialLevelProgressBar.h"
#include "level/SpecialLevelsRandomizer.h"
#include "level/VisualTransitionMask.h"
#include "level/Water.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteMeshInstance.h"
#include "platform/render/SpriteRenderer.h"

namespace quimbly::test {
namespace {

// Plays the level column by letting a body enter module triggers, then checks what the spawner
// built and what reached the manager, worm, water, darkness and progress bar. A test sets up
// player and manager state that must exist beforehand, calls BuildWorld with a catalogue, then
// moves on by single triggers, whole modules or whole levels. Entering a module twice means its
// bottom and then its middle, and the middle brings the next module. Entering a safe module ends
// the level and builds the first module of the next one, so a pointer to a module has to be taken
// before it stops being the newest.
bool IsSpecialID(int id) { return id == 101 || id == 102 || id == 201 || id == 301; }

class SpawnerTest : public LevelTest {};

TEST_F(SpawnerTest, BuildsLevelAfterLevelWithSafeModulesSpecialLevelsAndTwoLiveModules) {
  int levelsCompleted = 0;
  manager->LevelCompleteAddListener([&] { ++levelsCompleted; });
  BuildWorld(DefaultCatalogue());

  // Regular levels 1, 2, 4, 5 take blocks 1-4; level 7 the fifth; later ones the last again.
  const std::vector<std::string> regular = {"A", "B", "", "C", "D", "", "E", "E", "", "E"};
  // Levels count from 1 and the table from 0, so level 7 reads regular[6], "E". The empty names at
  // levels 3, 6 and 9 are placeholders: those levels are special and are checked by ID instead.
  for (int level = 1; level <= 10; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_NE(spawner->CurrentLevel(), nullptr);
    const Level& built = *spawner->CurrentLevel();
    EXPECT_EQ(spawner->LevelCounter(), level);
    if (level % LevelSpawner::SPECIAL_LEVEL_INDEX == 0) {
      EXPECT_TRUE(IsSpecialID(built.levelID)) << built.name;
      EXPECT_EQ(manager->CurrentSpecialLevelID(), built.levelID);
    } else {
      EXPECT_EQ(built.name, regular[static_cast<std::size_t>(level - 1)]);
    }
    if (level == 1) {
      EXPECT_EQ(spawner->SpawnedModuleID(), "A0");  // the level's first entry opens the run
    }

    // Starts with the module already standing, since the loop below only records the ones that
    // follow it.
    std::vector<std::string> ids = {spawner->SpawnedModuleID()};
    while (!NewestSafe()) {
      PassNewestModule();
      Step();
      EXPECT_LE(LiveModules(), 2);
      // The safe module ends the loop without being recorded, so the number of ids can be compared
      // with the level's length in modules.
      if (!NewestSafe()) ids.push_back(spawner->SpawnedModuleID());
    }
    EXPECT_EQ(static_cast<int>(ids.size()), built.levelLengthInModules);
    // A set drops duplicates, so it is as long as the list only if no module was drawn twice in
    // the level.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size()) << "a module repeated";

    // The safe module shows the number of the level that follows; the counter is already there.
    EXPECT_EQ(spawner->LevelCounter(), level + 1);
    EXPECT_EQ(spawner->SpawnedModuleID(), "safe" + std::to_string(level + 1));
    FinishLevelCounter* counter = NewestSafe()->finishLevel.Get();
    ASSERT_NE(counter, nullptr);
    // The digits come lowest first: 10 gives 0 for the number's own sprite and 1 for the tens
    // digit. With a tens digit the two move apart, the ones to +offset and the tens to -offset.
    // Only levels 9 and 10, whose safe modules show 10 and 11, get into this branch.
    const std::vector<int> digits = FinishLevelCounter::GetArray(level + 1);
    EXPECT_EQ(counter->number->sprite, counter->allNumber[static_cast<std::size_t>(digits[0])]);
    if (digits.size() > 1) {
      ASSERT_NE(counter->TensDigit(), nullptr);
      EXPECT_EQ(counter->TensDigit()->sprite, counter->allNumber[static_cast<std::size_t>(digits[1])]);
      EXPECT_FLOAT_EQ(counter->number->transform().localPosition().x, counter->offset);
      EXPECT_FLOAT_EQ(counter->TensDigit()->transform().localPosition().x, -counter->offset);
    }

    // The spawner's counter moved on when the safe module was built, but the manager's level moves
    // only when the body enters it. Until then the two differ by one.
    EnterWithBody(*NewestSafe());
    Step();
    EXPECT_EQ(manager->CurrentLevel(), level + 1);
    EXPECT_EQ(manager->CurrentGameState(), GameState::SafeSpot);
    EXPECT_EQ(LiveModules(), 2);  // the safe module and the next level's first module
    // The safe module left the state at SafeSpot; the next level is to be played in Game.
    manager->SetGameState(GameState::Game);
  }
  EXPECT_EQ(levelsCompleted, 10);
}

// Level 2 has one module, so its first draw is the whole level. A weighted draw would give B0 in
// each run and leave a set of one name.
TEST_F(SpawnerTest, FirstModuleOfALaterLevelIsDrawnUniformlyAndFollowsTheSafeModule) {
  // Weights that a weighted draw would never pass (0 for all but the first).
  std::vector<ModuleEntry> entries = {Entry("B0", 1000), Entry("B1", 0), Entry("B2", 0), Entry("B3", 0)};
  BuildWorld(Catalogue({PlainLevel("A", 1, 1, 2), MakeLevel("B", 2, 1, std::move(entries))}));
  std::set<std::string> firsts;
  // With four equally likely modules and independent draws, the chance that 40 runs show two names
  // or fewer is below 6 * (1/2)^40, about 5 in a million million, so the check after the loop does
  // not fail by bad luck.
  for (int run = 0; run < 40; ++run) {
    FinishLevel();
    Step();
    ASSERT_EQ(spawner->LevelCounter(), 2);
    firsts.insert(spawner->SpawnedModuleID());
    // The first module of the new level starts one unit above the safe module's far edge.
    engine::GameObject* previous = spawner->PreviousModule();
    ASSERT_NE(previous, nullptr);
    SafeLevelModule* safe = previous->GetComponent<SafeLevelModule>();
    ASSERT_NE(safe, nullptr);
    EXPECT_FLOAT_EQ(spawner->SpawnedModule()->transform().position().y,
                    safe->topPoint->transform().position().y + 1.0f);
    // Starts the run over, so that the next turn finishes level 1 again and lands on counter 2, as
    // asserted above.
    manager->ResetGame(false);
    Step();
  }
  EXPECT_GT(firsts.size(), 2u) << "the first module of level 2 should not follow the weights";
}

// The level is as long as its list of entries and modules do not repeat, so each of the four is
// met once. Their order is drawn, which is why the expected values are worked out from the
// module's ID.
TEST_F(SpawnerTest, ModulesApplyTheirIceOrWindWhenEnteredAndResetOtherwise) {
  std::vector<ModuleEntry> a = {Entry("plain", 10), Entry("icy", 10, {}, true),
                                Entry("windy", 10, {}, false, true, WindDirection::Left),
                                Entry("both", 10, {}, true, true, WindDirection::Right)};
  BuildWorld(Catalogue({MakeLevel("A", 1, 4, std::move(a)), PlainLevel("B", 2, 2, 3)}));
  std::vector<WindDirection> winds;
  worm()->WindAppliedAddListener([&](WindDirection d) { winds.push_back(d); });

  for (int i = 0; i < 4; ++i) {
    const std::string id = spawner->SpawnedModuleID();
    SCOPED_TRACE(id);
    EnterWithBody(*NewestModule());  // the bottom: the module's modifiers
    const bool ice = id == "icy" || id == "both";  // ice wins over wind
    EXPECT_EQ(movement()->IsOnIce(), ice);
    EXPECT_EQ(movement()->Wind(), id == "windy");
    EnterWithBody(*NewestModule());  // the middle: the next module
  }
  // One report in the whole level: "both" also carries wind, to the right, but its ice suppresses
  // it, so no Right appears here. Modules without wind report nothing.
  EXPECT_EQ(winds, std::vector<WindDirection>{WindDirection::Left});
}

TEST_F(SpawnerTest, AnIcyFirstModuleOfALevelFreezesTheWormAlreadyAtTheSafeModule) {
  // Level 2 holds a single icy module, so the draw cannot pick another one.
  BuildWorld(Catalogue({PlainLevel("A", 1, 1, 1), MakeLevel("B", 2, 1, {Entry("icy", 10, {}, true)})}));
  PassNewestModule();
  ASSERT_NE(NewestSafe(), nullptr);
  EXPECT_FALSE(movement()->IsOnIce());
  EnterWithBody(*NewestSafe());
  EXPECT_TRUE(movement()->IsOnIce()) << "applied when the module is created, not when entered";
  // The flag that asks for modifiers at creation is down again once they have been applied, so it
  // does not carry over to later modules.
  EXPECT_FALSE(spawner->ApplyMovementModificatorsOnModuleSpawn());
  EnterWithBody(*NewestModule());  // entering it changes nothing more
  EXPECT_TRUE(movement()->IsOnIce());
}

TEST_F(SpawnerTest, WormholeSkipToLevelSixKeepsTheNumbering) {
  manager->SetWormholeStart(6, 0);  // as the Wormhole skill tells it
  BuildWorld(DefaultCatalogue());

  spawner->SwapFirstLevel();
  Step();
  EXPECT_EQ(spawner->LevelCounter(), 6);
  // Levels 3 and 6 are special, so levels 1 to 6 hold four regular ones (1, 2, 4 and 5). The skip
  // has to count those four, or level 7 would not get the fifth block.
  EXPECT_EQ(spawner->CurrentLevelNumber(), 4);
  EXPECT_TRUE(IsSpecialID(spawner->CurrentLevel()->levelID));
  // The count is taken after a Step, and the swapped level's first module is the only one left.
  EXPECT_EQ(LiveModules(), 1) << "the old first module is gone";
  FinishLevel();
  EXPECT_EQ(spawner->CurrentLevel()->name, "E") << "level 7 is built from the fifth block";
}

TEST_F(SpawnerTest, AGemLevelTurnsItsLeavesIntoGemsAndIsReportedAtItsSafeModule) {
  const std::vector<MapObject> leaves = {Obj("Obstacle_Food", {0.0f, 10.0f}, {1.0f, 1.0f}, {{"pointsWeight", 2}}),
                                         Obj("Obstacle_Food", {1.0f, 20.0f}, {1.0f, 1.0f}, {{"pointsWeight", 1}})};
  // Both modules of both levels carry the two leaves, so swapped and plain leaves can be told
  // apart by level and not by module.
  auto leafy = [&](const std::string& name, int id) {
    return MakeLevel(name, id, 2, {Entry(name + "0", 10, leaves), Entry(name + "1", 10, leaves)});
  };
  BuildWorld(Catalogue({leafy("A", 1), leafy("B", 2)}));
  int rubyLevels = 0;
  manager->OnRubyLevelPassedAddListener([&] { ++rubyLevels; });
  EXPECT_EQ(manager->CurrentLevelFoodCount(), 2);  // the first module's leaves

  // Ruby Hunter's roll for level 2 succeeds.
  spawner->NewLevelStartedAddListener([&] {
    // The request is made while the counter still reads 1 and takes effect on level 2. The
    // condition keeps later level starts from asking again, so level 3 is plain and the last check
    // can see the flag drop.
    if (spawner->LevelCounter() == 1) spawner->SetGemLevel();
  });
  auto leavesOf = [](engine::GameObject* module) { return module->GetComponentsInChildren<Obstacle_Food>(); };
  for (Obstacle_Food* leaf : leavesOf(spawner->SpawnedModule())) EXPECT_FALSE(leaf->Swaped());

  FinishLevel();
  // Finishing level 1 reports nothing: the gem level has only been entered, not passed.
  EXPECT_EQ(rubyLevels, 0);
  ASSERT_EQ(spawner->LevelCounter(), 2);
  EXPECT_TRUE(spawner->AllLeavesAreGems());
  for (Obstacle_Food* leaf : leavesOf(spawner->SpawnedModule())) EXPECT_TRUE(leaf->Swaped());
  // The swap has to hold for the second module of the level as well, not just for the one built at
  // the level change.
  PassNewestModule();
  for (Obstacle_Food* leaf : leavesOf(spawner->SpawnedModule())) EXPECT_TRUE(leaf->Swaped());
  FinishLevel();
  EXPECT_EQ(rubyLevels, 1);
  EXPECT_FALSE(spawner->AllLeavesAreGems());
}

TEST_F(SpawnerTest, TheTutorialModuleOpensTheFirstRunAtThreeUnitsUp) {
  // Must come before BuildWorld, which builds the first module and so decides whether the tutorial
  // opens the run.
  test::StartAsFreshInstall();
  BuildWorld(DefaultCatalogue());
  engine::GameObject* first = spawner->SpawnedModule();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name, "tutorial");
  EXPECT_EQ(first->transform().position(), glm::vec3(0.0f, 3.0f, 0.0f));
  tutorial->StartTutorial();  // the tutorial's first zone
  PassNewestModule();
  // The next module stands 51 units above the tutorial module's position: 3 + 51 = 54.
  EXPECT_EQ(spawner->SpawnedModule()->transform().position(), glm::vec3(0.0f, 54.0f, 0.0f));
  EXPECT_NE(spawner->SpawnedModule()->name, "tutorial");
}

TEST_F(SpawnerTest, TheSafeModuleClosesTheLevelInTheGameFlow) {
  BuildWorld(Catalogue({PlainLevel("A", 1, 1, 1), PlainLevel("B", 2, 1, 1)}));
  // All listeners write into one list, so the order across the manager's and the worm's events can
  // be checked and not just their number.
  std::vector<std::string> order;
  manager->OnClearLevelAddListener([&] { order.push_back("clear"); });
  manager->OnIdealLevelAddListener([&] { order.push_back("ideal"); });
  manager->LevelCompleteAddListener([&] { order.push_back("complete"); });
  manager->OnLevelStartedAddListener([&] { order.push_back("started"); });
  worm()->ShedTailCreatedAddListener([&] { order.push_back("shed"); });

  EnterWithBody(*NewestModule());
  EXPECT_EQ(order, std::vector<std::string>{"started"});
  ASSERT_NE(world.progressBar, nullptr);
  EXPECT_EQ(world.progressBar->CurrentLevelLengthInUnits(), 50);
  // The second entry is the middle of the level's only module, which brings the safe module.
  EnterWithBody(*NewestModule());
  ASSERT_NE(NewestSafe(), nullptr);

  // Thirty seconds is far longer than the test runs, so a delay below one second can only come
  // from the safe module cutting it short.
  worm()->MakeWormImmortal(30.0f);
  // Drops "started", so the list holds only what the safe module sets off.
  order.clear();
  EnterWithBody(*NewestSafe());
  // These three arrive within the entry itself. The shed tail comes later, which is why it is
  // looked for only after three seconds have been stepped.
  EXPECT_EQ(order, (std::vector<std::string>{"clear", "ideal", "complete"}));
  EXPECT_LT(worm()->ImmortalityDelay(), 1.0f) << "immortality ends at the safe module";
  StepSeconds(3.0f);
  EXPECT_EQ(order.back(), "shed") << "the level end sheds the tail";
  EXPECT_TRUE(gameScreen->ElementsHidden());
  EXPECT_EQ(manager->CurrentGameState(), GameState::SafeSpot);
  EXPECT_EQ(manager->CurrentLevel(), 2);
  EXPECT_EQ(world.progressBar->PassedUnits(), 0.0f);

  // A safe module reached while a reward screen is up leaves the state alone.
  manager->SetGameState(GameState::PostLevelReward);
  // Level 2 also has one module: its bottom, its middle, then its safe module.
  EnterWithBody(*NewestModule());
  EnterWithBody(*NewestModule());
  EnterWithBody(*NewestSafe());
  EXPECT_EQ(manager->CurrentGameState(), GameState::PostLevelReward);
}

TEST_F(SpawnerTest, TheSafeModuleStagesRunInTheirOrderWhateverTheOrderOfSubscription) {
  BuildWorld(Catalogue({PlainLevel("A", 1, 1, 1), PlainLevel("B", 2, 1, 1)}));
  using Stage = SafeModuleStage;
  // Listed in the reverse of the order in which they run, so a spawner that called its listeners
  // in order of subscription would fail.
  const std::vector<std::pair<Stage, std::string>> stages = {
      {Stage::GemLevel, "gem"},         {Stage::Hazards, "hazards"}, {Stage::LevelResults, "results"},
      {Stage::ProgressBar, "bar"},      {Stage::Screens, "screens"}, {Stage::Worm, "worm"},
      {Stage::NextModule, "next"}};
  std::vector<std::string> order;
  std::vector<int> levelSeen;
  // The name is copied into the lambda by an init-capture, since a structured binding cannot be
  // captured directly before C++20.
  for (const auto& [stage, name] : stages)
    spawner->SafeModuleReachedAddListener(stage, [&, name = name] {
      order.push_back(name);
      levelSeen.push_back(manager->CurrentLevel());
    });
  engine::GameObject* safeModule = nullptr;
  while (!NewestSafe()) PassNewestModule();
  // Kept because the entry below builds the next level's module, after which the safe module is no
  // longer the newest.
  safeModule = &NewestSafe()->gameObject();
  EnterWithBody(*NewestSafe());
  EXPECT_EQ(order, (std::vector<std::string>{"next", "worm", "screens", "bar", "results", "hazards", "gem"}));
  // The spawner's own part of each stage comes before a later subscriber's: the game flow knows
  // the new level from the results on.
  EXPECT_EQ(levelSeen, (std::vector<int>{1, 1, 1, 1, 2, 2, 2}));
  EXPECT_NE(spawner->SpawnedModule(), safeModule) << "the next level's first module is built";

  order.clear();
  // Enters the same safe module a second time: no stage may run again, or the level would be
  // counted twice.
  EnterWithBody(*safeModule->GetComponent<SafeLevelModule>());
  EXPECT_TRUE(order.empty()) << "a safe module ends its level once";
}

TEST_F(SpawnerTest, DarkAndFloodedLevelsStartAtTheSafeModuleBeforeThemAndEndAtTheNextOne) {
  // Level 3 is special: C and D serve levels 4 and 5.
  BuildWorld(Catalogue({PlainLevel("A", 1, 1, 1), PlainLevel("B", 2, 1, 1, true, true),
                        PlainLevel("C", 3, 1, 1, false, true), PlainLevel("D", 4, 1, 1, false, true)}));
  Darkness* darkness = world.darkness;
  Water* water = world.water;
  // The expected speeds follow from the water's own offset: with an offset of 14 the normal speed
  // would be 2 and the flooded one 3.5.
  const float normal = water->maxWormOffset / 7.0f;
  ASSERT_FALSE(darkness->gameObject().activeSelf());

  FinishLevel();  // into level 2: dark, flooded
  EXPECT_TRUE(water->Flood());
  EXPECT_FLOAT_EQ(water->speed, normal * 1.75f);
  EXPECT_FALSE(darkness->Activated()) << "darkness waits for the game to resume";
  // Leaving the safe spot for another state is not enough; darkness starts when the state becomes
  // Game.
  manager->SetGameState(GameState::TailScale);
  EXPECT_FALSE(darkness->gameObject().activeSelf());
  manager->SetGameState(GameState::Game);
  EXPECT_TRUE(darkness->Activated());
  EXPECT_TRUE(darkness->gameObject().activeSelf());

  FinishLevel();  // level 3 is lit and normal
  EXPECT_FALSE(darkness->Activated());
  EXPECT_FALSE(water->Flood());
  EXPECT_FLOAT_EQ(water->speed, normal);
  // Darkness is off at once, but its object stays active while it fades, so time has to pass
  // before that is checked.
  StepSeconds(1.1f);
  EXPECT_FALSE(darkness->gameObject().activeSelf()) << "gone once its fade ended";

  manager->SetGameState(GameState::Game);
  FinishLevel();  // level 4 floods
  EXPECT_TRUE(water->Flood());
  FinishLevel();  // level 5 is a flood level too, but a flood never starts while one is in force
  EXPECT_FALSE(water->Flood());
  EXPECT_FLOAT_EQ(water->speed, normal);
}

TEST_F(SpawnerTest, VisualsSwapAtTheTransitionMaskAndAtTheLevelChange) {
  // Each look has its own background and its own material, so a swap shows in both, while the
  // relief is the same for both modules.
  auto look = [](const char* bg) {
    ModuleEntry e = Entry(bg, 10);
    e.moduleBackground = engine::Sprite::FromAsset(std::string("art/level/") + bg + ".svg", 32.0f);
    e.moduleRelief = engine::Sprite::FromAsset("art/level/wall_meadow.svg", 32.0f);
    e.moduleBackgroundTextureMaterial = engine::Material::Create(bg);
    return e;
  };
  BuildWorld(Catalogue({MakeLevel("A", 1, 2, {look("bg_meadow"), look("bg_clay")}), PlainLevel("B", 2, 1, 1)}));
  int swaps = 0;
  spawner->VisualsChangedAddListener([&] { ++swaps; });
  engine::SpriteRenderer* background = spawner->background.Get();
  ASSERT_NE(background, nullptr);
  const engine::SpritePtr first = background->sprite;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->assetPath(), "art/level/bg_meadow.svg");

  // Taken before the pass, since the boundary and the transition mask belong to the module being
  // left, not to the new one.
  LevelModule* module = NewestModule();
  PassNewestModule();  // the next module's look waits in the next renderers
  EXPECT_EQ(background->sprite, first);
  EXPECT_EQ(spawner->nextBackground->sprite->assetPath(), "art/level/bg_clay.svg");
  EXPECT_FLOAT_EQ(spawner->TopBackPoint(), module->topPoint->transform().position().y);

  auto* mask = module->gameObject().GetComponentInChildren<VisualTransitionMask>();
  ASSERT_NE(mask, nullptr);
  EnterWithBody(*mask);
  // Touching the mask moves the waiting look into the current renderers; building the next module
  // alone did not.
  EXPECT_EQ(background->sprite->assetPath(), "art/level/bg_clay.svg");
  EXPECT_EQ(swaps, 1);
  EXPECT_FLOAT_EQ(background->material()->GetFloat("_Width"), 0.2f);
  EXPECT_NE(spawner->backgroundTexture->material(), spawner->nextBackgroundTexture->material())
      << "the faded copy is the spawner's own";

  PassNewestModule();  // the safe module: a level change is pending
  ASSERT_NE(NewestSafe(), nullptr);
  EXPECT_TRUE(spawner->IsNewLevel());
  // A level change narrows the width to 0.001, against 0.2 for the change between modules above.
  EXPECT_FLOAT_EQ(background->material()->GetFloat("_Width"), 0.001f);
  Step();
  EXPECT_FLOAT_EQ(background->material()->GetFloat("_Height"), 1.2f);
  // Once the boundary has left the bottom of the screen, the new level's look comes in.
  camera->transform().SetPosition({0.0f, spawner->TopBackPoint() + 30.0f, -10.0f});
  Step();
  EXPECT_FALSE(spawner->IsNewLevel());
  // One swap from the mask and one from the level change.
  EXPECT_EQ(swaps, 2);
}

TEST_F(SpawnerTest, TheNextSpecialLevelIsDrawnAheadAndEndsInARubyWhenItsSkinIsOwned) {
  auto catalogue = DefaultCatalogue();
  LevelPtr only = PlainLevel("S", 101, 2, 3);
  SpecialLevelsPool& pool = catalogue->specialLevelsPools[0];
  // The same level fills all three rarities, so the draw gives it whichever rarity comes up.
  pool.commonSpecialLevels = pool.rareSpecialLevels = pool.legendarySpecialLevels = {only};
  Skin standard;
  standard.skinID = 1;
  Skin boss;
  boss.skinID = 7;
  // Ties skin 7 to level 101, the only special level in the pool. Owning skin 7 is thus what turns
  // that level's prize into a ruby.
  boss.bossLevelID = 101;
  player->skinsLibrary.skins = {standard, boss};
  player->SetAvailableSkins({1, 7});
  BuildWorld(catalogue);
  SpecialLevelsRandomizer* randomizer = world.randomizer;
  int announced = 0;
  // Added before StartGame, so the first announcement is counted too.
  randomizer->SpecialLevelSetOnGameStartAddListener([&] { ++announced; });

  manager->StartGame();
  ASSERT_NE(randomizer->NextSpecialLevel().first, nullptr);
  EXPECT_EQ(randomizer->NextSpecialLevel().first->levelID, 101);
  EXPECT_TRUE(randomizer->NextSpecialLevelIsGemLevel()) << "its skin is owned: a super ruby, not an egg";
  EXPECT_EQ(announced, 1);

  // Skin 7 is no longer owned. The reset draws and announces again, and the same level now counts
  // as no gem level.
  player->SetAvailableSkins({1});
  manager->ResetGame(false);
  EXPECT_FALSE(randomizer->NextSpecialLevelIsGemLevel());
  EXPECT_EQ(announced, 2);

  // The spawner takes the drawn level for level 3.
  FinishLevel();
  manager->SetGameState(GameState::Game);
  FinishLevel();
  // Compares the pointers, so the spawner must have used the very level drawn ahead and not made a
  // draw of its own.
  EXPECT_EQ(spawner->CurrentLevel(), only);
  EXPECT_EQ(spawner->PreviousSpecialLevelID(), 101);
  EXPECT_EQ(spawner->СurrentSpecialLevelIndex(), 1);
}

}  // namespace
}  // namespace quimbly::test
