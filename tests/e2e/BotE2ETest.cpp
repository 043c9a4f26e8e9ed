// The bot plays the real main scene for five minutes of game time with seed 1, headless and
// without drawing (the figures do not depend on pictures, and the test stays quick under the
// sanitizers), touching the screen only through the input system. It must get through levels and
// reach a quest's goal, and its figures must add up. The report is left in the build folder for a person to read.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/TutorialDone.h"
#include "bot/BotSystem.h"
#include "bot/RunRecorder.h"
#include "common/DailyGiftCollected.h"
#include "cosmetics/screens/EggsScreen.h"
#include "cosmetics/screens/StartScreen.h"
#include "game_flow/GameManager.h"
#include "level/LevelSpawner.h"
#include "platform/anim/render/RenderAnimationBindings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/device/BuiltInRewardedVideo.h"
#include "platform/device/Devices.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/tween/TweenSystem.h"
#include "progress/PlayerStuff.h"
#include "quests/QuestManager.h"
#include "scene/MainScene.h"
#include "screens/GameOverScreen.h"
#include "services/AdsController.h"
#include "skills/Skill_Hallelujah.h"
#include "skills/Skill_Wormhole.h"
#include "skills/SkillsManager.h"
#include "worm/WormController.h"
#include "worm/WormMovement.h"

namespace quimbly::test {
namespace {

class BotE2ETest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 1.0f / 60.0f;  // as the headless program runs

  BotE2ETest() {
    engine::Random::InitState(1);
    engine::RegisterRenderAnimationBindings();
    scene = std::make_unique<engine::Scene>();
    scene->AddSystem<engine::InputSystem>();
    scene->AddSystem<engine::TweenSystem>();
    scene->AddSystem<engine::AudioSystem>(true);
    engine::PhysicsSystem::Of(*scene);
    MarkTodaysDailyGiftCollected();  // its popup has an end-to-end test of its own
    quimbly::test::MarkTutorialDone();  // a player past the tutorial: the start screen first
    built = BuildMainScene(*scene);
  }
  ~BotE2ETest() override {
    scene.reset();
    engine::Devices::Reset();  // the video player lives beyond the scene
  }

  // Steps until `done` holds or `seconds` of game time have passed; false when they passed.
  template <class F>
  bool RunUntil(F done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / FRAME); ++i) {
      if (done()) return true;
      scene->Tick(FRAME);
    }
    return done();
  }
  // A worm that digs under the bot's finger.
  static bool Digging() {
    GameManager* manager = GameManager::Instance();
    WormController* worm = manager ? WormOf(*manager) : nullptr;
    return manager && manager->CurrentGameState() == GameState::Game && worm && !worm->IsDead() &&
           worm->GetWormMovement() && !worm->GetWormMovement()->NoControl();
  }
  static void Kill() {
    WormController* worm = WormOf(*GameManager::Instance());
    worm->DiscardImmortality();
    worm->Die(false);
  }

  std::unique_ptr<engine::Scene> scene;
  engine::Result<void> built;
};

TEST_F(BotE2ETest, PlaysFiveMinutesThroughLevelsAndQuests) {
  ASSERT_EQ(built.error, "");
  bot::BotSystem* bot = bot::InstallBot(*scene);
  ASSERT_NE(bot, nullptr);
  constexpr int FRAMES = 300 * 60;
  // Nothing helps the game along: the bot leaves the tail scale and its reward screens by their buttons.
  bot::RunSummary twoMinutes;
  for (int i = 0; i < FRAMES; ++i) {
    scene->Tick(FRAME);
    if (i + 1 == 120 * 60) twoMinutes = bot->Summary();
  }
  // Within two minutes the run has been through the tail scale, and its marks have paid.
  EXPECT_NE(std::find(twoMinutes.statesVisited.begin(), twoMinutes.statesVisited.end(), "TailScale"),
            twoMinutes.statesVisited.end());
  EXPECT_GT(twoMinutes.scaleGems, 0) << "the tail scale paid gems in the first two minutes";

  const bot::RunSummary report = bot->Summary();
  const std::filesystem::path file = std::filesystem::path(QUIMBLY_BINARY_DIR) / "bot" / "e2e-report.json";
  std::string error;
  EXPECT_TRUE(bot::WriteReport(report, file, &error)) << error;
  RecordProperty("report", file.string());

  EXPECT_EQ(report.frames, FRAMES);
  EXPECT_NEAR(report.gameSeconds, 300.0, 0.01);
  EXPECT_GE(report.questsCompleted, 1) << "see " << file;
  EXPECT_EQ(report.skillsFired.size(), 6u) << "a count for every skill, fired or not";
  EXPECT_GE(report.levelsCompleted, 2) << "see " << file;
  int specialLevels = 0;
  for (const auto& [rarity, count] : report.specialLevels) specialLevels += count;
  EXPECT_GE(specialLevels, 1) << "every third level is special; see " << file;
  EXPECT_NE(std::find(report.statesVisited.begin(), report.statesVisited.end(), "Game"), report.statesVisited.end());
  EXPECT_NE(std::find(report.statesVisited.begin(), report.statesVisited.end(), "TailScale"),
            report.statesVisited.end());
  EXPECT_LE(report.scaleGems, report.gems);
  // Every revive answers a death, and every death not revived ends its run (the last may still
  // be on the game-over panel).
  EXPECT_LE(report.revives, report.deaths);
  EXPECT_LE(report.deaths - report.revives, report.restarts + 1);
  EXPECT_GE(report.bestRun, report.score);
  EXPECT_GT(report.bestRun, 0) << "metres dug";
  // The analytics heard the run, its levels and its deaths under their own names.
  const auto reported = [&](const std::string& name) {
    const auto it = report.analyticsEvents.find(name);
    return it == report.analyticsEvents.end() ? 0 : it->second;
  };
  EXPECT_GE(reported("StartRun"), 1) << "see " << file;
  EXPECT_GE(reported("Level completed: 1"), 1) << "see " << file;
  EXPECT_EQ(reported("Revive"), report.revives) << "see " << file;
  EXPECT_EQ(reported("Exit after death"), report.deaths - report.revives) << "see " << file;
}

// A death the bot did not choose: with an empty wallet it goes on to a new run; with gems enough
// it revives; both through the real game-over buttons.
TEST_F(BotE2ETest, AfterADeathGoesOnOrRevivesThroughTheGameOverPanel) {
  ASSERT_EQ(built.error, "");
  bot::BotSystem* bot = bot::InstallBot(*scene);
  PlayerStuff* player = PlayerStuff::Instance();
  ASSERT_NE(player, nullptr);
  player->SetGems(0);
  ASSERT_TRUE(RunUntil(Digging, 5.0f)) << "the bot starts a run from the start screen";
  RunUntil([] { return false; }, 1.0f);

  // Every state entered from here on (kept alive by the listener, which outlives this body).
  auto entered = std::make_shared<std::vector<GameState>>();
  GameManager::Instance()->GameStateChangedAddListener(
      [entered] { entered->push_back(GameManager::Instance()->CurrentGameState()); }, false);
  const std::vector<GameState>& states = *entered;
  const engine::Handle<WormController> first = WormOf(*GameManager::Instance());
  Kill();
  ASSERT_TRUE(RunUntil(Digging, 20.0f)) << "the bot leaves the game-over panel";
  EXPECT_FALSE(first) << "a new run, with a new worm";
  bot::RunSummary s = bot->Summary();
  // Through the quests panel, played again from there: the start screen is not on the way.
  const auto quests = std::find(states.begin(), states.end(), GameState::PostPostGame);
  ASSERT_NE(quests, states.end());
  EXPECT_NE(std::find(quests, states.end(), GameState::Game), states.end()) << "a new run after the quests panel";
  EXPECT_EQ(std::find(quests, states.end(), GameState::PreGame), states.end());
  EXPECT_EQ(s.deaths, 1);
  EXPECT_EQ(s.revives, 0);
  EXPECT_EQ(s.restarts, 1);

  player->SetGems(1000);
  const int cost = GameManager::Instance()->CurrentReviveCost();
  RunUntil([] { return false; }, 1.0f);
  const engine::Handle<WormController> second = WormOf(*GameManager::Instance());
  Kill();
  ASSERT_TRUE(RunUntil(Digging, 20.0f)) << "the bot revives";
  EXPECT_TRUE(second && second.Get() == WormOf(*GameManager::Instance())) << "the same run goes on";
  EXPECT_EQ(player->Gems(), 1000 - cost);
  s = bot->Summary();
  EXPECT_EQ(s.deaths, 2);
  EXPECT_EQ(s.revives, 1);
  EXPECT_EQ(s.restarts, 1);
  for (const char* state : {"PreGame", "Game", "PostGame", "PostPostGame"})
    EXPECT_NE(std::find(s.statesVisited.begin(), s.statesVisited.end(), state), s.statesVisited.end()) << state;
}

// A player who has earned every skill: the chance skills fire in play, and the end of a run
// (through the game-over panel) pays the reached quests and keeps them in "quests.dat".
TEST_F(BotE2ETest, EarnedSkillsFireAndARunsEndPaysTheReachedQuests) {
  ASSERT_EQ(built.error, "");
  PlayerStuff* player = PlayerStuff::Instance();
  ASSERT_NE(player, nullptr);
  player->SetExperience(5000);  // before the first frame, when the skills derive their levels
  player->SetGems(0);
  bot::BotSystem* bot = bot::InstallBot(*scene);
  QuestManager* quests = QuestManager::Instance();
  ASSERT_NE(quests, nullptr);
  ASSERT_TRUE(RunUntil([bot] { return bot->Summary().questsCompleted >= 1; }, 120.0f));
  const bot::RunSummary played = bot->Summary();
  EXPECT_GT(played.skillsFired.at("FastAndFrantic"), 0) << "a burst on some leaf at level 3";

  // Hallelujah may bring the worm back once; the second death stands.
  for (int death = 0; death < 2 && !WormOf(*GameManager::Instance())->IsDead(); ++death) {
    Kill();
    RunUntil([] { return false; }, 0.1f);
  }
  int reward = 0;  // of every goal reached, the deaths' included
  for (const ActiveQuestData& entry : quests->ActiveQuestsData())
    if (entry.value >= quests->GetQuestValueToComplete(entry.id)) reward += quests->questsLibrary.Find(entry.id)->rewardCount;
  ASSERT_GT(reward, 0);
  ASSERT_TRUE(RunUntil(Digging, 30.0f)) << "the bot goes on through the game-over panel";
  EXPECT_EQ(player->Experience(), 5000 + reward);
  EXPECT_FALSE(quests->CompletedQuestsIds().empty());
  EXPECT_TRUE(std::filesystem::exists(engine::DataFolder::Path() / QuestManager::FILE_NAME));
  EXPECT_EQ(bot->Summary().experience, 5000 + reward);
}

// Hallelujah's revive comes inside the death: the game-over panel that the death opened goes
// again, and the run goes on with the same worm.
TEST_F(BotE2ETest, AHallelujahReviveClosesTheGameOverPanelAndTheRunGoesOn) {
  ASSERT_EQ(built.error, "");
  PlayerStuff::Instance()->SetExperience(5000);
  bot::BotSystem* bot = bot::InstallBot(*scene);
  ASSERT_TRUE(RunUntil(Digging, 5.0f));
  auto* hallelujah = SkillsManager::Instance()->GetSkill<Skill_Hallelujah>(SkillType::Hallelujah);
  ASSERT_EQ(hallelujah->Level(), 3);
  hallelujah->chance.currentRealSkillChance = 100.0f;  // this death is the lucky one
  const engine::Handle<WormController> worm = WormOf(*GameManager::Instance());
  Kill();
  RunUntil([] { return false; }, 1.0f);
  EXPECT_TRUE(worm && !worm->IsDead());
  EXPECT_EQ(GameManager::Instance()->CurrentGameState(), GameState::Game);
  EXPECT_FALSE(GameOverScreen::Instance()->gameObject().activeInHierarchy());
  const bot::RunSummary s = bot->Summary();
  EXPECT_EQ(s.skillsFired.at("Hallelujah"), 1);
  EXPECT_EQ(s.deaths, 1);
  EXPECT_EQ(s.revives, 1);
  EXPECT_TRUE(RunUntil(Digging, 5.0f)) << "the bot digs on";
}

// With the Wormhole skill earned, a tap on the start screen's wormhole button plays a video and
// then starts the run deeper, with the bonus metres; without the video nothing starts.
TEST_F(BotE2ETest, AWormholeStartGoesDeeperAfterTheVideo) {
  ASSERT_EQ(built.error, "");
  PlayerStuff::Instance()->SetExperience(5000);  // every skill at level 3
  RunUntil([] { return false; }, 0.5f);
  auto* wormhole = SkillsManager::Instance()->GetSkill<Skill_Wormhole>(SkillType::Wormhole);
  ASSERT_EQ(wormhole->Level(), 3);
  EXPECT_EQ(StartScreen::WormholeButtonText(),
            "Start lvl " + std::to_string(wormhole->GetLevelToStart()) + " <sprite=0>");
  auto* input = scene->GetSystem<engine::InputSystem>();
  engine::GameObject* button = scene->Find("WormholeButton");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->activeInHierarchy()) << "the wormhole layout shows once the skill is earned";
  const auto corners = engine::ui::RectTransform::Of(*button)->GetWorldCorners();
  const glm::vec2 low{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};

  // No video ready yet: the request fails and the start screen stays.
  AdsController* ads = AdsController::Instance();
  ASSERT_FALSE(ads->IsRewardedVideoAvaliable());
  input->InjectTap(0, low);
  RunUntil([] { return false; }, 0.5f);
  EXPECT_EQ(GameManager::Instance()->CurrentGameState(), GameState::PreGame);

  ASSERT_TRUE(RunUntil([ads] { return ads->IsRewardedVideoAvaliable(); }, 10.0f));
  input->InjectTap(0, low);
  auto* video = dynamic_cast<engine::BuiltInRewardedVideo*>(&engine::Devices::RewardedVideoSdk());
  ASSERT_NE(video, nullptr);
  ASSERT_TRUE(RunUntil([video] { return video->IsShowing(); }, 1.0f));
  EXPECT_EQ(GameManager::Instance()->CurrentGameState(), GameState::PreGame) << "nothing before the reward";
  bot::InstallBot(*scene);  // closes the card once its countdown is over
  ASSERT_TRUE(RunUntil([] { return GameManager::Instance()->CurrentGameState() == GameState::Game; }, 10.0f));
  ASSERT_TRUE(RunUntil([] { return GameManager::Instance()->Score() >= 350; }, 15.0f)) << "the bonus metres";
  LevelSpawner* spawner = scene->FindObjectOfType<LevelSpawner>();
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(spawner->LevelCounter(), wormhole->GetLevelToStart()) << "built from the wormhole's level on";
}

// A video card in front of the game: the bot waits out its countdown and closes it with a touch
// on its close button, and the reward comes through.
TEST_F(BotE2ETest, ClosesTheVideoCard) {
  ASSERT_EQ(built.error, "");
  bot::InstallBot(*scene);
  AdsController* ads = AdsController::Instance();
  ASSERT_NE(ads, nullptr);
  ASSERT_TRUE(RunUntil([ads] { return ads->IsRewardedVideoAvaliable(); }, 10.0f));
  bool rewarded = false;
  ads->ShowRewardedVideo(AdsController::Placement::Rubies, [&rewarded] { rewarded = true; }, nullptr);
  auto* video = dynamic_cast<engine::BuiltInRewardedVideo*>(&engine::Devices::RewardedVideoSdk());
  ASSERT_NE(video, nullptr);
  ASSERT_TRUE(RunUntil([video] { return video->IsShowing(); }, 1.0f));
  const float countdown = video->RemainingSeconds();
  ASSERT_TRUE(RunUntil([&rewarded] { return rewarded; }, countdown + 3.0f)) << "the bot pressed the close button";
  RunUntil([] { return false; }, 0.2f);
  EXPECT_FALSE(video->IsShowing());
}

// A run that collects leaves enough for an egg: after it the bot takes the quests panel's egg
// button to the eggs, buys one through its button, taps it open and puts on in the wardrobe what
// it gave, then plays on from the start screen.
TEST_F(BotE2ETest, LeavesEnoughForAnEggBuyOneAndTheBotWearsWhatItGave) {
  ASSERT_EQ(built.error, "");
  bot::BotSystem* bot = bot::InstallBot(*scene);
  ASSERT_NE(bot, nullptr);
  PlayerStuff* player = PlayerStuff::Instance();
  ASSERT_TRUE(player->AvailableAccessoires().empty());
  auto* eggs = scene->FindObjectOfType<EggsScreen>(true);
  ASSERT_NE(eggs, nullptr);
  const EggBoxPrice price = eggs->GetEggBoxPrice(AccessoireRarity::Common);
  ASSERT_EQ(price.currency, Currency::Leaves);
  ASSERT_TRUE(RunUntil(Digging, 5.0f));
  // The run ends once it holds the price (the bot would dig on for minutes otherwise).
  ASSERT_TRUE(RunUntil(
      [&] {
        WormController* worm = WormOf(*GameManager::Instance());
        return worm && worm->Food() >= price.amount;
      },
      150.0f))
      << "the bot collects the leaves of an egg";
  Kill();
  ASSERT_TRUE(RunUntil([player] { return !player->AvailableAccessoires().empty(); }, 30.0f)) << "an egg bought";
  const int won = player->AvailableAccessoires().front();
  EXPECT_EQ(player->accessoiresLibrary.GetAccessoireWithID(won)->accessoireRarity, AccessoireRarity::Common);
  ASSERT_TRUE(RunUntil([player, won] { return player->ActiveAccessoireID() == won; }, 20.0f)) << "and worn";
  EXPECT_TRUE(RunUntil(Digging, 20.0f)) << "then a new run from the start screen";
}

}  // namespace
}  // namespace quimbly::test
