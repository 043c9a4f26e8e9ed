// The real main scene on a fresh install: the tutorial run with its hint, zones, deaths and
// restarts, and what a quit in the middle of it leaves for the next launch.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/DailyGiftCollected.h"
#include "common/PixelCount.h"
#include "common/Screenshots.h"
#include "common/TutorialDone.h"
#include "game_flow/GameManager.h"
#include "game_flow/StartupController.h"
#include "game_flow/TutorialManager.h"
#include "game_flow/TutorialTrigger.h"
#include "level/ClickArea.h"
#include "level/LevelSpawner.h"
#include "level/Obstacle_Tutorial.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Preferences.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/device/DeviceFakes.h"
#include "platform/device/Devices.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "scene/MainScene.h"
#include "screens/GameOverScreen.h"
#include "screens/GameScreen.h"
#include "worm/WormController.h"
#include "worm/WormMovement.h"

namespace quimbly::test {
namespace {

using GS = GameState;
using Type = TutorialTrigger::TriggerType;

// Plays the main scene as a fresh install, where building it leads straight into the tutorial run
// without a start screen. The fixture builds the scene on fake devices, keeps pointers to the
// parts it watches and steps frames by hand. Tests wait for the worm to crawl in, then either
// inject touches to move the hint or call the zones' and blocks' trigger handlers directly with
// one of the worm's colliders, which spares steering the worm through the module. Results are read
// from the game state, the hint's alpha, the stored preferences and the recorded analytics events.
class TutorialSceneTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 1.0f / 60.0f;

  TutorialSceneTest() {
    engine::Random::InitState(19);
    // Installed before the scene is built, so that events reported during the build are recorded
    // as well.
    fakes = engine::InstallFakeDevices();
    device = engine::RenderDevice::CreateOffscreen(270, 480);
    scene = std::make_unique<engine::Scene>();
    scene->AddSystem<engine::RenderSystem>(device);
    input = scene->AddSystem<engine::InputSystem>();
    input->SetWindowSize(270, 480);
    input->SetViewport(0, 0, 270, 480);
    scene->AddSystem<engine::TweenSystem>();
    scene->AddSystem<engine::AudioSystem>(true);
    engine::PhysicsSystem::Of(*scene);
    MarkTodaysDailyGiftCollected();
    // Must come before the build, which already acts on the missing tutorial preference.
    StartAsFreshInstall();
    // An EXPECT, because GoogleTest's ASSERT macros return from the function and cannot be used in
    // a constructor.
    EXPECT_EQ(BuildMainScene(*scene).error, "");
    manager = GameManager::Instance();
    tutorial = manager->GetTutorialManager();
    spawner = scene->FindObjectOfType<LevelSpawner>();
    // The argument includes inactive objects: the hint, the game over screen and the HUD may be
    // switched off at this point.
    hint = scene->FindObjectOfType<ClickArea>(true);
    gameOver = scene->FindObjectOfType<GameOverScreen>(true);
    hud = scene->FindObjectOfType<GameScreen>(true);
    Step();  // the first module comes with the first frame
  }
  ~TutorialSceneTest() override {
    // The scene is destroyed while the fake devices are still in place; a test that has already
    // reset it makes this a no-op.
    scene.reset();
    engine::Devices::Reset();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene->Tick(FRAME);
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / FRAME + 0.5f)); }
  WormController* worm() const { return WormOf(*manager); }
  // A body segment's collider, as the obstacles and zones meet it.
  engine::Collider2D& WormCollider() const {
    // Takes the first collider tagged Player. Without one the test is marked failed, and the first
    // collider of any tag is returned only because a reference is needed.
    for (engine::Collider2D* c : worm()->gameObject().GetComponentsInChildren<engine::Collider2D>())
      if (c->gameObject().CompareTag("Player")) return *c;
    ADD_FAILURE() << "the worm has no collider tagged Player";
    return *worm()->gameObject().GetComponentsInChildren<engine::Collider2D>().front();
  }
  engine::GameObject* TutorialModule() const {
    // After a restart the old module can still be a child while it waits to be destroyed. Skipping
    // it makes this return the rebuilt module, or null when there is none.
    for (engine::Transform* child : spawner->transform().children())
      if (child->gameObject().name == "tutorial" && !child->gameObject().IsDestroying()) return &child->gameObject();
    return nullptr;
  }
  TutorialTrigger* Zone(Type type) const {
    // Needs a live tutorial module, so call it only while one is spawned. It returns null when the
    // module has no zone of the type.
    for (TutorialTrigger* zone : TutorialModule()->GetComponentsInChildren<TutorialTrigger>())
      if (zone->triggerType == type) return zone;
    return nullptr;
  }
  int Reported(const std::string& name) const {
    int n = 0;
    for (const engine::AnalyticsEvent& e : fakes.analytics->events) n += e.name == name;
    return n;
  }
  // Until the worm has crawled in.
  void WaitForTheWorm() {
    // Gives the worm at most 240 frames, 4 seconds, and stops as soon as it has appeared.
    for (int i = 0; i < 240 && !worm()->GetWormMovement()->IsAppeared(); ++i) Step();
    ASSERT_TRUE(worm()->GetWormMovement()->IsAppeared());
  }
  // The finger `above` units over the worm's root (below it: in the steering area).
  void Touch(engine::TouchPhase phase, float above) {
    // The position is taken anew on each call, so the finger keeps its distance from a worm that
    // moves. With 5 it is above the steering area, with -3 inside it.
    const glm::vec3 root = worm()->transform().position();
    const glm::vec3 s = engine::Camera::main()->WorldToScreenPoint({root.x, root.y + above, 0.0f});
    input->InjectTouch(0, phase, {s.x, s.y});
  }

  engine::FakeDevices fakes;
  std::shared_ptr<engine::RenderDevice> device;
  std::unique_ptr<engine::Scene> scene;
  engine::InputSystem* input = nullptr;
  GameManager* manager = nullptr;
  TutorialManager* tutorial = nullptr;
  LevelSpawner* spawner = nullptr;
  ClickArea* hint = nullptr;
  GameOverScreen* gameOver = nullptr;
  GameScreen* hud = nullptr;
};

TEST_F(TutorialSceneTest, AFreshInstallGoesStraightIntoTheTutorialRunWhoseHintFadesInAndOutOnce) {
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(manager->CurrentGameState(), GS::Game);
  EXPECT_FALSE(tutorial->BasicTutorialComplete());
  ASSERT_NE(TutorialModule(), nullptr) << "the first module of the first run";
  EXPECT_FALSE(hud->PauseButtonVisible());
  EXPECT_FALSE(hint->IsVisible()) << "hidden until the worm has crawled in";
  WaitForTheWorm();
  EXPECT_TRUE(hint->IsVisible());
  StepSeconds(ClickArea::FADE_DURATION + 0.1f);
  EXPECT_FLOAT_EQ(hint->Alpha(), 1.0f);
  // The area spans the walls and reaches from the bottom of the view up to the worm.
  const engine::Camera* camera = engine::Camera::main();
  const engine::Transform& area = hint->sprite->transform();
  // The position is the area's centre, so adding half the height gives the top edge and
  // subtracting it gives the bottom edge.
  EXPECT_NEAR(area.position().y + 0.5f * area.lossyScale().y, worm()->transform().position().y, 0.05f);
  EXPECT_NEAR(area.position().y - 0.5f * area.lossyScale().y,
              camera->transform().position().y - camera->orthographicSize, 0.05f);
  // Twice the orthographic size times the aspect is the visible width; the area must cover more
  // than 80 percent of it.
  EXPECT_GT(area.lossyScale().x, 2.0f * camera->orthographicSize * camera->aspect() * 0.8f);
  const engine::Image shot = device->ReadContent();
  SaveScreenshot(shot, "", "tutorial_hint.png");
  // Strong red and green with little blue is yellow, which tells the rim apart from the rest of
  // the picture.
  const int yellowRim = CountPixels(shot, 0.0f, 0.3f, 1.0f, 1.0f, [](glm::vec4 p) {
    return p.r > 0.75f && p.g > 0.65f && p.b < 0.5f;
  });
  EXPECT_GT(yellowRim, 100) << "the area's rim is drawn";

  Touch(engine::TouchPhase::Began, -3.0f);  // the worm moves: the hint goes
  StepSeconds(ClickArea::FADE_DURATION + 0.3f);
  EXPECT_FALSE(hint->IsVisible());
  EXPECT_FALSE(hint->gameObject().activeSelf());
}

TEST_F(TutorialSceneTest, AFingerAboveTheAreaMakesTheHiddenHintPulseOnceAndASecondOneChangesNothing) {
  WaitForTheWorm();
  Touch(engine::TouchPhase::Began, -3.0f);
  StepSeconds(ClickArea::FADE_DURATION + 0.3f);
  ASSERT_FALSE(hint->IsVisible());
  // One short slip of the finger: up out of the area for two frames, then back down for two. The
  // touch never ends, so the worm is steered throughout.
  const auto touchAbove = [&] {
    Touch(engine::TouchPhase::Moved, 5.0f);
    Step(2);  // a physics step sees it
    Touch(engine::TouchPhase::Moved, -3.0f);
    Step(2);
  };
  touchAbove();
  EXPECT_TRUE(hint->IsVisible());
  StepSeconds(0.3f);
  const float halfWay = hint->Alpha();
  EXPECT_GT(halfWay, 0.2f);
  touchAbove();  // while it pulses
  // Shorter than the 0.3 seconds before the first reading on purpose: a pulse begun again by the
  // second slip would have had less time to rise than the first had, and its alpha would fail the
  // comparison.
  StepSeconds(0.25f);
  EXPECT_GT(hint->Alpha(), halfWay) << "the pulse goes on rising, it does not start again";
  // Long enough for a full fade in and a full fade out, wherever the pulse stands now.
  StepSeconds(2.0f * ClickArea::FADE_DURATION);
  EXPECT_FALSE(hint->IsVisible()) << "in, out, and gone";
  EXPECT_FALSE(hint->gameObject().activeSelf());
}

TEST_F(TutorialSceneTest, AFingerHeldAboveTheAreaPulsesTheHintOnceNotOverAndOver) {
  WaitForTheWorm();
  Touch(engine::TouchPhase::Began, -3.0f);
  StepSeconds(ClickArea::FADE_DURATION + 0.3f);
  ASSERT_FALSE(hint->IsVisible());
  Touch(engine::TouchPhase::Moved, 5.0f);
  Step(2);
  ASSERT_TRUE(hint->IsVisible());
  bool shownAgain = false;
  bool hidden = false;
  // Five fade lengths leave room for a whole pulse, in and out, and for a second one to show
  // itself if the held finger started it.
  for (int i = 0; i < static_cast<int>(5.0f * ClickArea::FADE_DURATION / FRAME); ++i) {
    // Sent again every frame at the worm's current position, since a finger left at a fixed point
    // would drop back relative to the climbing worm.
    Touch(engine::TouchPhase::Stationary, 5.0f);
    Step();
    // Remembers the first time the hint was gone. Only a hint seen after that counts as shown
    // again, so the first pulse itself is not mistaken for a repeat.
    hidden = hidden || !hint->IsVisible();
    shownAgain = shownAgain || (hidden && hint->IsVisible());
  }
  EXPECT_TRUE(hidden) << "the pulse ends";
  EXPECT_FALSE(shownAgain) << "and does not start again while the finger stays";
}

TEST_F(TutorialSceneTest, EachZoneFiresOnceAndTheLastOneCompletesTheTutorialForGood) {
  WaitForTheWorm();
  // In the order in which the worm meets them; a null name means that no analytics event is
  // checked for that zone.
  const struct {
    Type type;
    const char* reported;  // what analytics hears of it
  } zones[] = {{Type::TutorialStarted, nullptr},
               {Type::FirstObstacleAvoided, "Tutorial_FirstObstacleAvoided"},
               {Type::SecondObstacleAvoided, "Tutorial_SecondObstacleAvoided"},
               {Type::TutorialFinished, "TutorialComplete"}};
  for (const auto& zone : zones) {
    TutorialTrigger* trigger = Zone(zone.type);
    ASSERT_NE(trigger, nullptr);
    trigger->OnTriggerEnter2D(WormCollider());
    // The count after the first entry is the yardstick for the second, so the check does not
    // depend on how many events one entry reports.
    const int once = zone.reported ? Reported(zone.reported) : 0;
    if (zone.reported) {
      EXPECT_GT(once, 0) << zone.reported;
    }
    trigger->OnTriggerEnter2D(WormCollider());  // a second collider: nothing more
    if (zone.reported) {
      EXPECT_EQ(Reported(zone.reported), once) << zone.reported;
    }
    // The zone switches its own collider off, so physics cannot report further body segments to
    // it.
    EXPECT_FALSE(trigger->gameObject().GetComponent<engine::Collider2D>()->enabled());
  }
  EXPECT_TRUE(tutorial->BasicTutorialStarted()) << "from the first zone on, the spawner builds normal modules";
  EXPECT_TRUE(tutorial->BasicTutorialComplete());
  // The default of -1 tells a missing key apart from a stored 0.
  EXPECT_EQ(engine::Preferences::GetInt(TutorialManager::PREFERENCE_KEY, -1), 1);
  EXPECT_TRUE(hud->PauseButtonVisible());
  EXPECT_FALSE(StartupController::ComicsDue()) << "the next launch skips the comic";
}

TEST_F(TutorialSceneTest, ATutorialDeathOffersOnlyARestartWhichBuildsTheTutorialModuleAgain) {
  WaitForTheWorm();
  Zone(Type::TutorialStarted)->OnTriggerEnter2D(WormCollider());
  Zone(Type::FirstObstacleAvoided)->OnTriggerEnter2D(WormCollider());
  Touch(engine::TouchPhase::Began, -3.0f);  // digging: the hint has gone
  StepSeconds(ClickArea::FADE_DURATION + 0.3f);
  // Immortality is still running when the block is touched, so the death below shows that tutorial
  // blocks ignore it.
  worm()->MakeWormImmortal(5.0f);  // no protection against the tutorial's blocks
  std::vector<Obstacle_Tutorial*> blocks = TutorialModule()->GetComponentsInChildren<Obstacle_Tutorial>();
  ASSERT_FALSE(blocks.empty());
  blocks.front()->OnTriggerEnter2D(WormCollider());
  EXPECT_EQ(manager->CurrentGameState(), GS::PostGame);
  // Waits out the death moment and one more second, so that the screen has laid out its buttons
  // before they are checked.
  StepSeconds(GameOverScreen::DEATH_MOMENT + 1.0f);
  ASSERT_TRUE(gameOver->IsTutorial());
  EXPECT_TRUE(gameOver->restartButton->gameObject().activeInHierarchy());
  for (engine::ui::Button* other : {gameOver->reviveAdsButton.Get(), gameOver->reviveGemsButton.Get(), gameOver->nextButton.Get()})
    EXPECT_FALSE(other->gameObject().activeInHierarchy());
  SaveScreenshot(device->ReadContent(), "", "tutorial_game_over.png");

  // These two pointers are kept only to compare addresses after the restart. The objects may be
  // destroyed by then, so they must not be dereferenced.
  const engine::GameObject* deadModule = TutorialModule();
  WormController* dead = worm();
  gameOver->OnClickRestart();
  Step();
  EXPECT_EQ(manager->CurrentGameState(), GS::Game);
  EXPECT_NE(worm(), dead);
  // The restart clears the flag that the first zone had set; while it is set, the spawner builds
  // normal modules instead of the tutorial one.
  EXPECT_FALSE(tutorial->BasicTutorialStarted());
  engine::GameObject* rebuilt = TutorialModule();
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_NE(rebuilt, deadModule);
  WaitForTheWorm();
  EXPECT_TRUE(hint->IsVisible()) << "the hint shows again in the new tutorial run";
  // The recorded events outlive the restart, so this still holds what the first run reported. If
  // one entry reported 1 event, the second brings the total to 2.
  const int before = Reported("Tutorial_FirstObstacleAvoided");
  Zone(Type::FirstObstacleAvoided)->OnTriggerEnter2D(WormCollider());
  EXPECT_EQ(Reported("Tutorial_FirstObstacleAvoided"), 2 * before) << "the rebuilt module's zones fire again";
  EXPECT_FALSE(tutorial->BasicTutorialComplete());
}

TEST_F(TutorialSceneTest, QuittingInTheMiddleLeavesTheComicAndTheTutorialForTheNextLaunch) {
  WaitForTheWorm();
  // Two zones are passed but not the last one, so the run is under way and the tutorial not
  // complete.
  Zone(Type::TutorialStarted)->OnTriggerEnter2D(WormCollider());
  Zone(Type::FirstObstacleAvoided)->OnTriggerEnter2D(WormCollider());
  // Destroys the whole scene, so anything written during its teardown is covered by the checks
  // too.
  scene.reset();  // the player quits
  engine::Preferences::Load();  // the next launch reads what the last one left
  // The key must be absent, not merely 0, because a stored 0 would already keep the comic from
  // playing.
  EXPECT_FALSE(engine::Preferences::HasKey(TutorialManager::PREFERENCE_KEY));
  EXPECT_TRUE(StartupController::ComicsDue());
}

}  // namespace
}  // namespace quimbly::test
