// The pause panel in the real main scene, headless, played by touch: the HUD's pause button opens
// it; back, restart, exit and finish leave it (the last three through the collect flight that pays
// the run into the wallet); the sound and vibration switches; the back key. Pictures of it go to
// screenshots/screens/ in the build folder for a person to look at.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/TutorialDone.h"
#include "common/DailyGiftCollected.h"
#include "common/StartScreenPlay.h"
#include "audio/SoundManager.h"
#include "game_flow/GameManager.h"
#include "platform/anim/render/RenderAnimationBindings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Preferences.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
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
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UISystem.h"
#include "progress/PlayerStuff.h"
#include "quests/QuestIcon.h"
#include "quests/QuestManager.h"
#include "scene/MainScene.h"
#include "screens/GameScreen.h"
#include "screens/PauseScreen.h"
#include "worm/WormController.h"
#include "worm/WormMovement.h"
#include "common/Screenshots.h"

namespace quimbly::test {
namespace {

namespace fs = std::filesystem;
using GS = GameManager::GameState;

class PauseScreenTest : public ::testing::Test {
 protected:

  ~PauseScreenTest() override { Close(); }

  // The main scene on a screen of this size; drawn only for pictures (drawing is the slow part),
  // which may fill the whole picture instead of keeping 9:16 (a phone's or a tablet's own shape).
  void Open(int width = 540, int height = 960, bool draw = false, bool fill = false) {
    engine::Random::InitState(99);
    engine::RegisterRenderAnimationBindings();
    engine::Preferences::Load();  // this test's own data folder
    fakes = engine::InstallFakeDevices();
    scene = std::make_unique<engine::Scene>();
    if (draw) {
      device = engine::RenderDevice::CreateOffscreen(width, height);
      if (fill) device->SetContentAspect(0.0f);
      device->UpdateLayout();
      scene->AddSystem<engine::RenderSystem>(device);
      width = device->ContentSize().x;
      height = device->ContentSize().y;
    } else {
      engine::Screen::SetFallbackSize({width, height});
    }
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
    pause = scene->FindObjectOfType<PauseScreen>(true);
    ASSERT_NE(pause, nullptr);
    player = PlayerStuff::Instance();
    Step(5);
  }
  void Close() {
    scene.reset();
    device.reset();
    engine::Screen::SetSafeAreaOverride({});
    engine::Devices::Reset();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene->Tick(frame);
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / frame + 0.5f)); }

  // A tap on the middle of the element, through the real touch path.
  void Tap(const engine::GameObject& object) {
    const auto corners = engine::ui::RectTransform::Of(object)->GetWorldCorners();
    input->InjectTap(0, {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f});
    Step(2);
  }
  void Tap(const engine::Handle<engine::ui::Button>& button) { Tap(button->gameObject()); }
  void Tap(const engine::Handle<engine::ui::Image>& image) { Tap(image->gameObject()); }
  void Back() {
    input->InjectBack();
    Step(2);
  }

  // Starts a run from the play button, crawls in and waits until the pause button takes taps.
  void StartRun() {
    input->InjectTap(0, PlayButtonPoint(*scene));
    StepSeconds(2.4f + START_FADE_SECONDS);
    ASSERT_EQ(state(), GS::Game);
    ASSERT_TRUE(GameScreen::Instance()->PauseButtonInteractable());
  }
  void Collect(int leafPoints, int gemCount, int meters) {
    for (int i = 0; i < leafPoints; ++i) worm()->Eat(scene->CreateGameObject("Leaf"), 1);
    worm()->AddGems(gemCount);
    manager->SetScore(meters);
    Step();
  }
  // The HUD's pause button, by touch.
  void TapPause() {
    Tap(*GameScreen::Instance()->pause);
    StepSeconds(0.5f);  // the panel's appear animation
  }

  bool PanelShown() const { return pause->gameObject().activeInHierarchy(); }
  GS state() const { return manager->CurrentGameState(); }
  WormController* worm() const { return WormOf(*manager); }
  static std::string Text(const engine::Handle<engine::ui::TextLabel>& label) {
    return label ? label->text() : std::string("<none>");
  }

  void Shot(const std::string& name) {
    SaveScreenshot(device->ReadContent(), "screens", name);
  }

  float frame = 1.0f / 30.0f;  // longer for pictures: the game runs the same on them
  engine::FakeDevices fakes;
  std::shared_ptr<engine::RenderDevice> device;
  std::unique_ptr<engine::Scene> scene;
  engine::InputSystem* input = nullptr;
  GameManager* manager = nullptr;
  PauseScreen* pause = nullptr;
  PlayerStuff* player = nullptr;
};

TEST_F(PauseScreenTest, PauseButtonOpensThePanelWithTheRunSoFarAndBackResumesAfterTheFade) {
  Open();
  player->SetBestRunHighScore(250);
  StartRun();
  Collect(7, 2, 41);
  EXPECT_FALSE(PanelShown());

  TapPause();
  ASSERT_EQ(state(), GS::Paused);
  EXPECT_TRUE(PanelShown());
  EXPECT_FALSE(GameScreen::Instance()->gameObject().activeInHierarchy());
  EXPECT_EQ(Text(pause->scores), "YOUR RUN<br><size=225%>M 00041");
  EXPECT_EQ(Text(pause->bestRun), "BEST RUN<br><size=225%>M 00250");
  EXPECT_EQ(Text(pause->leaves), "<sprite=1> 7");
  EXPECT_EQ(Text(pause->gems), "<sprite=0> 2");
  // The active quests' strip (its icons: TheQuestStripShowsTheActiveQuestsAndTheirProgress).
  EXPECT_TRUE(pause->questsPanel->activeInHierarchy());
  EXPECT_FALSE(worm()->GetWormMovement()->enabled()) << "the worm stands still";

  Tap(pause->backButton);
  EXPECT_EQ(state(), GS::Paused) << "only after the fade";
  StepSeconds(0.5f);
  EXPECT_EQ(state(), GS::Game);
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(worm()->GetWormMovement()->enabled()) << "digging on";
  EXPECT_TRUE(GameScreen::Instance()->gameObject().activeInHierarchy());
  EXPECT_EQ(player->Leaves(), 0) << "back pays nothing";
  EXPECT_EQ(manager->Score(), 41);

  // A second pause shows the run as it is now.
  manager->SetScore(58);
  TapPause();
  ASSERT_EQ(state(), GS::Paused);
  EXPECT_EQ(Text(pause->scores), "YOUR RUN<br><size=225%>M 00058");
}

TEST_F(PauseScreenTest, BackReturnsToTheStateBeforeThePause) {
  Open();
  StartRun();
  // The HUD, and with it the pause button, also shows at a level's end.
  for (GS before : {GS::SafeSpot, GS::Game}) {
    manager->SetGameState(before);
    Step();
    TapPause();
    ASSERT_EQ(state(), GS::Paused) << static_cast<int>(before);
    Tap(pause->backButton);
    StepSeconds(0.5f);
    EXPECT_EQ(state(), before);
    EXPECT_FALSE(PanelShown());
  }
}

TEST_F(PauseScreenTest, AWayOutCutShortDoesNotFireIntoTheNextPause) {
  Open();
  StartRun();
  TapPause();
  Tap(pause->backButton);
  manager->SetGameState(GS::Game);  // something else ends the pause before the fade does
  StepSeconds(0.5f);
  TapPause();
  ASSERT_EQ(state(), GS::Paused);
  std::vector<GS> states;
  manager->GameStateChangedAddListener([&] { states.push_back(state()); }, false);
  Tap(pause->exitButton);
  StepSeconds(0.8f);
  EXPECT_EQ(states, std::vector<GS>{GS::PreGame}) << "no late resume of the first pause";
}

TEST_F(PauseScreenTest, RestartPaysTheRunAndStartsANewOneOnce) {
  Open();
  StartRun();
  Collect(9, 4, 77);
  int runStarts = 0, restarts = 0;
  manager->RunStartedAddListener([&] { ++runStarts; });
  manager->GameRestartedAddListener([&] { ++restarts; });
  WormController* old = worm();
  TapPause();

  std::vector<GS> states;
  manager->GameStateChangedAddListener([&] { states.push_back(state()); }, false);
  Tap(pause->restartButton);
  // Further choices during the flight change nothing.
  Tap(pause->restartButton);
  Back();
  EXPECT_TRUE(pause->Flying());
  EXPECT_EQ(player->Leaves(), 0) << "paid when the flight arrives";
  StepSeconds(0.3f);
  EXPECT_EQ(player->Leaves(), 9);
  EXPECT_EQ(player->Gems(), 4);
  EXPECT_EQ(manager->Score(), 0);
  EXPECT_EQ(state(), GS::Paused) << "the run starts after the fade";
  StepSeconds(0.5f);
  EXPECT_EQ(states, std::vector<GS>{GS::Game});
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(runStarts, 1);
  EXPECT_NE(worm(), old);
  EXPECT_EQ(worm()->Food(), 0);
  EXPECT_EQ(manager->CurrentLevel(), 1);
  EXPECT_FALSE(manager->FirstLaunch());
  EXPECT_FALSE(PanelShown());
}

TEST_F(PauseScreenTest, ExitAndFinishPayTheRunWhenTheFlightArrivesAndLeaveForTheStartScreen) {
  struct Case {
    const char* name;
    int leafPoints, gemCount;
  } cases[] = {{"ExitButton", 5, 3}, {"FinishButton", 6, 2}, {"FinishButton", 0, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(c.leafPoints) + " leaves");
    Open();  // the wallet of the case before is saved: count what this run adds
    const int leaves = player->Leaves(), gems = player->Gems();
    StartRun();
    Collect(c.leafPoints, c.gemCount, 12);
    TapPause();
    engine::ui::Button* button = std::string(c.name) == "ExitButton" ? pause->exitButton.Get() : pause->finishButton.Get();
    Tap(button->gameObject());
    // Without leaves nothing flies, yet the gems are still paid, a flight's time later.
    StepSeconds(0.1f);
    EXPECT_EQ(player->Gems(), gems);
    StepSeconds(0.25f);
    EXPECT_EQ(player->Leaves(), leaves + c.leafPoints);
    EXPECT_EQ(player->Gems(), gems + c.gemCount);
    StepSeconds(0.5f);
    EXPECT_EQ(state(), GS::PreGame);
    EXPECT_TRUE(manager->FirstLaunch());
    EXPECT_EQ(manager->Score(), 0);
    EXPECT_FALSE(PanelShown());
    Close();
  }
}

TEST_F(PauseScreenTest, FinishAfterACompletedQuestGoesOnToTheQuestsScreen) {
  Open();
  StartRun();
  Collect(3, 1, 20);
  bool opened = false, afterRun = false;
  pause->anyQuestCompletedThisRun = [] { return true; };
  pause->openQuestsScreen = [&](bool mode) {
    opened = true;
    afterRun = mode;
  };
  TapPause();
  Tap(pause->finishButton);
  StepSeconds(0.4f);
  EXPECT_EQ(state(), GS::PostPostGame);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(afterRun);
  EXPECT_EQ(player->Leaves(), 3);
  EXPECT_EQ(player->Gems(), 1);
}

TEST_F(PauseScreenTest, TheQuestStripShowsTheActiveQuestsAndTheirProgress) {
  Open();
  QuestManager* quests = QuestManager::Instance();
  ASSERT_NE(quests, nullptr);
  StartRun();
  Collect(5, 0, 20);
  TapPause();
  ASSERT_TRUE(pause->questsPanel->activeInHierarchy());
  auto iconIn = [this](std::size_t slot) {
    const auto icons = pause->questIconSlots[slot]->gameObject().GetComponentsInChildren<QuestIcon>(true);
    return icons.size() == 1 ? icons.front() : nullptr;
  };
  const auto& active = quests->ActiveQuestsData();
  ASSERT_EQ(active.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    QuestIcon* icon = iconIn(i);
    ASSERT_NE(icon, nullptr) << i;
    EXPECT_EQ(icon->ID, active[i].id);
    EXPECT_EQ(icon->valueText->text(), std::to_string(quests->GetQuestValueToComplete(active[i].id)));
    EXPECT_FLOAT_EQ(icon->questProgress->fillAmount(), quests->GetActiveQuestProgress(active[i].id));
  }
  EXPECT_GT(iconIn(1)->questProgress->fillAmount(), 0.0f) << "the leaves eaten";

  // A completed quest makes room for the next one: each slot follows its place in the list.
  const engine::Handle<QuestIcon> last = iconIn(2);
  Tap(pause->backButton);
  StepSeconds(0.5f);
  manager->SetCurrentLevel(3);
  quests->CheckQuestsCompletition();
  Step(2);
  ASSERT_EQ(active.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_NE(iconIn(i), nullptr) << i;
    EXPECT_EQ(iconIn(i)->ID, active[i].id) << i;
  }
  EXPECT_FALSE(last) << "the old icon is gone, not left under the new one";
}

TEST_F(PauseScreenTest, TheBackKeyPausesAndResumesButNotAfterFinish) {
  Open();
  StartRun();
  Back();
  ASSERT_EQ(state(), GS::Paused) << "the press that paused must not also resume";
  StepSeconds(0.5f);
  EXPECT_EQ(state(), GS::Paused);
  Back();
  StepSeconds(0.5f);
  EXPECT_EQ(state(), GS::Game);

  // The desktop's P does the same.
  auto pressP = [this] {
    input->InjectKey(engine::KeyCode::P, true);
    Step();
    input->InjectKey(engine::KeyCode::P, false);
    Step();
  };
  StepSeconds(2.1f);  // the pause button takes taps again
  pressP();
  StepSeconds(0.5f);
  ASSERT_EQ(state(), GS::Paused);
  pressP();
  StepSeconds(0.5f);
  EXPECT_EQ(state(), GS::Game);

  StepSeconds(2.1f);
  Back();
  StepSeconds(0.5f);
  ASSERT_EQ(state(), GS::Paused);
  Tap(pause->finishButton);
  EXPECT_TRUE(pause->Finished());
  Back();
  StepSeconds(0.8f);
  EXPECT_EQ(state(), GS::PreGame) << "the back key after finish does nothing";
}

TEST_F(PauseScreenTest, SwitchesToggleShowTheirStateAndPersist) {
  Open();
  StartRun();
  TapPause();
  SoundManager* sound = SoundManager::Instance();
  ASSERT_TRUE(sound->SoundEnabled());
  ASSERT_TRUE(sound->VibroEnabled());
  EXPECT_EQ(pause->soundButton->sprite(), pause->soundOnSprite);
  EXPECT_EQ(pause->vibroButton->sprite(), pause->vibroOnSprite);

  Tap(pause->soundButton);
  EXPECT_FALSE(sound->SoundEnabled());
  EXPECT_EQ(engine::Preferences::GetInt(SoundManager::SOUND_KEY), 0);
  EXPECT_EQ(pause->soundButton->sprite(), pause->soundOffSprite);

  // The pulse right after the toggle is felt only when vibration is now on.
  fakes.vibrator->pulses.clear();
  Tap(pause->vibroButton);
  EXPECT_FALSE(sound->VibroEnabled());
  EXPECT_EQ(engine::Preferences::GetInt(SoundManager::VIBRATION_KEY), 0);
  EXPECT_EQ(pause->vibroButton->sprite(), pause->vibroOffSprite);
  EXPECT_TRUE(fakes.vibrator->pulses.empty());
  Tap(pause->vibroButton);
  EXPECT_TRUE(sound->VibroEnabled());
  EXPECT_EQ(fakes.vibrator->pulses, std::vector<long>{75});
  Tap(pause->vibroButton);
  EXPECT_EQ(state(), GS::Paused) << "the switches are no way out";

  // A new launch reads the stored switches, and the panel shows them.
  Close();
  Open();
  StartRun();
  TapPause();
  EXPECT_FALSE(SoundManager::Instance()->SoundEnabled());
  EXPECT_FALSE(SoundManager::Instance()->VibroEnabled());
  EXPECT_EQ(pause->soundButton->sprite(), pause->soundOffSprite);
  EXPECT_EQ(pause->vibroButton->sprite(), pause->vibroOffSprite);
  Tap(pause->soundButton);
  EXPECT_TRUE(SoundManager::Instance()->SoundEnabled());
  EXPECT_EQ(pause->soundButton->sprite(), pause->soundOnSprite);
}

// ---- Pictures ----

TEST_F(PauseScreenTest, Screenshots) {
  struct Shape {
    const char* name;
    int width, height;
    bool fill;         // the device's own shape instead of the game's 9:16 picture
    float notch, bar;  // of the screen's height
  } shapes[] = {{"pause_phone.png", 540, 960, false, 0.0f, 0.0f},
                {"pause_tablet.png", 480, 640, true, 0.0f, 0.0f},
                {"pause_tall_notch.png", 360, 780, true, 0.045f, 0.025f}};
  frame = 1.0f / 12.0f;
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    Open(shape.width, shape.height, true, shape.fill);
    if (shape.notch > 0.0f) {
      const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
      engine::Screen::SetSafeAreaOverride({0.0f, shape.bar * h, w, (1.0f - shape.notch - shape.bar) * h});
    }
    player->SetBestRunHighScore(312);
    player->AddLeaves(1250 - player->Leaves());
    player->AddGems(35 - player->Gems());
    manager->StartGame();
    StepSeconds(1.4f);
    Collect(14, 3, 137);
    manager->PauseGame();
    StepSeconds(0.5f);
    ASSERT_TRUE(PanelShown());
    Shot(shape.name);
    // Every control lies inside the safe area and takes the touch on its middle.
    const engine::RectF safe = engine::Screen::safeArea();
    engine::ui::UISystem* ui = engine::ui::UISystem::Of(*scene);
    for (engine::ui::Selectable* control :
         {static_cast<engine::ui::Selectable*>(pause->backButton.Get()), static_cast<engine::ui::Selectable*>(
              pause->restartButton.Get()), static_cast<engine::ui::Selectable*>(pause->exitButton.Get()),
          static_cast<engine::ui::Selectable*>(pause->finishButton.Get()),
          pause->soundButton->gameObject().GetComponent<engine::ui::Selectable>(),
          pause->vibroButton->gameObject().GetComponent<engine::ui::Selectable>()}) {
      const std::string& name = control->gameObject().name;
      const auto corners = engine::ui::RectTransform::Of(control->gameObject())->GetWorldCorners();
      EXPECT_GE(corners[0].y, safe.y) << name;
      EXPECT_LE(corners[2].y, safe.y + safe.h) << name;
      const engine::ui::Graphic* hit = ui->Raycast(*scene, (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f);
      bool reaches = false;
      for (const engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        reaches |= t == &control->transform();
      EXPECT_TRUE(reaches) << name;
    }
    if (std::string(shape.name) == "pause_phone.png") {
      Tap(pause->soundButton);
      Tap(pause->vibroButton);
      StepSeconds(0.3f);
      Shot("pause_switches_off.png");
      Tap(pause->exitButton);
      StepSeconds(0.15f);
      Shot("pause_collect.png");
      StepSeconds(0.3f);
      Shot("pause_fade.png");
    }
    Close();
  }
}

}  // namespace
}  // namespace quimbly::test
