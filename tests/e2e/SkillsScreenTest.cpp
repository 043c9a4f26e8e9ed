// The skills panel and the icons of fired skills in the real main scene: the panel animates only
// what changed since it was last shown and keeps the skill being earned on top; the icons take
// the row's slots in the order their skills fire and give them back when their effect is over.
#include "MainSceneRun.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "progress/PlayerStuff.h"
#include "screens/SkillItem.h"
#include "screens/SkillsScreen.h"
#include "screens/TriggeredSkillsIcons.h"
#include "skills/ChanceSkill.h"
#include "skills/Skill.h"
#include "skills/SkillsManager.h"

namespace quimbly::test {
namespace {

class SkillsScreenTest : public MainSceneRun {
 protected:
  // The skills' levels are derived from `experience` at the first frame.
  void Launch(int experience) {
    PlayerStuff::Instance()->SetExperience(experience);
    for (int i = 0; i < 5; ++i) Step();
    panel = scene.FindObjectOfType<SkillsScreen>(true);
    skills = SkillsManager::Instance();
    ASSERT_NE(panel, nullptr);
  }
  SkillItem* Card(SkillType type) const {
    for (const auto& item : panel->skillItems)
      if (item->skillType == type) return item.Get();
    return nullptr;
  }
  bool BarShown(SkillType type) const { return Card(type)->skillProgressBar->gameObject().activeSelf(); }
  // Experience gained away from the panel, applied as the quests panel does.
  void Gain(int experience) {
    PlayerStuff::Instance()->SetExperience(experience);
    skills->CheckForUpgradedSkill();
  }
  void Back() {
    input->InjectBack();
    Step();
  }
  bool Shown() const { return panel->gameObject().activeInHierarchy(); }

  SkillsScreen* panel = nullptr;
  SkillsManager* skills = nullptr;
};

TEST_F(SkillsScreenTest, WithNothingChangedItIsDoneAtOnceAndTheBackKeyClosesIt) {
  Launch(30);  // Fast and frantic and Ruby hunter earned; Hallelujah is being earned
  EXPECT_EQ(panel->CurrentSkillItemOnFirstPosition()->skillType, SkillType::Hallelujah);
  EXPECT_TRUE(BarShown(SkillType::Hallelujah));
  EXPECT_FALSE(BarShown(SkillType::FastAndFrantic));
  EXPECT_EQ(Card(SkillType::FastAndFrantic)->skillTitle->text(), "Fast and frantic. LVL 1");
  EXPECT_EQ(Card(SkillType::Hallelujah)->requiredStars->text(), "20<sprite=0>");
  EXPECT_TRUE(Card(SkillType::Hallelujah)->lockImage->gameObject().activeSelf());
  panel->Open();
  EXPECT_TRUE(panel->SkillsUpdated());
  EXPECT_EQ(panel->QueuedItems(), 0u);
  Step();
  Back();
  EXPECT_FALSE(Shown());
}

TEST_F(SkillsScreenTest, ASecondLevelFillsTheCardHidesItsBarAndTheSkillBeingEarnedComesOnTop) {
  Launch(135);  // every skill at level 1; Fast and frantic's second level is being earned
  ASSERT_EQ(panel->CurrentSkillItemOnFirstPosition()->skillType, SkillType::FastAndFrantic);
  Gain(175);
  ASSERT_EQ(skills->GetSkillOfType(SkillType::FastAndFrantic)->Level(), 2);
  panel->Open();
  EXPECT_FALSE(panel->SkillsUpdated());
  EXPECT_FALSE(panel->closeButton->IsInteractable());
  Step();
  Back();
  EXPECT_TRUE(Shown()) << "the back key waits for the cards";
  StepSeconds(SkillItem::FILLING_TIME + 0.1f);
  EXPECT_TRUE(panel->SkillsUpdated());
  SkillItem* fast = Card(SkillType::FastAndFrantic);
  EXPECT_EQ(fast->skillTitle->text(), "Fast and frantic. LVL 2");
  EXPECT_FALSE(BarShown(SkillType::FastAndFrantic));
  EXPECT_EQ(fast->CurrentExperience(), 0);
  EXPECT_EQ(panel->CurrentSkillItemOnFirstPosition()->skillType, SkillType::RubyHunter);
  EXPECT_TRUE(BarShown(SkillType::RubyHunter));
  Back();
  EXPECT_FALSE(Shown());

  panel->Open();
  EXPECT_TRUE(panel->SkillsUpdated()) << "what was shown is not animated again";
}

TEST_F(SkillsScreenTest, TheLastLevelLeavesTheBarFullAndAsksForNoMoreStars) {
  Launch(450);  // Fast and frantic's third level is being earned
  Gain(520);
  ASSERT_EQ(skills->GetSkillOfType(SkillType::FastAndFrantic)->Level(), Skill::MAX_LEVEL);
  panel->Open();
  StepSeconds(SkillItem::FILLING_TIME + 0.1f);
  ASSERT_TRUE(panel->SkillsUpdated());
  SkillItem* fast = Card(SkillType::FastAndFrantic);
  EXPECT_FLOAT_EQ(fast->skillProgressBar->value(), 1.0f);
  EXPECT_FALSE(BarShown(SkillType::FastAndFrantic));
  EXPECT_FALSE(fast->requiredStars->gameObject().activeSelf()) << "no milestone left for it";
  EXPECT_FALSE(fast->lockImage->gameObject().activeSelf());
}

// ---- The icons of fired skills ----

class TriggeredIconsTest : public SkillsScreenTest {
 protected:
  void SetUp() override {
    Launch(5000);  // every skill at its last level
    icons = scene.FindObjectOfType<TriggeredSkillsIcons>(true);
    ASSERT_NE(icons, nullptr);
    StartRun();
  }
  TriggeredSkillsIcons* icons = nullptr;
};

TEST_F(TriggeredIconsTest, FiredSkillsTakeTheSlotsInOrderAndGiveThemBack) {
  // Fast and frantic through its own roll on a leaf.
  skills->GetSkill<ChanceSkill>(SkillType::FastAndFrantic)->chance.currentRealSkillChance = 100.0f;
  worm()->Eat(scene.CreateGameObject("Leaf"), 1);
  Step();
  EXPECT_EQ(icons->SocketOf(icons->fastAndFranticIcon), 0);
  EXPECT_GT(icons->fastAndFranticDuration->fillAmount(), 0.95f) << "full, less the frame since";
  StepSeconds(1.0f);
  const float left = icons->fastAndFranticDuration->fillAmount();
  EXPECT_LT(left, 0.8f) << "the ring empties with the burst";
  EXPECT_GT(left, 0.2f);

  icons->OnHallelujahActivated();
  EXPECT_EQ(icons->SocketOf(icons->hallelujahIcon), 1) << "the next free slot";
  // A second burst while the icon shows keeps its slot and fills the ring again.
  icons->OnFastAndFranticActivated();
  EXPECT_EQ(icons->SocketOf(icons->fastAndFranticIcon), 0);
  EXPECT_FLOAT_EQ(icons->fastAndFranticDuration->fillAmount(), 1.0f);

  worm()->DiscardFastAndFrantic();  // the burst is over
  StepSeconds(TriggeredSkillsIcons::ANIMATION_STEP_DURATION + 0.1f);
  EXPECT_EQ(icons->SocketOf(icons->fastAndFranticIcon), -1);
  // Ruby hunter's icon waits for the level it made, then takes the freed first slot.
  icons->OnRubyHunterActivated();
  EXPECT_EQ(icons->SocketOf(icons->rubyHunterIcon), -1);
  manager->TriggerLevelStartedEvent();
  EXPECT_EQ(icons->SocketOf(icons->rubyHunterIcon), 0);
  manager->RubyLevelPassed();
  StepSeconds(TriggeredSkillsIcons::ANIMATION_STEP_DURATION + 0.1f);
  EXPECT_EQ(icons->SocketOf(icons->rubyHunterIcon), -1);

  // Hallelujah blinks six times (in, six fades, out), then goes.
  StepSeconds(TriggeredSkillsIcons::ANIMATION_STEP_DURATION * 8.0f);
  EXPECT_EQ(icons->SocketOf(icons->hallelujahIcon), -1);
}

TEST_F(TriggeredIconsTest, ARestartTakesEveryIconAway) {
  icons->OnFastAndFranticActivated();
  icons->OnHallelujahActivated();
  icons->OnRubyHunterActivated();
  manager->ResetGame(false);
  manager->RestartGame();
  Step();
  for (const auto* icon : {&icons->fastAndFranticIcon, &icons->hallelujahIcon, &icons->rubyHunterIcon})
    EXPECT_EQ(icons->SocketOf(*icon), -1);
  EXPECT_FLOAT_EQ(icons->fastAndFranticDuration->fillAmount(), 0.0f);
}

}  // namespace
}  // namespace quimbly::test
