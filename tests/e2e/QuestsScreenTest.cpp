// The quests panel in the real main scene after lost runs: the rows count the run's progress,
// reached quests fly their stars and make room for new ones, both files are saved, the skill bar
// plays every level-up, and only then the ways on appear. Also the pause panel's quests during a
// level end.
#include <algorithm>
#include <filesystem>
#include <string>

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "MainSceneRun.h"
#include "cosmetics/screens/CameraDivingTransitionController.h"
#include "platform/core/DataFolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "progress/PlayerStuff.h"
#include "quests/QuestIcon.h"
#include "quests/QuestManager.h"
#include "rewards/GetPrizeScreen.h"
#include "screens/GameOverScreen.h"
#include "screens/GameScreen.h"
#include "screens/PauseScreen.h"
#include "screens/QuestItem.h"
#include "screens/QuestsScreen.h"
#include "screens/SkillsScreen.h"
#include "skills/Skill.h"
#include "skills/SkillsManager.h"

namespace quimbly::test {
namespace {

class QuestsScreenTest : public MainSceneRun {
 protected:
  QuestsScreen* screen() const { return scene.FindObjectOfType<QuestsScreen>(true); }
  QuestManager* quests() const { return QuestManager::Instance(); }
  static bool Shown(const engine::Handle<engine::ui::Button>& b) { return b && b->gameObject().activeInHierarchy(); }
  static bool Usable(const engine::Handle<engine::ui::Button>& b) { return Shown(b) && b->IsInteractable(); }
  int Played(const char* key) const {
    const auto& keys = AudioManager::Instance()->PlayedKeys();
    return static_cast<int>(std::count(keys.begin(), keys.end(), key));
  }
  void Eat(int leaves) {
    for (int i = 0; i < leaves; ++i) worm()->Eat(scene.CreateGameObject("Leaf"), 1);
  }
  // Dies, and goes on through the game-over panel's "next" once it takes clicks.
  void DieAndGoOn() {
    StepSeconds(0.2f);
    worm()->Die(false);
    GameOverScreen* over = GameOverScreen::Instance();
    ASSERT_TRUE(StepUntil([&] { return Usable(over->nextButton); }, 400)) << "the game-over panel's next";
    over->nextButton->Press();
    ASSERT_TRUE(StepUntil([&] { return state() == GameState::PostPostGame; }, 200));
  }
  bool CountingEnds() { return StepUntil([&] { return screen()->Finished(); }, 1500); }
  std::vector<int> RowIds() const {
    std::vector<int> ids;
    for (const auto& row : screen()->QuestItems())
      if (row) ids.push_back(row->quest.id);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
};

TEST_F(QuestsScreenTest, TwoQuestsReachedInOneRunFlyTheirStarsArePaidOnceAndMakeRoomForNewOnes) {
  StartRun();
  ASSERT_EQ(RowIds(), (std::vector<int>{1, 2, 3})) << "a row for each quest handed out at start";
  Eat(25);      // "Eat 25 leaves"
  DieAndGoOn();  // "Die once"
  QuestsScreen* panel = screen();
  ASSERT_TRUE(panel->gameObject().activeInHierarchy());
  EXPECT_TRUE(panel->GameOver());
  for (auto* b : {&panel->exitButton, &panel->finishButton, &panel->backButton, &panel->nextButton, &panel->eggButton})
    EXPECT_FALSE(Shown(*b)) << (*b)->gameObject().name << " while counting";
  EXPECT_FALSE(Usable(panel->skillsButton));

  ASSERT_TRUE(CountingEnds());
  EXPECT_EQ(Played(AudioClipsKeys::StarFly), 2);
  EXPECT_EQ(PlayerStuff::Instance()->Experience(), 5 + 3);
  std::vector<int> done = quests()->CompletedQuestsIds();
  std::sort(done.begin(), done.end());
  EXPECT_EQ(done, (std::vector<int>{2, 3}));
  EXPECT_EQ(RowIds().size(), 3u) << "two new rows took the freed places";
  EXPECT_EQ(RowIds()[0], 1);
  EXPECT_EQ(panel->RowInSocket(0)->quest.type, QuestType::PassLevel) << "the level quest stays on top";
  for (const char* file : {QuestManager::FILE_NAME, "player.dat"})
    EXPECT_TRUE(std::filesystem::exists(engine::DataFolder::Path() / file)) << file;

  EXPECT_TRUE(Usable(panel->exitButton));
  EXPECT_TRUE(Usable(panel->finishButton)) << "play again; the wallet is too thin for an egg";
  EXPECT_FALSE(Shown(panel->nextButton)) << "no bonus prize before level 3";
  EXPECT_TRUE(Usable(panel->skillsButton));
}

TEST_F(QuestsScreenTest, ARowWithoutProgressStillWaitsBeforeItCounts) {
  StartRun();
  DieAndGoOn();
  QuestsScreen* panel = screen();
  // "Die once" fills; the other two rows did not move and count after the short wait.
  Step();
  EXPECT_EQ(panel->DoneItemsCounter(), 0);
  StepSeconds(QuestsScreen::DONE_ITEM_DELAY + 0.05f);
  EXPECT_EQ(panel->DoneItemsCounter(), 2);
  ASSERT_TRUE(CountingEnds());
}

// The experience of the run's quests reaching milestones: every level-up plays on the bar, one
// after the other, and the skills panel opens once the ways on are shown.
struct UpgradeCase {
  int atStart;      // the experience the skills' levels are derived from
  int beforeDeath;  // the experience when the run is lost; "Die once" adds 3
  int upgrades;
};

class QuestsScreenUpgradeTest : public QuestsScreenTest, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(QuestsScreenUpgradeTest, SkillLevelsReachedDuringTheCountingPlayOneAfterTheOther) {
  const UpgradeCase c = GetParam();
  PlayerStuff::Instance()->SetExperience(c.atStart);  // before the skills derive their levels
  SkillsManager* skills = SkillsManager::Instance();
  int upgraded = 0;
  skills->SkillUpgradedAddListener([&] { ++upgraded; });
  int skillsOpened = 0;
  screen()->openSkillsScreen = [&] { ++skillsOpened; };
  StartRun();
  PlayerStuff::Instance()->SetExperience(c.beforeDeath);
  DieAndGoOn();
  ASSERT_TRUE(CountingEnds());
  EXPECT_EQ(upgraded, c.upgrades);
  EXPECT_EQ(Played(AudioClipsKeys::SkillFilled), c.upgrades) << "one level-up animation each";
  EXPECT_EQ(skillsOpened, c.upgrades > 0 ? 1 : 0);
  EXPECT_EQ(skills->GetSkillOfType(SkillType::FastAndFrantic)->Level(), c.upgrades > 0 ? 1 : 0);
  EXPECT_EQ(skills->GetSkillOfType(SkillType::RubyHunter)->Level(), c.upgrades > 1 ? 1 : 0);
  EXPECT_TRUE(Usable(screen()->exitButton));
  EXPECT_FALSE(screen()->WasSkillUpgrade());
}

INSTANTIATE_TEST_SUITE_P(Experience, QuestsScreenUpgradeTest,
                         ::testing::Values(UpgradeCase{0, 0, 0}, UpgradeCase{7, 7, 1}, UpgradeCase{0, 22, 2}));

TEST_F(QuestsScreenTest, PlayAgainStartsANewRunAndHomeGoesToTheStartScreen) {
  for (const bool again : {false, true}) {
    SCOPED_TRACE(again);
    StartRun();
    const engine::Handle<WormController> first = worm();
    DieAndGoOn();
    ASSERT_TRUE(CountingEnds());
    QuestsScreen* panel = screen();
    const int clicks = Played(AudioClipsKeys::ButtonClick);
    (again ? panel->finishButton : panel->exitButton)->Press();
    EXPECT_EQ(Played(AudioClipsKeys::ButtonClick), clicks + 1);
    EXPECT_FALSE(Usable(panel->exitButton)) << "one way on at a time";
    if (again) {
      ASSERT_TRUE(StepUntil([&] { return state() == GameState::Game; }, 200));
      EXPECT_FALSE(first) << "a new worm";
    } else {
      ASSERT_TRUE(StepUntil([&] { return state() == GameState::PreGame; }, 200));
    }
    EXPECT_FALSE(panel->gameObject().activeInHierarchy());
  }
}

TEST_F(QuestsScreenTest, FromLevelThreeNextLeadsToTheOneTimeLeavesPrize) {
  StartRun();
  GameManager::Instance()->SetCurrentLevel(3);
  DieAndGoOn();
  ASSERT_TRUE(CountingEnds());
  QuestsScreen* panel = screen();
  ASSERT_TRUE(Usable(panel->nextButton)) << "the prize is not taken yet";
  EXPECT_FALSE(Shown(panel->finishButton));
  EXPECT_FALSE(Shown(panel->eggButton));
  panel->nextButton->Press();
  EXPECT_FALSE(panel->gameObject().activeInHierarchy());
  GetPrizeScreen* prize = scene.FindObjectOfType<GetPrizeScreen>(true);
  ASSERT_TRUE(prize && prize->Shown());
  engine::ui::Button* get = prize->getButton ? prize->getButton->GetComponent<engine::ui::Button>() : nullptr;
  ASSERT_TRUE(get);
  ASSERT_TRUE(StepUntil([&] { return get->IsInteractable(); }, 200));
  const int leaves = PlayerStuff::Instance()->Leaves();
  get->Press();
  ASSERT_TRUE(StepUntil([&] { return state() == GameState::PreGame; }, 600)) << "the prize leads home";
  EXPECT_GT(PlayerStuff::Instance()->Leaves(), leaves);
  EXPECT_TRUE(PlayerStuff::Instance()->GotBonusLeaves());
  // The leaves are for eggs: the start screen dives on to them; the back key returns.
  CameraDivingTransitionController* diving = CameraDivingTransitionController::Instance();
  ASSERT_NE(diving, nullptr);
  EXPECT_EQ(diving->CurrentActiveScreen(), CameraDivingTransitionController::ActiveScreen::EggBoxes);
  ASSERT_TRUE(StepUntil([&] { return !diving->Gliding(); }, 200));
  input->InjectBack();
  Step();
  ASSERT_TRUE(StepUntil([&] { return !diving->Gliding() && !diving->ScreensScrollBlocked(); }, 200));
  EXPECT_EQ(diving->CurrentActiveScreen(), CameraDivingTransitionController::ActiveScreen::StartScreen);

  // Taken once: the next lost run from level 3 offers play again instead.
  StartRun();
  GameManager::Instance()->SetCurrentLevel(3);
  DieAndGoOn();
  ASSERT_TRUE(CountingEnds());
  EXPECT_FALSE(Shown(screen()->nextButton));
}

TEST_F(QuestsScreenTest, TheBackKeyClosesOnlyABrowsingPanel) {
  StartRun();
  DieAndGoOn();
  QuestsScreen* panel = screen();
  for (int i = 0; i < 3; ++i) {
    input->InjectBack();
    Step();
  }
  EXPECT_TRUE(panel->gameObject().activeInHierarchy()) << "after a run the back key does nothing";
  ASSERT_TRUE(CountingEnds());
  input->InjectBack();
  Step();
  EXPECT_TRUE(panel->gameObject().activeInHierarchy()) << "nor once the ways on are shown";

  panel->Close();
  panel->Open(false);
  EXPECT_TRUE(Usable(panel->backButton));
  EXPECT_FALSE(Shown(panel->exitButton));
  Step();
  input->InjectBack();
  Step();
  EXPECT_FALSE(panel->gameObject().activeInHierarchy());
}

// The start screen's swipe is held by whoever took it; the panel gives back only its own hold.
TEST_F(QuestsScreenTest, ThePanelReleasesOnlyTheSwipeItTook) {
  CameraDivingTransitionController* diving = CameraDivingTransitionController::Instance();
  QuestsScreen* panel = screen();
  SkillsScreen* skills = scene.FindObjectOfType<SkillsScreen>(true);
  for (int i = 0; i < 5; ++i) Step();
  ASSERT_EQ(state(), GameState::PreGame);
  ASSERT_FALSE(diving->ScreensScrollBlocked());

  panel->Open(false);
  panel->OnSkillsClick();
  ASSERT_TRUE(StepUntil([&] { return skills->SkillsUpdated(); }, 300));
  skills->Close();
  EXPECT_TRUE(diving->ScreensScrollBlocked()) << "the skills panel over it closed: the quests panel still holds it";
  panel->Close();
  EXPECT_FALSE(diving->ScreensScrollBlocked());

  panel->Open(false);
  diving->DiveIntoWardrobe(false);
  ASSERT_TRUE(diving->Gliding());
  panel->Close();
  EXPECT_TRUE(diving->ScreensScrollBlocked()) << "the glide keeps its hold until it arrives";
  ASSERT_TRUE(StepUntil([&] { return !diving->Gliding(); }, 300));
  EXPECT_FALSE(diving->ScreensScrollBlocked());
  diving->ReturnToStartScreen();
  ASSERT_TRUE(StepUntil([&] { return !diving->Gliding(); }, 300));

  StartRun();
  ASSERT_TRUE(diving->ScreensScrollBlocked()) << "a run holds it";
  panel->gameObject().SetActive(true);
  panel->gameObject().SetActive(false);
  EXPECT_TRUE(diving->ScreensScrollBlocked()) << "the panel shown and hidden in a run took nothing";
}

// A pause while the level ends: the panel shows the quests' progress and goes back to the level
// end; finishing from there after a reached quest ends the run on the quests panel.
TEST_F(QuestsScreenTest, PausingDuringTheLevelEndShowsTheQuestsAndReturnsToIt) {
  StartRun();
  Eat(10);
  manager->SetGameState(GameState::SafeSpot);
  Step();
  GameScreen::Instance()->OnClickPause();
  ASSERT_TRUE(StepUntil([&] { return state() == GameState::Paused; }, 50));
  PauseScreen* pause = scene.FindObjectOfType<PauseScreen>(true);
  StepSeconds(0.5f);
  int icons = 0;
  for (const auto& slot : pause->questIconSlots)
    if (QuestIcon* icon = slot->gameObject().GetComponentInChildren<QuestIcon>()) {
      ++icons;
      if (icon->ID == 2) {
        EXPECT_NEAR(icon->questProgress->fillAmount(), 10.0f / 25.0f, 1e-4f);
      }
    }
  EXPECT_EQ(icons, 3);
  pause->backButton->Press();
  ASSERT_TRUE(StepUntil([&] { return state() != GameState::Paused; }, 200));
  EXPECT_EQ(state(), GameState::SafeSpot);

  Eat(15);  // "Eat 25 leaves" reached
  GameScreen::Instance()->OnClickPause();
  ASSERT_TRUE(StepUntil([&] { return state() == GameState::Paused && Usable(pause->finishButton); }, 100));
  pause->finishButton->Press();
  ASSERT_TRUE(StepUntil([&] { return state() == GameState::PostPostGame; }, 200));
  EXPECT_TRUE(screen()->gameObject().activeInHierarchy());
  ASSERT_TRUE(CountingEnds());
  EXPECT_EQ(PlayerStuff::Instance()->Experience(), 5);
}

}  // namespace
}  // namespace quimbly::test
