// The chest screen after the scale, the super ruby and the leaves prize: what they pay, when
// they close, and what a failed video leaves behind.
#include <gtest/gtest.h>

#include "RewardsFixture.h"
#include "level/LevelChest.h"
#include "platform/ui/TextLabel.h"

namespace quimbly::test {
namespace {

using GS = GameManager::GameState;

// Drives the chest, super ruby and prize screens through their click handlers and steps the scene
// until the payout shows in the worm's gems or the player's leaves. Each test calls LaunchRewards
// first, and a test that wants a video makes one ready before opening the screen. A video is
// played by raising the ad's reward and then its closing; the closing alone stands for a failure.
// Balances are read just before the choice, so the checks measure only what that choice paid.
class ChestScreensTest : public RewardsTest {
 protected:
  // The tail scale's continue with these chests won.
  void OpenChests(std::initializer_list<ScaleChestRarity> chests) {
    // The chests must be on the worm's list before the screen opens, because the screen's label
    // and chests follow from that list.
    manager->SetGameState(GS::TailScale);
    for (ScaleChestRarity c : chests) worm()->AddChest(c);
    bonusChest->OpenScreen();
  }
  // Steps only as far as needed and gives up after the limit, so a screen that never closes fails
  // the check instead of hanging the test.
  bool WaitForGame(float seconds = 8.0f) {
    for (int i = 0; i < static_cast<int>(seconds / FRAME) && state() != GS::Game; ++i) Step();
    return state() == GS::Game;
  }
};

// One or two chests shown (never more), each pouring its rarity's gems; a video doubles them.
TEST_F(ChestScreensTest, ChestsPourTheirGemsAndTheScreenClosesIntoTheNextLevel) {
  // The field shown is the count after the choice, so a doubled case expects twice the chests its
  // label names.
  struct Case {
    const char* name;
    std::vector<ScaleChestRarity> chests;
    bool doubled;
    int shown;
    const char* label;
    int gems;
  };
  using R = ScaleChestRarity;
  // With 3 gems for wood and 4 for copper, the doubled pair pays 2 x (3 + 4) = 14. Of three chests
  // only the first two pay, 4 + 3 = 7, and the third goes when the list is emptied.
  const Case cases[] = {
      {"one chest", {R::Wood}, false, 1, "YOU GOT 1 CHEST!", WOOD_GEMS},
      {"one chest doubled", {R::Wood}, true, 2, "YOU GOT 1 CHEST!", 2 * WOOD_GEMS},
      {"two chests doubled", {R::Wood, R::Copper}, true, 4, "YOU GOT 2 CHESTS!", 2 * (WOOD_GEMS + COPPER_GEMS)},
      {"three chests show two", {R::Copper, R::Wood, R::Wood}, false, 2, "YOU GOT 2 CHESTS!", COPPER_GEMS + WOOD_GEMS},
  };
  LaunchRewards();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VideoReady();
    // The case before ended in the Game state, so each round has to go back to the scale before it
    // opens the chests.
    manager->SetGameState(GS::TailScale);
    for (ScaleChestRarity r : c.chests) worm()->AddChest(r);
    bonusChest->OpenScreen();
    EXPECT_EQ(bonusChest->youGotMessage->text(), c.label);
    const int gems = worm()->Gems();
    if (c.doubled) {
      bonusChest->OnClickAds();
      bonusChest->OnClickCollect();  // ignored while the video is pending
      WatchVideo();
      bonusChest->OnClickCollect();  // and once it has paid and closed
    } else {
      bonusChest->OnClickCollect();
    }
    EXPECT_EQ(bonusChest->ChestsShown(), c.shown);
    ASSERT_TRUE(WaitForGame());
    EXPECT_EQ(worm()->Gems(), gems + c.gems);
    EXPECT_TRUE(worm()->Chests().empty()) << "closing empties the whole list";
    EXPECT_FALSE(bonusChest->gameObject().activeSelf());
  }
}

TEST_F(ChestScreensTest, AFailedVideoLeavesTheChestsToCollectAndTheLastGemClosesASecondLater) {
  LaunchRewards();
  VideoReady();
  OpenChests({ScaleChestRarity::Copper});
  bonusChest->OnClickAds();
  EXPECT_TRUE(bonusChest->ButtonsBlocked());
  fakes.ads->RaiseClosed(AD_UNIT);  // no reward
  EXPECT_FALSE(bonusChest->ButtonsBlocked());
  EXPECT_EQ(bonusChest->ChestsShown(), 1);
  const int gems = worm()->Gems();
  bonusChest->OnClickCollect();
  LevelChest* chest = bonusChest->Chests()[0].Get();
  ASSERT_NE(chest, nullptr);
  // Waits on the chest's own count of landed gems, so the closing delay below is measured from the
  // last landing; 200 frames is the cap.
  for (int i = 0; i < 200 && chest->GemsArrived() < COPPER_GEMS; ++i) Step();
  EXPECT_EQ(worm()->Gems(), gems + COPPER_GEMS);
  // The two steps bracket the one-second delay: at 0.9 s the screen must still be open, at 1.1 s
  // it must have closed.
  StepSeconds(0.9f);
  EXPECT_EQ(state(), GS::TailScale) << "a second after the last gem";
  StepSeconds(0.2f);
  EXPECT_EQ(state(), GS::Game);
}

TEST_F(ChestScreensTest, TheSuperRubyPaysFiveGemsOrTenWhenDoubled) {
  LaunchRewards();
  struct Case {
    const char* name;
    bool doubled;
    int gems;
  };
  // Both cases reopen the same screen, which shows that a choice made in one round does not block
  // the next.
  for (const Case& c : {Case{"collected", false, 5}, Case{"doubled", true, 10}}) {
    SCOPED_TRACE(c.name);
    VideoReady();
    superRuby->OpenScreen();
    EXPECT_EQ(state(), GS::PostLevelReward);
    // 1.9 s and then 2.1 s fall on either side of the 2 s delay. The choice has to wait for the
    // ruby to be shown.
    StepSeconds(1.9f);
    EXPECT_FALSE(superRuby->Shown()) << "it shows 2 s after the level end";
    StepSeconds(0.2f);
    ASSERT_TRUE(superRuby->Shown());
    const int gems = worm()->Gems();
    if (c.doubled) {
      superRuby->OnDoubleRubyClick();
      WatchVideo();
    } else {
      superRuby->OnCollectClick();
    }
    // A second payout would break the exact gem count checked below.
    superRuby->OnCollectClick();  // a second choice is ignored, also once the video has closed
    for (int i = 0; i < 200 && state() != GS::TailScale; ++i) Step();
    EXPECT_EQ(state(), GS::TailScale);
    EXPECT_EQ(worm()->Gems(), gems + c.gems);
    EXPECT_FALSE(superRuby->Shown());
  }
}

TEST_F(ChestScreensTest, AFailedRubyVideoLetsThePlayerChooseAgain) {
  LaunchRewards();
  VideoReady();
  superRuby->OpenScreen();
  StepSeconds(2.1f);
  superRuby->OnDoubleRubyClick();
  EXPECT_TRUE(superRuby->ButtonClicked());
  fakes.ads->RaiseClosed(AD_UNIT);
  EXPECT_FALSE(superRuby->ButtonClicked());
  const int gems = worm()->Gems();
  // The click is accepted again after the failure, and the balance must rise by exactly one plain
  // payout.
  superRuby->OnCollectClick();
  StepSeconds(2.0f);
  EXPECT_EQ(worm()->Gems(), gems + SuperRubyScreen::GEMS_COUNT);
}

TEST_F(ChestScreensTest, ThePrizePaysFiveLeavesALeafOnceAndLeavesForTheStart) {
  LaunchRewards();
  int transfers = 0;
  // Replaces the screen's follow-up with a counter, so the test sees that two clicks on the button
  // hand over just once.
  prize->transferToEggsAfterOpening = [&transfers] { ++transfers; };
  manager->SetGameState(GS::PostPostGame);
  const int leaves = player->Leaves();
  prize->OpenScreen();
  StepSeconds(1.0f);
  prize->OnGetClick();
  prize->OnGetClick();  // once
  StepSeconds(3.0f);
  // The expected sum comes from the number of animated leaves times the price of one, so it
  // follows the screen if either changes.
  EXPECT_EQ(player->Leaves(), leaves + GetPrizeScreen::ANIMATED_LEAF_PRICE * static_cast<int>(prize->tweenLeaves.size()));
  EXPECT_TRUE(player->GotBonusLeaves());
  EXPECT_EQ(transfers, 1);
  EXPECT_EQ(state(), GS::PreGame);
  EXPECT_FALSE(prize->Shown());
}

}  // namespace
}  // namespace quimbly::test
