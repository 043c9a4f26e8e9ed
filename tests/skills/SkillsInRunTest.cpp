// The six skills acting in a run: the chance mechanism, the triggers and the effects.
#include <algorithm>
#include <vector>

#include "SkillsFixture.h"
#include "platform/core/Random.h"

namespace quimbly::test {
namespace {

using ST = SkillType;

// Tests the rising chance behind the skills first, then the skills inside a scene. A scene test
// overwrites what it needs in the catalogue, calls Start() to build the skills and derive their
// levels, triggers a skill and reads the effect from the worm, the spawner, the ads or the
// manager. Catalogue changes have to come before Start(), which builds the skills from it. Chances
// of 100 take the luck out, since draws run from 0 to 100 and an equal draw succeeds.
class SkillsRunTest : public SkillsTest {
 protected:
  // A restart from the game-over panel, through the new worm's crawl-in.
  void NewRun() {
    manager->ResetGame(false);
    manager->RestartGame();
    StepSeconds(1.4f);
  }
};

TEST(SkillChanceTest, FailuresRaiseTheRunningChanceASuccessResetsIt) {
  SkillChance chance;
  // Level 1 picks the first entry of the list, so the base chance is 10.
  chance.Set({10.0f, 20.0f, 30.0f}, 1, true);
  EXPECT_FLOAT_EQ(chance.currentRealSkillChance, 10.0f);
  // Each failure adds half of the base chance: 10 becomes 15, 20 and then 25 after three draws of
  // 99.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(chance.Roll(99.0f));
  EXPECT_FLOAT_EQ(chance.currentRealSkillChance, 25.0f);
  EXPECT_TRUE(chance.Roll(25.0f)) << "a draw equal to the chance succeeds";
  EXPECT_FLOAT_EQ(chance.currentRealSkillChance, 10.0f);
  // Without an upper bound a long run of bad luck ends at 100.
  for (int i = 0; i < 18; ++i) chance.Roll(100.0f);
  // Eighteen failures added 18 * 5 to the base of 10, so the chance is exactly 100 here. One roll
  // earlier it was 95 and the same draw still failed.
  EXPECT_TRUE(chance.Roll(100.0f));
}

TEST(SkillChanceTest, SeededRollsFollowTheGamesRandomDraws) {
  // The same seed gives the same draws: replay them against the rule by hand.
  engine::Random::InitState(7);
  std::vector<float> draws;
  for (int i = 0; i < 40; ++i) draws.push_back(engine::Random::Range(0.0f, 100.0f));
  // Seeding again rewinds the generator, so Roll() meets the recorded sequence. This holds only
  // while Roll() takes exactly one draw per call from the same 0 to 100 range.
  engine::Random::InitState(7);
  SkillChance chance;
  chance.Set({20.0f, 30.0f, 40.0f}, 1, true);
  float running = 20.0f;
  int successes = 0;
  for (float draw : draws) {
    const bool expected = draw <= running;
    running = expected ? 20.0f : running + 10.0f;
    EXPECT_EQ(chance.Roll(), expected) << draw;
    EXPECT_FLOAT_EQ(chance.currentRealSkillChance, running);
    successes += expected;
  }
  // Both outcomes must occur among the 40 draws, otherwise the loop would have checked only one
  // branch of the rule.
  EXPECT_GT(successes, 0);
  EXPECT_LT(successes, 40);
}

TEST(SkillChanceTest, ALevelUpAddsTheNewBaseOrReplacesIt) {
  SkillChance keeps;
  keeps.Set({10.0f, 20.0f, 30.0f}, 1, true);
  keeps.currentRealSkillChance = 17.5f;
  keeps.Set({10.0f, 20.0f, 30.0f}, 2, true);
  // With the flag true the chance built up so far survives the level-up: 17.5 plus the level 2
  // base of 20.
  EXPECT_FLOAT_EQ(keeps.currentRealSkillChance, 37.5f);
  SkillChance replaces;
  replaces.Set({10.0f, 20.0f, 30.0f}, 1, false);
  replaces.currentRealSkillChance = 17.5f;
  replaces.Set({10.0f, 20.0f, 30.0f}, 2, false);
  // With the flag false the 17.5 is dropped and the level 2 base stands alone.
  EXPECT_FLOAT_EQ(replaces.currentRealSkillChance, 20.0f);
}

TEST_F(SkillsTest, UpgradesSetTheChancesAsEachSkillDoes) {
  // Experience 2 covers the first two milestones, so both skills start at level 1 and the other
  // two milestones are left for the calls below.
  Start({{ST::FastAndFrantic, 1}, {ST::RubyHunter, 2}, {ST::FastAndFrantic, 3}, {ST::RubyHunter, 4}}, 2);
  auto* ff = Get<Skill_FastAndFrantic>(ST::FastAndFrantic);
  auto* ruby = Get<Skill_RubyHunter>(ST::RubyHunter);
  ff->chance.currentRealSkillChance = 17.5f;
  ruby->chance.currentRealSkillChance = 17.5f;
  player->SetExperience(4);
  // One call applies one milestone: the first raises FastAndFrantic to level 2, the second
  // RubyHunter.
  skills->CheckForUpgradedSkill();
  skills->CheckForUpgradedSkill();
  EXPECT_FLOAT_EQ(ff->chance.currentRealSkillChance, 17.5f + 12.0f);
  EXPECT_FLOAT_EQ(ruby->chance.currentRealSkillChance, 15.0f);
}

TEST_F(SkillsTest, FastAndFranticBurstsOnALeafButNotWhileImmortal) {
  catalogue.fastAndFrantic.skillDefaultChances = {100.0f, 100.0f, 100.0f};
  Start({{ST::FastAndFrantic, 1}}, 1);
  StartRun();
  auto* ff = Get<Skill_FastAndFrantic>(ST::FastAndFrantic);
  int fired = 0;
  ff->OnActivationAddListener([&] { ++fired; }, ff);

  worm()->MakeWormImmortal(3.0f);  // as after a revive
  worm()->Eat(nullptr, 1);
  EXPECT_EQ(fired, 0);
  // The base is 100 and a failure adds half of it, which gives 150; nothing caps the value at 100.
  EXPECT_FLOAT_EQ(ff->chance.currentRealSkillChance, 150.0f) << "the swallowed success counts as a failure";
  EXPECT_FLOAT_EQ(worm()->FastAndFranticCurrentDuration(), 0.0f);

  // The second leaf must find the worm mortal; the chance, now 150, lies above any draw, so the
  // burst is certain.
  worm()->DiscardImmortality();
  worm()->Eat(nullptr, 1);
  EXPECT_EQ(fired, 1);
  EXPECT_FLOAT_EQ(worm()->FastAndFranticCurrentDuration(), catalogue.fastAndFrantic.duration);
  EXPECT_TRUE(worm()->IsImmortal());
  EXPECT_EQ(ff->TimesFired(), 1);
  const auto& played = audio->PlayedKeys();
  EXPECT_NE(std::find(played.begin(), played.end(), "immortality"), played.end());
}

TEST_F(SkillsRunTest, HallelujahRevivesOncePerRunAndAgainAfterARestart) {
  catalogue.hallelujah.skillDefaultChances = {100.0f, 100.0f, 100.0f};
  Start({{ST::Hallelujah, 1}}, 1);
  StartRun();
  worm()->Die(false);
  EXPECT_FALSE(worm()->IsDead()) << "revived on the spot";
  EXPECT_EQ(manager->CurrentGameState(), GameState::Game);
  // Ends the immortality that comes with a revival, so that only the once-per-run rule decides the
  // next death.
  worm()->DiscardImmortality();
  worm()->Die(false);
  EXPECT_TRUE(worm()->IsDead()) << "once per run";

  NewRun();
  worm()->Die(false);
  EXPECT_FALSE(worm()->IsDead()) << "the new run's worm is revived too";
  // The count runs on across restarts: one revival in each of the two runs, while the refused one
  // adds nothing.
  EXPECT_EQ(Get<Skill_Hallelujah>(ST::Hallelujah)->TimesFired(), 2);
}

TEST_F(SkillsRunTest, ASkillEarnedWhileTheGameRunsActsLikeOneEarnedAtStartUp) {
  catalogue.hallelujah.skillDefaultChances = {100.0f, 100.0f, 100.0f};
  // The chance is 100, but at experience 0 the skill stays at level 0, so the first death is
  // final.
  Start({{ST::Hallelujah, 10}}, 0);
  StartRun();
  worm()->Die(false);
  EXPECT_TRUE(worm()->IsDead()) << "still locked";

  player->AddExperience(10);
  // Added experience unlocks nothing by itself; this call applies the milestone at 10.
  skills->CheckForUpgradedSkill();
  NewRun();
  worm()->Die(false);
  EXPECT_FALSE(worm()->IsDead());
  worm()->DiscardImmortality();
  worm()->Die(false);
  EXPECT_TRUE(worm()->IsDead()) << "once per run";
  NewRun();
  worm()->Die(false);
  EXPECT_FALSE(worm()->IsDead()) << "reset by the restart";
}

TEST_F(SkillsTest, RubyHunterMakesTheLevelBeingBuiltAGemLevel) {
  catalogue.rubyHunter.skillDefaultChances = {100.0f, 100.0f, 100.0f};
  Start({{ST::RubyHunter, 1}}, 1);
  auto* ruby = Get<Skill_RubyHunter>(ST::RubyHunter);
  int fired = 0;
  ruby->OnActivationAddListener([&] { ++fired; }, ruby);
  EXPECT_FALSE(spawner->AllLeavesAreGems());
  // Called directly, so the test needs neither a run nor a level to be built.
  ruby->TryToActivate();
  EXPECT_TRUE(spawner->AllLeavesAreGems());
  EXPECT_EQ(fired, 1);
}

TEST_F(SkillsTest, IDontWatchTVMakesTheNextRequestFreeOnly) {
  catalogue.iDontWatchTV.skillDefaultChances = {100.0f, 100.0f, 100.0f};
  Start({{ST::IDontWatchTV, 1}}, 1);
  auto* tv = Get<Skill_IDontWatchTV>(ST::IDontWatchTV);
  int activations = 0;
  tv->OnActivationAddListener([&] { ++activations; }, tv);
  tv->TryToActivate();  // a video starts playing
  EXPECT_TRUE(ads->DontWatchTVPending());
  int rewards = 0;
  ads->ShowRewardedVideo("Revive", [&] { ++rewards; }, nullptr);
  // The reward arrives before ShowRewardedVideo returns, as no frame has been stepped since the
  // request.
  EXPECT_EQ(rewards, 1) << "granted without a video";
  EXPECT_FALSE(ads->DontWatchTVPending()) << "one request only";
  Step(5);
  EXPECT_EQ(Count("I don't watch tv!"), 1);
  EXPECT_EQ(activations, 0) << "this skill raises no activation";
  // TimesFired still counts the use, so it can't be taken as the number of activation events.
  EXPECT_EQ(tv->TimesFired(), 1);
}

TEST_F(SkillsTest, GrowEvenMoreHandsItsCoefficientToTheTailScale) {
  Start({{ST::GrowEvenMore, 1}, {ST::GrowEvenMore, 2}}, 0);
  auto* grow = Get<Skill_GrowEvenMore>(ST::GrowEvenMore);
  EXPECT_FLOAT_EQ(skills->BonusTailCoefficient(), 0.0f) << "locked: no bonus";
  std::vector<float> told;
  grow->BonusTailCoefficientChangedAddListener([&](float c) { told.push_back(c); }, grow);
  player->SetExperience(2);
  // Experience 2 covers both milestones, yet the listener hears 1.75 and 2.0 separately because
  // each call raises one level.
  skills->CheckForUpgradedSkill();
  skills->CheckForUpgradedSkill();
  EXPECT_EQ(told, (std::vector<float>{1.75f, 2.0f}));
  EXPECT_FLOAT_EQ(skills->BonusTailCoefficient(), 2.0f);
}

TEST_F(SkillsTest, WormholeTellsTheGameWhereAndHowFarARunStarts) {
  Start({{ST::Wormhole, 1}, {ST::Wormhole, 2}}, 1);
  auto* wormhole = Get<Skill_Wormhole>(ST::Wormhole);
  EXPECT_EQ(wormhole->GetLevelToStart(), 4);
  EXPECT_EQ(manager->WormholeLevelToStart(), 4);
  EXPECT_EQ(manager->WormholeBonusMeters(), 100);
  skills->CheckForUpgradedSkill();
  EXPECT_EQ(manager->WormholeLevelToStart(), 4) << "experience not reached";
  player->SetExperience(2);
  skills->CheckForUpgradedSkill();
  EXPECT_EQ(wormhole->GetBonusMeters(), 200);
  EXPECT_EQ(manager->WormholeLevelToStart(), 7);
  const int before = manager->Score();
  manager->AddWormholeMeters();
  // Bonus metres go into the score one for one, and the level 2 figure of 200 replaces the earlier
  // 100 instead of adding to it.
  EXPECT_EQ(manager->Score(), before + 200);
}

}  // namespace
}  // namespace quimbly::test
