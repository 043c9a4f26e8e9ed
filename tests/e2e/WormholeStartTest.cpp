// A wormhole start in the main scene: the worm dives into the hole, the screen goes dark while the
// column is rebuilt at the start level, and the worm comes out at the spawn point and can dig on.
#include "e2e/MainSceneRun.h"
#include "level/LevelSkiper.h"
#include "platform/ui/Image.h"

namespace quimbly::test {
namespace {

class WormholeStartTest : public MainSceneRun {};

TEST_F(WormholeStartTest, TheWormDivesInAndComesOutLevelsDownReadyToDig) {
  ASSERT_EQ(built.error, "");
  LevelSkiper* skiper = LevelSkiper::Instance();
  ASSERT_NE(skiper, nullptr);
  ASSERT_TRUE(skiper->entryHole && skiper->exitHole && skiper->faderImage);
  for (int i = 0; i < 5; ++i) Step();
  manager->SetWormholeStart(4, 100);
  manager->StartGameWormhole();
  Step();
  EXPECT_TRUE(skiper->entryHole->activeSelf()) << "the hole opens for the dive";
  ASSERT_TRUE(StepUntil([&] { return skiper->faderImage->gameObject().activeSelf(); }, 300)) << "the worm dived";
  ASSERT_TRUE(StepUntil([&] { return spawner->LevelCounter() == 4; }, 100)) << "the column is rebuilt in the dark";
  EXPECT_FALSE(skiper->entryHole->activeSelf());
  ASSERT_TRUE(StepUntil([&] { return worm()->GetWormMovement()->IsAppeared(); }, 300)) << "the worm comes out";
  EXPECT_FALSE(skiper->faderImage->gameObject().activeSelf());
  EXPECT_TRUE(skiper->exitHole->activeSelf());
  EXPECT_EQ(state(), GameState::Game);
  StepSeconds(1.6f);
  EXPECT_FALSE(skiper->exitHole->activeSelf()) << "the exit hole closes a second later";
  const float y = worm()->transform().position().y;
  for (int i = 0; i < 60; ++i) {
    HoldAhead();
    Step();
  }
  EXPECT_GT(worm()->transform().position().y, y + 3.0f) << "it digs on";
}

}  // namespace
}  // namespace quimbly::test
