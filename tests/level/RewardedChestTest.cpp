// The clickable chest of the reward screens: open, then close, with clicks swallowed for half a
// second after each.
#include "level/LevelFixture.h"
#include "level/RewardedChest.h"

namespace quimbly::test {
namespace {

class RewardedChestTest : public LevelTest {
 protected:
  void SetUp() override {
    Launch();
    chest = scene.CreateGameObject("Chest")->AddComponent<RewardedChest>();
    chest->onChestClick = [this] { ++clicks; };
    chest->onChestClose = [this] { ++closes; };
    chest->onOpenChest = [this] { ++opened; };
  }
  RewardedChest* chest = nullptr;
  int clicks = 0, closes = 0, opened = 0;
};

TEST_F(RewardedChestTest, OpensOnceThenClosesAndSwallowsClicksForHalfASecond) {
  chest->OpenChest();
  EXPECT_TRUE(chest->isOpen);
  EXPECT_EQ(clicks, 1);
  StepSeconds(0.2f);
  chest->OpenChest();  // while it opens: nothing, and the unblock is not put off
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(closes, 0);
  StepSeconds(0.32f);
  EXPECT_FALSE(chest->blockClick) << "the first unblock due clears it";
  chest->HandleMessage("OnOpenChest", {});
  EXPECT_EQ(opened, 1) << "the opening clip reports";
  chest->OpenChest();
  EXPECT_EQ(closes, 1);
  chest->Reset();
  EXPECT_FALSE(chest->isOpen);
  chest->OpenChest();
  EXPECT_EQ(clicks, 2);
}

TEST_F(RewardedChestTest, AListenerThatBlocksOnCloseIsUnblockedHalfASecondLater) {
  chest->onChestClose = [this] {
    ++closes;
    chest->blockClick = true;
  };
  chest->OpenChest();
  StepSeconds(0.6f);
  chest->OpenChest();
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(chest->blockClick);
  StepSeconds(0.6f);
  EXPECT_FALSE(chest->blockClick);
}

}  // namespace
}  // namespace quimbly::test
