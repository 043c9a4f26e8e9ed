// The tutorial's status: read from the preference store when the game flow wakes, stored when it
// completes or is reset, and the started mark cleared by every restart.
#include <optional>

#include <gtest/gtest.h>

#include "game_flow/GameFlowFixture.h"
#include "platform/core/Preferences.h"

namespace quimbly::test {
namespace {

using GS = GameState;

class TutorialManagerTest : public GameFlowTest {};

TEST_F(TutorialManagerTest, TheStoredValueDecidesWhetherTheGameOpensOnTheStartScreenOrTheTutorialRun) {
  // An empty optional leaves the key unwritten, which differs from a stored 0 although both load
  // as not complete. The 7 shows that only 1 counts as complete, not any nonzero value.
  const struct {
    const char* name;
    std::optional<int> stored;
    bool complete;
  } cases[] = {{"fresh install", std::nullopt, false}, {"reset", 0, false}, {"complete", 1, true},
               {"anything else is not complete", 7, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting over in each case keeps a value stored by the previous one from deciding the
    // result.
    StartAsFreshInstall();
    if (c.stored) engine::Preferences::SetInt(TutorialManager::PREFERENCE_KEY, *c.stored);
    tutorial->LoadTutorialStatus();
    EXPECT_EQ(tutorial->BasicTutorialComplete(), c.complete);
  }
}

TEST_F(TutorialManagerTest, CompletingStoresItRaisesTheEventAndAResetStoresZero) {
  StartAsFreshInstall();
  Launch();
  ASSERT_EQ(manager->CurrentGameState(), GS::Game) << "the tutorial run";
  int completed = 0;
  tutorial->TutorialCompleteAddListener([&] { ++completed; });
  tutorial->CompleteTutorial();
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(tutorial->BasicTutorialComplete());
  // The fallback of -1 is neither 0 nor 1, so a missing key cannot pass for a stored status here
  // or after the reset.
  EXPECT_EQ(engine::Preferences::GetInt(TutorialManager::PREFERENCE_KEY, -1), 1);
  tutorial->ResetTutorials();
  EXPECT_FALSE(tutorial->BasicTutorialComplete());
  EXPECT_EQ(engine::Preferences::GetInt(TutorialManager::PREFERENCE_KEY, -1), 0);
  EXPECT_TRUE(engine::Preferences::HasKey(TutorialManager::PREFERENCE_KEY)) << "reset is not a fresh install";
}

TEST_F(TutorialManagerTest, EveryRestartClearsTheStartedMarkSoTheTutorialModuleComesAgain) {
  StartAsFreshInstall();
  Launch();
  tutorial->StartTutorial();
  manager->TutorialRestart();
  EXPECT_FALSE(tutorial->BasicTutorialStarted());
  EXPECT_FALSE(engine::Preferences::HasKey(TutorialManager::PREFERENCE_KEY)) << "nothing stored before completion";
  // The mark is set again so that the second check depends on ResetGame alone and not on what
  // TutorialRestart already cleared.
  tutorial->StartTutorial();
  manager->ResetGame(false);
  EXPECT_FALSE(tutorial->BasicTutorialStarted());
}

}  // namespace
}  // namespace quimbly::test
