// Levels from experience, the milestone cursor, the per-type figures the screens read, and the
// upgrades applied one per call.
#include <string>
#include <vector>

#include "SkillsFixture.h"

namespace quimbly::test {
namespace {

using ST = SkillType;

// Tests how experience turns into skill levels and into the figures shown for them. Milestones are
// an ordered list of absolute experience totals, and a cursor marks the first one not yet applied,
// or -1 when none is left. Initialisation applies at once whatever the experience covers, whereas
// later each CheckForUpgradedSkill call applies one milestone at most. Several tests share this
// list, where FastAndFrantic stands twice so that it can reach level 2; the steps between totals
// are 5, 7 and 8.
const std::vector<SkillMilestone> THREE = {{ST::FastAndFrantic, 5}, {ST::Hallelujah, 12}, {ST::FastAndFrantic, 20}};

TEST(SkillsUpgradingConfigTest, RequiredAndVisualExperience) {
  const SkillsUpgradingConfig config{THREE};
  // Index -1 stands for the point before the first milestone and needs no experience, so the first
  // step can be measured from 0.
  EXPECT_EQ(config.GetSkillRequiredExperience(-1), 0);
  EXPECT_EQ(config.GetSkillRequiredExperience(1), 12);
  EXPECT_EQ(config.GetSkillVisualRequiredExperience(0), 5);
  // The visual figure is the distance from the previous milestone, here 12 - 5 = 7, and not the
  // total.
  EXPECT_EQ(config.GetSkillVisualRequiredExperience(1), 7);
  EXPECT_EQ(config.GetSkillVisualRequiredExperience(2), 8);
}

// One row: the experience put in, then the two levels, the cursor and the skill being earned. A
// cursor of -1 goes with ST::None.
struct Derivation {
  int experience;
  int fastAndFrantic, hallelujah, cursor;
  SkillType current;
};

TEST(SkillsDerivationTest, LevelsAreDerivedFromExperienceWithExactTotalsReached) {
  // The rows sit on both sides of the boundaries: 4 falls short of the first milestone, 5 and 12
  // reach theirs exactly, and 500 gives no more than 20 does.
  for (const Derivation& d : std::vector<Derivation>{{0, 0, 0, 0, ST::FastAndFrantic},
                                                     {4, 0, 0, 0, ST::FastAndFrantic},
                                                     {5, 1, 0, 1, ST::Hallelujah},
                                                     {12, 1, 1, 2, ST::FastAndFrantic},
                                                     {13, 1, 1, 2, ST::FastAndFrantic},
                                                     {20, 2, 1, -1, ST::None},
                                                     {500, 2, 1, -1, ST::None}}) {
    // Manager and skills are made anew for each row, because levels gained in one row would carry
    // over into the next.
    SkillsManager manager;
    std::vector<engine::Handle<Skill>> owned;
    Skill_FastAndFrantic ff;
    Skill_Hallelujah hallelujah;
    // Milestones name a skill by its type, so the types must be set before the levels are derived.
    ff.skillType = ST::FastAndFrantic;
    hallelujah.skillType = ST::Hallelujah;
    manager.skills = {engine::Handle<Skill>(&ff), engine::Handle<Skill>(&hallelujah)};
    manager.skillsUpgradingConfig.skillMilestones = THREE;
    manager.InitializeOpenedSkills(d.experience);
    EXPECT_EQ(ff.Level(), d.fastAndFrantic) << d.experience;
    EXPECT_EQ(hallelujah.Level(), d.hallelujah) << d.experience;
    EXPECT_EQ(manager.CurrentSkillMilestoneIndex(), d.cursor) << d.experience;
    EXPECT_EQ(manager.CurrentSkillType(), d.current) << d.experience;
    EXPECT_TRUE(manager.Initialized());
  }
}

TEST_F(SkillsTest, ProgressAndTheCurrentSkillsCard) {
  Start(THREE, 13);
  EXPECT_EQ(skills->CurrentSkillMilestoneIndex(), 2);
  // The last milestone reached is 12 and the next is 20, so experience 13 gives (13 - 12) / (20 -
  // 12) = 0.125.
  EXPECT_FLOAT_EQ(skills->GetCurrentSkillProgress(), 0.125f);
  const auto tuple = skills->GetCurrentSkillDataTuple();
  EXPECT_EQ(tuple.title, "Fast and frantic");
  EXPECT_EQ(tuple.requiredExperienceText, "8");
  EXPECT_FALSE(tuple.locked);
  // Visible progress is the experience gathered since the last milestone, 13 - 12 = 1, and goes
  // only to the skill the cursor points at.
  EXPECT_EQ(skills->GetSkillVisibleProgressByType(ST::FastAndFrantic), 1);
  EXPECT_EQ(skills->GetSkillVisibleProgressByType(ST::Hallelujah), 0) << "not the skill being earned";
  EXPECT_EQ(skills->GetCurrentVisualRequiredExperienceByType(ST::FastAndFrantic), 8);
  EXPECT_EQ(skills->GetCurrentVisualRequiredExperienceByType(ST::Hallelujah), 0) << "no milestone left for it";

  // Stars gathered past a milestone wait for the quests screen: the progress is not clamped.
  player->SetExperience(24);
  // No upgrade call has been made, so the cursor still measures from 12: (24 - 12) / 8 = 1.5. A
  // bar drawn from this value has to allow for more than 1.
  EXPECT_FLOAT_EQ(skills->GetCurrentSkillProgress(), 1.5f);
}

TEST_F(SkillsTest, AnEmptyMilestoneListIsMaxedOutFromTheStart) {
  Start({}, 0);
  EXPECT_EQ(skills->CurrentSkillMilestoneIndex(), -1);
  EXPECT_EQ(skills->CurrentSkillType(), ST::None);
  // With no milestone left the progress reads as full, not as 0.
  EXPECT_FLOAT_EQ(skills->GetCurrentSkillProgress(), 1.0f);
  const auto tuple = skills->GetCurrentSkillDataTuple();
  EXPECT_EQ(tuple.title, "MAXED OUT");
  EXPECT_EQ(tuple.requiredExperienceText, "0");
  for (ST type : {ST::FastAndFrantic, ST::Wormhole}) {
    EXPECT_EQ(skills->GetSkillVisibleProgressByType(type), 0);
    EXPECT_EQ(skills->GetCurrentVisualRequiredExperienceByType(type), 0);
  }
}

TEST_F(SkillsTest, ThreeMilestonesCrossedInOnePaymentUpgradeOnePerCall) {
  Start(THREE, 0);
  std::vector<std::string> log;
  engine::Object listener;
  skills->SkillUpgradedAddListener([&] { log.push_back("upgraded"); }, &listener);
  skills->FinishedGettingExperienceAddListener([&] { log.push_back("finished"); }, &listener);
  // This event is reached through the class, not through the instance as the two above. It carries
  // the skill and its new level as "type:level".
  SkillsManager::skillUpgradedName().AddListener([&](const std::string& name) { log.push_back(name); }, &listener);

  player->AddExperience(20);
  EXPECT_EQ(Get<Skill_FastAndFrantic>(ST::FastAndFrantic)->Level(), 0) << "experience alone changes no level";
  // Three calls use up the milestones at 5, 12 and 20; the fourth finds none and raises the
  // finished event instead.
  for (int call = 0; call < 4; ++call) skills->CheckForUpgradedSkill();
  // The order within an upgrade is checked as well: the plain event comes before the named one.
  EXPECT_EQ(log, (std::vector<std::string>{"upgraded", "FastAndFrantic:1", "upgraded", "Hallelujah:1", "upgraded",
                                           "FastAndFrantic:2", "finished"}));
  EXPECT_EQ(Get<Skill_FastAndFrantic>(ST::FastAndFrantic)->Level(), 2);
  EXPECT_EQ(Get<Skill_Hallelujah>(ST::Hallelujah)->Level(), 1);
  EXPECT_EQ(skills->CurrentSkillMilestoneIndex(), -1);
}

TEST_F(SkillsTest, ALateInitializedListenerIsCalledOnceAtOnce) {
  Start(THREE, 0);
  int late = 0;
  engine::Object listener;
  skills->SkillsInitializedAddListener([&] { ++late; }, &listener);
  // Initialisation already ran inside Start(), so subscribing calls the listener on the spot;
  // otherwise a screen opened late would wait for an event that has passed.
  EXPECT_EQ(late, 1);
  Step(3);
  EXPECT_EQ(late, 1) << "not again later";
}

// The texts expected for one skill at one level; level 0 is a skill still locked.
struct Presentation {
  SkillType type;
  int level;
  std::string title, description;
};

TEST_F(SkillsTest, TitlesAndDescriptionsFollowTheLevel) {
  // Without milestones the skills start at level 0, and the rows below raise them by hand.
  Start({}, 0);
  // The catalogue's own values: chances 8/12/16, 20/30/40, 15/25/35, 10/15/20; levels 4/7/10.
  const std::vector<Presentation> cases = {
      {ST::FastAndFrantic, 0, "Fast and frantic. LVL 0", "8% chance of a burst of speed, untouchable, when you eat a leaf"},
      {ST::FastAndFrantic, 2, "Fast and frantic. LVL 2", "12% chance of a burst of speed, untouchable, when you eat a leaf"},
      {ST::Hallelujah, 3, "Hallelujah. LVL 3", "40% chance to come back to life, once a run"},
      {ST::IDontWatchTV, 1, "I don't watch TV LVL 1",
       "15% chance that the next video is skipped and its reward given at once"},
      {ST::RubyHunter, 0, "Ruby hunter. LVL 0", "10% chance that every leaf of a level is a gem"},
      {ST::GrowEvenMore, 1, "Grow even more. LVL 1", "A video on the tail scale makes your tail even longer"},
      {ST::Wormhole, 0, "Wormhole. LVL 0", "Start a run from level 4"},
      {ST::Wormhole, 3, "Wormhole. LVL 3", "Start a run from level 10"},
  };
  // Levels only go up in this loop, so rows for the same skill must be listed by rising level. At
  // level 0 the description already quotes the level 1 value, such as 8% or level 4.
  for (const Presentation& c : cases) {
    Skill* skill = skills->GetSkillOfType(c.type);
    ASSERT_NE(skill, nullptr);
    while (skill->Level() < c.level) skill->AddLevel();
    EXPECT_EQ(skill->GetSkillTitle(true), c.title);
    EXPECT_EQ(skill->GetSkillTitle(false), skill->BaseConfig()->skillTitle);
    EXPECT_EQ(skill->GetSkillDescription(), c.description);
  }
  // A plain Skill has no texts of its own and falls back to the placeholder.
  Skill base;
  EXPECT_EQ(base.GetSkillTitle(true), "NO STRING");
  EXPECT_EQ(base.GetSkillDescription(), "NO STRING");
  EXPECT_EQ(skill_text::Number(12.5f), "12.5");
  EXPECT_EQ(skill_text::Number(10.0f), "10");
}

TEST_F(SkillsTest, BackgroundsByLevelAndTheNextOne) {
  Start({}, 0);
  Skill* skill = skills->GetSkillOfType(ST::Hallelujah);
  // BaseConfig() gives read-only access; the cast lets the test put in background names it can
  // recognise.
  auto* config = const_cast<SkillConfig*>(skill->BaseConfig());
  config->backgrounds = {"b0", "b1", "b2", "b3"};
  EXPECT_EQ(skill->GetSkillBackground(), "b0");
  // The level is the index into the list, so level 0 shows b0 and announces b1.
  EXPECT_EQ(skill->GetNextLevelBackground(), "b1");
  for (int i = 0; i < 3; ++i) skill->AddLevel();
  EXPECT_EQ(skill->GetSkillBackground(), "b3");
  // At level 3 the next index would be 4, past the end of the four entries, so the last one is
  // repeated.
  EXPECT_EQ(skill->GetNextLevelBackground(), "b3") << "the last one when there is no next";
  skill->lockedProgressBar = "locked";
  skill->unlockedProgressBar = "unlocked";
  EXPECT_EQ(skill->GetProgressBarFilling(), "unlocked");
}

}  // namespace
}  // namespace quimbly::test
