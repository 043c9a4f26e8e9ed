// The start screen: play fades it out and starts the run; the wormhole start shows once the skill
// is earned and needs a video; the switches' pictures follow the switches; the quests panel and
// the prize can send the next showing on down the stack.
#include <string>

#include "audio/SoundManager.h"
#include "cosmetics/MenuSceneFixture.h"
#include "cosmetics/screens/StartScreen.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "services/AdsController.h"
#include "skills/Skill_Wormhole.h"
#include "skills/SkillsManager.h"

namespace quimbly::test {
namespace {

class StartScreenTest : public MenuSceneFixture {
 protected:
  using MenuSceneFixture::MenuSceneFixture;
  StartScreen* Start() const { return scene.FindObjectOfType<StartScreen>(true); }
  bool Shown(const char* name) {
    engine::GameObject* object = FindAny(name);
    return object && object->activeInHierarchy();
  }
};

// With the Wormhole skill at level 0 the default buttons; once earned the wormhole ones, with
// the level the run starts at.
class StartScreenLayoutTest : public StartScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(StartScreenLayoutTest, TheLayoutFollowsTheWormholeSkill) {
  const int experience = GetParam();
  Build([experience] { PlayerStuff::Instance()->SetExperience(experience); });
  auto* wormhole = SkillsManager::Instance()->GetSkill<Skill_Wormhole>(SkillType::Wormhole);
  ASSERT_NE(wormhole, nullptr);
  StartScreen* start = Start();
  const bool earned = wormhole->Level() > 0;
  EXPECT_EQ(earned, experience > 0);
  EXPECT_EQ(Shown("DefaultButtons"), !earned);
  EXPECT_EQ(Shown("WormholeButtons"), earned);
  EXPECT_EQ(start->skillsPanel->anchoredPosition(),
            earned ? start->skillsPanelWormholePosition : start->skillsPanelDefaultPosition);
  if (earned) {
    EXPECT_EQ(start->wormholeButtonText->text(),
              "Start lvl " + std::to_string(wormhole->GetLevelToStart()) + " <sprite=0>");
  }
  EXPECT_EQ(StartScreen::WormholeButtonText().empty(), !earned);
}

INSTANTIATE_TEST_SUITE_P(Experience, StartScreenLayoutTest, ::testing::Values(0, 5000));

TEST_F(StartScreenTest, PlayFadesTheScreenOutThenStartsOneRun) {
  Build();
  int starts = 0;
  GameManager::Instance()->GameStartedAddListener([&starts] { ++starts; });
  StartScreen* start = Start();
  Tap(start->playButton->gameObject());
  EXPECT_TRUE(start->StartButtonPressed());
  EXPECT_EQ(State(), GameState::PreGame) << "the fade comes first";
  Tap(start->playButton->gameObject());  // a second tap during the fade
  StepSeconds(0.5f);
  EXPECT_EQ(State(), GameState::Game);
  EXPECT_EQ(starts, 1);
  EXPECT_FALSE(start->StartButtonPressed());
}

TEST_F(StartScreenTest, AFailedWormholeVideoLeavesTheButtonsUsable) {
  Build();
  // Earned after start: the upgrade lays the screen out again.
  auto* wormhole = SkillsManager::Instance()->GetSkill<Skill_Wormhole>(SkillType::Wormhole);
  ASSERT_NE(wormhole, nullptr);
  ASSERT_FALSE(Shown("WormholeButtons"));
  wormhole->AddLevel();
  Start()->UpdateLayout();
  ASSERT_TRUE(Shown("WormholeButtons"));
  int notices = 0;
  StartScreen::onWormhole.AddListener([&notices] { ++notices; });
  ASSERT_FALSE(AdsController::Instance()->IsRewardedVideoAvaliable());
  Tap(*FindAny("WormholeButton"));
  StepSeconds(0.5f);
  EXPECT_EQ(State(), GameState::PreGame) << "no video, no run";
  EXPECT_EQ(notices, 1);
  EXPECT_FALSE(Start()->StartButtonPressed());
  StartScreen::onWormhole.RemoveAllListeners();
  // Play still works.
  engine::GameObject* play = nullptr;
  for (engine::ui::Button* b : Start()->gameObject().GetComponentsInChildren<engine::ui::Button>())
    if (b->gameObject().name == "PlayButton" && b->gameObject().activeInHierarchy()) play = &b->gameObject();
  ASSERT_NE(play, nullptr);
  Tap(*play);
  StepSeconds(0.5f);
  EXPECT_EQ(State(), GameState::Game);
}

TEST_F(StartScreenTest, TheSwitchesPicturesFollowTheSwitches) {
  Build();
  StartScreen* start = Start();
  SoundManager* sound = SoundManager::Instance();
  ASSERT_TRUE(sound->SoundEnabled());
  ASSERT_TRUE(sound->VibroEnabled());
  EXPECT_EQ(start->soundButton->sprite(), start->soundOnSprite);
  EXPECT_EQ(start->vibroButton->sprite(), start->vibroOnSprite);
  Tap(start->soundButton->gameObject());
  EXPECT_FALSE(sound->SoundEnabled());
  EXPECT_EQ(start->soundButton->sprite(), start->soundOffSprite);
  Tap(start->vibroButton->gameObject());
  EXPECT_FALSE(sound->VibroEnabled());
  EXPECT_EQ(start->vibroButton->sprite(), start->vibroOffSprite);
  Tap(start->soundButton->gameObject());
  EXPECT_TRUE(sound->SoundEnabled());
  EXPECT_EQ(start->soundButton->sprite(), start->soundOnSprite);
  EXPECT_EQ(State(), GameState::PreGame) << "the switches start nothing";
}

TEST_F(StartScreenTest, TheNextShowingDivesOnWhereTheQuestsPanelOrThePrizeAsked) {
  struct Case {
    const char* name;
    void (StartScreen::*ask)();
    Active to;
  };
  Build();
  for (const Case& c : {Case{"the eggs", &StartScreen::TransferToEggsAfterOpening, Active::EggBoxes},
                        Case{"the wardrobe", &StartScreen::TransferToWardrobeAfterOpening, Active::Wardrobe}}) {
    SCOPED_TRACE(c.name);
    GameManager::Instance()->SetGameState(GameState::PostPostGame);
    Step(2);
    (Start()->*c.ask)();
    GameManager::Instance()->SetGameState(GameState::PreGame);
    Step(2);
    EXPECT_EQ(diving->CurrentActiveScreen(), c.to);
    ASSERT_TRUE(GlideEnded());
    Back();
    ASSERT_TRUE(GlideEnded());
    // Asked once: the showing after that stays on the start screen.
    GameManager::Instance()->SetGameState(GameState::PostPostGame);
    Step(2);
    GameManager::Instance()->SetGameState(GameState::PreGame);
    Step(2);
    EXPECT_EQ(diving->CurrentActiveScreen(), Active::StartScreen);
  }
}

// Pictures for a person to judge: the reference screen, and a tall phone with a notch.
class StartScreenPictureTest : public StartScreenTest, public ::testing::WithParamInterface<bool> {
 protected:
  StartScreenPictureTest() : StartScreenTest(540, 960) {
    // A cut-out at the top and a gesture bar at the bottom, in the picture's pixels.
    if (GetParam()) engine::Screen::SetSafeAreaOverride({0.0f, 0.04f * 960.0f, 540.0f, 0.84f * 960.0f});
  }
  ~StartScreenPictureTest() override { engine::Screen::SetSafeAreaOverride({}); }
};

TEST_P(StartScreenPictureTest, LooksFinished) {
  Build();
  Step(30);
  Shot(GetParam() ? "start_screen_notch.png" : "start_screen.png");
  // Nothing of the start screen under the cut-out or the gesture bar.
  const engine::RectF safe = engine::Screen::safeArea();
  for (const char* name : {"PlayButton", "SkillsPanel", "SoundButton", "ShopButton", "StartBestScore"}) {
    const glm::vec2 p = PointOf(*FindAny(name));
    EXPECT_GT(p.y, safe.y) << name;
    EXPECT_LT(p.y, safe.y + safe.h) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, StartScreenPictureTest, ::testing::Values(false, true));

}  // namespace
}  // namespace quimbly::test
