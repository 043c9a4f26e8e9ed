// The real main scene drawn headless through the real render and interface systems, in the
// default window (540 x 960), a tablet's window and a phone with a notch: the start screen, the
// HUD of a run, captions, the level end, the game-over panel in its layouts and the collect
// flight. The pictures go to build/screenshots/screens/ for a person to look at; the checks here
// only catch a screen element that failed to draw or landed under a cut-out.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/TutorialDone.h"
#include "common/DailyGiftCollected.h"
#include "common/StartScreenPlay.h"
#include "common/PixelCount.h"
#include "game_flow/GameManager.h"
#include "platform/anim/render/RenderAnimationBindings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/DataFolder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/device/DeviceFakes.h"
#include "platform/device/Devices.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Image.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "progress/PlayerStuff.h"
#include "scene/MainScene.h"
#include "screens/GameOverScreen.h"
#include "screens/GameScreen.h"
#include "screens/Messages.h"
#include "screens/PauseScreen.h"
#include "screens/QuestScreenSkillProgressBarCustomAnimator.h"
#include "screens/QuestsScreen.h"
#include "screens/SkillsScreen.h"
#include "services/AdsController.h"
#include "worm/WormController.h"
#include "common/Screenshots.h"

namespace quimbly::test {
namespace {

namespace fs = std::filesystem;
using GS = GameManager::GameState;

class ScreensScreenshotTest : public ::testing::Test {
 protected:
  // Long frames: the software renderer is the slow part, and the game runs the same on them.
  static constexpr float FRAME = 1.0f / 15.0f;

  void Open(int width = 540, int height = 960) {
    engine::Random::InitState(4242);
    engine::RegisterRenderAnimationBindings();  // as the program does at start-up
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(fs::path(QUIMBLY_BINARY_DIR) / "test-data" / "screens-shots" / name);
    engine::DataFolder::SetOverride(fs::path(QUIMBLY_BINARY_DIR) / "test-data" / "screens-shots" / name);
    fakes = engine::InstallFakeDevices();
    device = engine::RenderDevice::CreateOffscreen(width, height);
    scene = std::make_unique<engine::Scene>();
    scene->AddSystem<engine::RenderSystem>(device);
    input = scene->AddSystem<engine::InputSystem>();
    input->SetWindowSize(width, height);
    input->SetViewport(0, 0, width, height);
    scene->AddSystem<engine::TweenSystem>();
    scene->AddSystem<engine::AudioSystem>(true);
    engine::PhysicsSystem::Of(*scene);
    test::MarkTodaysDailyGiftCollected();  // the gift popup would cover the start screen
    quimbly::test::MarkTutorialDone();  // a player past the tutorial: the start screen first
    ASSERT_EQ(BuildMainScene(*scene).error, "");
    manager = GameManager::Instance();
    ASSERT_NE(manager, nullptr);
    Step(5);
  }
  ~ScreensScreenshotTest() override {
    scene.reset();
    engine::Screen::SetSafeAreaOverride({});
    engine::Devices::Reset();
    engine::DataFolder::ClearOverride();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene->Tick(FRAME);
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / FRAME + 0.5f)); }

  // Starts a run from the play button and lets the worm crawl in; a few leaves and metres for the counters.
  void StartRun() {
    input->InjectTap(0, PlayButtonPoint(*scene));
    StepSeconds(1.6f + START_FADE_SECONDS);
    ASSERT_EQ(manager->CurrentGameState(), GS::Game);
    for (int i = 0; i < 6; ++i) worm()->Eat(scene->CreateGameObject("Leaf"), 2);
    worm()->AddGems(3);
    manager->SetScore(137);
    StepSeconds(1.0f);  // the run's caption is over
  }
  WormController* worm() const { return WormOf(*manager); }

  void Shot(const std::string& name) {
    SaveScreenshot(device->ReadContent(), "screens", name);
  }
  // Pixels of a colour family in a box given as fractions of the picture (from its top-left).
  template <class Pred>
  static int Count(const engine::Image& image, float x0, float y0, float x1, float y1, Pred pred) {
    return CountPixels(image, x0, y0, x1, y1, pred);
  }
  static bool Yellow(glm::vec4 c) { return c.r > 0.9f && c.g > 0.7f && c.b < 0.45f; }    // the pause button
  static bool Green(glm::vec4 c) { return c.g > 0.6f && c.g > c.r + 0.2f && c.b < 0.5f; }  // the video revive
  static bool Violet(glm::vec4 c) { return c.b > 0.75f && c.r > 0.3f && c.g < 0.5f; }    // the gems revive
  static bool Cream(glm::vec4 c) { return c.r > 0.95f && c.g > 0.9f && c.b > 0.8f; }     // the card, white text

  engine::FakeDevices fakes;
  std::shared_ptr<engine::RenderDevice> device;
  std::unique_ptr<engine::Scene> scene;
  engine::InputSystem* input = nullptr;
  GameManager* manager = nullptr;
};

TEST_F(ScreensScreenshotTest, ARunFromTheStartScreenToTheCollectFlight) {
  Open();
  PlayerStuff* player = PlayerStuff::Instance();
  player->SetBestRunHighScore(96);
  player->AddLeaves(1250);
  player->AddGems(35);
  manager->ResetGame(true);
  StepSeconds(0.4f);
  Shot("start_screen.png");

  fakes.ads->RaiseInitialized();
  fakes.ads->ready = true;
  StartRun();
  Shot("hud_run.png");
  const engine::Image hud = device->ReadContent();
  EXPECT_GT(Count(hud, 0.8f, 0.0f, 1.0f, 0.1f, Yellow), 800) << "the pause button, top right";
  EXPECT_GT(Count(hud, 0.3f, 0.0f, 0.7f, 0.08f, Cream), 300) << "the metres, top centre";

  Messages::Instance()->ShowBestRunMessage();
  StepSeconds(0.3f);
  Shot("message_best_run.png");
  StepSeconds(0.7f);
  Messages::Instance()->ShowSpecialLevelMessage(SpecialLevelRarity::Legendary);
  StepSeconds(0.3f);
  Shot("message_special_level.png");
  StepSeconds(0.7f);

  GameScreen::Instance()->HideElements();
  worm()->AddChest(ScaleChestRarity::Gold);
  StepSeconds(1.6f);
  Shot("hud_level_end.png");
  GameScreen::Instance()->UnhideElements();

  worm()->Die(false);
  StepSeconds(0.7f);
  Shot("game_over_dead_worm.png");  // the death's own moment: the grey worm, no panel yet
  StepSeconds(GameOverScreen::DEATH_MOMENT - 0.7f + 0.25f);
  Shot("game_over_appearing.png");
  StepSeconds(0.6f);
  Shot("game_over_video.png");
  EXPECT_GT(Count(device->ReadContent(), 0.2f, 0.7f, 0.8f, 0.8f, Green), 5000) << "the video revive button";
  GameOverScreen::Instance()->reviveAdsButton->Press();
  fakes.ads->RaiseReward(AdsController::Instance()->RewardID());
  fakes.ads->RaiseClosed(AdsController::Instance()->RewardID());
  Step(2);
  ASSERT_FALSE(worm()->IsDead());
  worm()->DiscardImmortality();  // no need to wait out the revive's three seconds

  worm()->Die(false);
  StepSeconds(GameOverScreen::DEATH_MOMENT + 1.0f);
  Shot("game_over_gems.png");
  EXPECT_GT(Count(device->ReadContent(), 0.2f, 0.7f, 0.8f, 0.8f, Violet), 5000) << "the gems revive button";
  const int leaves = player->Leaves();
  GameOverScreen::Instance()->nextButton->Press();
  StepSeconds(0.15f);
  Shot("game_over_collect.png");
  StepSeconds(0.4f);
  EXPECT_EQ(player->Leaves(), leaves + 12);
}

TEST_F(ScreensScreenshotTest, TabletShapeKeepsTheLayoutOnScreen) {
  Open(768, 1024);  // 3:4: the game keeps its portrait picture in the middle
  fakes.ads->RaiseInitialized();
  fakes.ads->ready = true;
  StartRun();
  Shot("hud_tablet.png");
  worm()->Die(false);
  StepSeconds(GameOverScreen::DEATH_MOMENT + 1.0f);
  Shot("game_over_tablet.png");
  const engine::Image panel = device->ReadContent();
  EXPECT_GT(Count(panel, 0.2f, 0.7f, 0.8f, 0.8f, Green), 5000) << "the video revive button";
  EXPECT_GT(Count(panel, 0.1f, 0.35f, 0.9f, 0.6f, Cream), 20000) << "the card";
}

TEST_F(ScreensScreenshotTest, NotchAndGestureBarKeepTheLayoutClear) {
  Open();
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  const float notch = 0.06f, bar = 0.04f;  // of the screen's height
  engine::Screen::SetSafeAreaOverride({0.0f, bar * height, width, (1.0f - notch - bar) * height});
  Step(3);
  Shot("start_notch.png");
  StartRun();
  Shot("hud_notch.png");
  const engine::Image hud = device->ReadContent();
  // The pause button sits below the notch, none of it in the cut-out.
  EXPECT_EQ(Count(hud, 0.8f, 0.0f, 1.0f, notch, Yellow), 0);
  EXPECT_GT(Count(hud, 0.8f, notch, 1.0f, notch + 0.1f, Yellow), 800);
}


// The quests panel counting a lost run: the rows filling, a reached quest's star flying to the
// skill bar, the bar's level-up, the ways on; and the pause panel with the quests' progress. On
// the reference shape and under a notch.
class QuestsPanelShots : public ScreensScreenshotTest, public ::testing::WithParamInterface<bool> {};

TEST_P(QuestsPanelShots, CountingALostRunAndThePausedQuests) {
  Open();
  const bool notch = GetParam();
  const std::string suffix = notch ? "_notch.png" : ".png";
  if (notch) {
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    engine::Screen::SetSafeAreaOverride({0.0f, 0.04f * height, width, 0.9f * height});
    Step(3);
  }
  StartRun();
  GameScreen::Instance()->OnClickPause();
  StepSeconds(0.8f);
  Shot("pause_quests" + suffix);
  const engine::Image paused = device->ReadContent();
  EXPECT_GT(Count(paused, 0.1f, 0.55f, 0.9f, 0.72f, [](glm::vec4 c) { return c.r > 0.9f && c.g > 0.7f && c.b < 0.4f; }), 100)
      << "the leaves quest's yellow progress ring";
  auto* pause = scene->FindObjectOfType<PauseScreen>(true);
  pause->backButton->Press();
  StepSeconds(0.8f);
  ASSERT_EQ(manager->CurrentGameState(), GS::Game);

  PlayerStuff::Instance()->SetExperience(8);  // "Die once" pays 3: the first skill is earned
  worm()->Die(false);
  const engine::Handle<engine::ui::Button> next = GameOverScreen::Instance()->nextButton;
  for (int i = 0; i < 200 && !(next->gameObject().activeInHierarchy() && next->IsInteractable()); ++i) Step();
  next->Press();
  StepSeconds(1.0f);
  Shot("quests_filling" + suffix);
  auto* quests = scene->FindObjectOfType<QuestsScreen>(true);
  ASSERT_TRUE(quests->gameObject().activeInHierarchy());
  StepSeconds(1.1f);
  Shot("quests_star" + suffix);
  auto* animator = scene->FindObjectOfType<QuestScreenSkillProgressBarCustomAnimator>(true);
  for (int i = 0; i < 100 && !animator->Playing(); ++i) Step();
  StepSeconds(0.5f);
  Shot("quests_level_up" + suffix);
  for (int i = 0; i < 200 && !quests->Finished(); ++i) Step();
  ASSERT_TRUE(quests->Finished());
  // The level reached opens the skills panel over the quests: its card fills, then it may close.
  auto* skills = scene->FindObjectOfType<SkillsScreen>();
  ASSERT_NE(skills, nullptr);
  StepSeconds(0.5f);
  Shot("skills_panel_filling" + suffix);
  for (int i = 0; i < 100 && !skills->SkillsUpdated(); ++i) Step();
  ASSERT_TRUE(skills->SkillsUpdated());
  StepSeconds(0.2f);
  Shot("skills_panel" + suffix);
  skills->closeButton->Press();
  StepSeconds(0.6f);
  Shot("quests_done" + suffix);
  const engine::Image done = device->ReadContent();
  EXPECT_GT(Count(done, 0.3f, 0.8f, 0.95f, 0.97f, Green), 3000) << "play again";
  if (notch) {
    EXPECT_EQ(Count(done, 0.0f, 0.0f, 1.0f, 0.06f, Green), 0) << "nothing under the notch";
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, QuestsPanelShots, ::testing::Values(false, true));

}  // namespace
}  // namespace quimbly::test
