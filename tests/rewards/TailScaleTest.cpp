// The tail scale over a run: strips, marks, chests, overflow into the next scale, the video offer
// and a restart, on the test's own small scale list.
#include <gtest/gtest.h>

#include "RewardsFixture.h"
#include "audio/AudioClipsKeys.h"
#include "layout/Timer.h"
#include "platform/ui/TextLabel.h"
#include "rewards/Partition.h"

namespace quimbly::test {
namespace {

using GS = GameManager::GameState;

// Sheds tails of chosen lengths and follows them through the tail scale to the next level, the
// chest screen or a restart. ShedTail reports the bones, the screen lays them as a strip on the
// current scale, and Settle steps until the video or the continue button is offered; progress is
// read only after that. Marks that are reached pay gems, a full scale gives a chest and is
// replaced, and Close leads to the chests if any were won. Sizes and gems come from the fixture's
// two scales, of 5 and 8 points.
TEST_F(RewardsTest, AShedTailSlidesInPaysTheMarksItReachesAndOffersTheVideo) {
  LaunchRewards();
  const int gemsBefore = worm()->Gems();
  ShedTail(3);
  EXPECT_EQ(state(), GS::TailScale);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(scale()->Progress(), 3);
  EXPECT_EQ(scale()->Tails().size(), 1u);
  StepSeconds(0.6f);  // the gem's flight
  EXPECT_EQ(worm()->Gems(), gemsBefore + 1) << "the mark at 2 paid its gem";
  EXPECT_EQ(scaleGems, 1);
  EXPECT_TRUE(worm()->Chests().empty());
  EXPECT_EQ(CountPlayed(AudioClipsKeys::Crystal), 1);
  EXPECT_EQ(CountPlayed(AudioClipsKeys::Win), 1);

  // No video ready: the offer stands for a second without a time, then the way on.
  EXPECT_TRUE(tailScale->VideoOffered());
  EXPECT_EQ(tailScale->increaseWormAdsText->text(), "Tail x1.5 <sprite=0>");
  // Just past the one second that the offer stands when no video is ready.
  StepSeconds(1.1f);
  EXPECT_TRUE(tailScale->ContinueOffered());
  EXPECT_FALSE(tailScale->VideoOffered());
  tailScale->Close();
  EXPECT_EQ(state(), GS::Game) << "no chest: straight into the next level";
  EXPECT_EQ(CountPlayed(AudioClipsKeys::ButtonClick), 1);

  // The next level adds to the same scale.
  ShedTail(1);
  // Progress is the sum over both levels, 3 + 1 = 4, while each level keeps a strip of its own.
  ASSERT_TRUE(Settle());
  EXPECT_EQ(scale()->Progress(), 4);
  EXPECT_EQ(scale()->Tails().size(), 2u);
}

TEST_F(RewardsTest, OverflowWaitsForTheChestThenCarriesTheRestOntoTheNextScale) {
  LaunchRewards();
  ShedTail(7);
  ASSERT_TRUE(Settle());
  ASSERT_EQ(worm()->Chests().size(), 1u) << "the final mark's chest, once";
  EXPECT_EQ(worm()->Chests()[0], ScaleChestRarity::Wood);
  EXPECT_EQ(tailScale->NextScaleIndex(), 1);
  EXPECT_EQ(scale()->ScaleSize(), 8);
  ASSERT_NE(tailScale->LastSpawnedTail(), nullptr);
  // The strip on the new scale holds 2 points, but it is still a 7-bone tail with 5 cut off:
  // holding plus cut gives the bones.
  EXPECT_EQ(tailScale->LastSpawnedTail()->PointsHolding(), 2) << "7 - 5 carried";
  EXPECT_EQ(tailScale->LastSpawnedTail()->CutPoints(), 5) << "drawn as the whole tail shifted left";
  EXPECT_EQ(tailScale->LastSpawnedTail()->BonesCount(), 7);
  EXPECT_EQ(scale()->Progress(), 2);
  StepSeconds(1.0f);
  // The single gem is from the mark at 2 on the first scale. The 2 points carried over stop short
  // of the next scale's first mark at 3.
  EXPECT_EQ(scaleGems, 1) << "the final mark pays no gems of its own";
}

TEST_F(RewardsTest, AnExactFillReplacesTheScaleAndAVideoThenLaysOnlyTheExtraPoints) {
  LaunchRewards();
  VideoReady();
  ShedTail(5);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(worm()->Chests().size(), 1u);
  EXPECT_EQ(scale()->ScaleSize(), 8);
  EXPECT_EQ(scale()->Progress(), 0) << "nothing is carried";
  EXPECT_EQ(tailScale->LastSpawnedTail(), nullptr);
  ASSERT_TRUE(tailScale->VideoOffered());
  // With a video ready the offer shows a running time, unlike the offer without one.
  EXPECT_EQ(tailScale->adsTimer->TimeText(), "00:03");

  int increased = 0;
  manager->TailIncreasedAddListener([&increased] { ++increased; });
  tailScale->OnClickIncreaseWormAds();
  WatchVideo();
  EXPECT_TRUE(tailScale->Increasing());
  ASSERT_TRUE(WaitForContinue());
  // 1.5 x 5 = 7.5 rounds up to 8, and 5 of those points already filled the old scale, so 3 land on
  // the empty new one.
  EXPECT_EQ(scale()->Progress(), 3) << "ceil(1.5 x 5) - 5";
  EXPECT_EQ(tailScale->LastSpawnedTail()->CutPoints(), 2);
  EXPECT_EQ(increased, 1);
}

// A 2-bone tail grows by ceil(3) - 2 = 1 point, with the skill's coefficient by more; a 0-bone
// tail lays nothing and still gets the offer; a failed video leads straight on.
TEST_F(RewardsTest, TheVideoLengthensTheTailByTheCoefficientOrFailsOnToContinue) {
  struct Case {
    const char* name;
    int bones;
    float coefficient;
    bool videoWorks;
    int progressAfter;
  };
  // Progress after the video is the rounded-up product: 2 x 1.5 gives 3 and 2 x 2.0 gives 4. The
  // failed video leaves the 2 bones as they were.
  const Case cases[] = {
      {"default coefficient", 2, 1.5f, true, 3},
      {"no tail at all", 0, 1.5f, true, 0},
      {"the video fails", 2, 1.5f, false, 2},
      {"grow even more", 2, 2.0f, true, 4},
  };
  LaunchRewards();
  VideoReady();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the scale, so each case counts its progress from 0.
    Restart();
    tailScale->tailCoefficientSource = [c] { return c.coefficient; };
    ShedTail(c.bones);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(scale()->Progress(), c.bones);
    ASSERT_TRUE(tailScale->VideoOffered());
    tailScale->OnClickIncreaseWormAds();
    if (c.videoWorks) {
      WatchVideo();
    } else {
      // Closing without a reward is the failure, and the continue button must be there without a
      // single frame stepped.
      fakes.ads->RaiseClosed(AD_UNIT);
      EXPECT_TRUE(tailScale->ContinueOffered()) << "at once";
    }
    ASSERT_TRUE(WaitForContinue());
    StepSeconds(0.7f);
    EXPECT_EQ(scale()->Progress(), c.progressAfter);
    // The extra label needs both a watched video and a coefficient above the default 1.5, which
    // only the last case has.
    EXPECT_EQ(tailScale->growEvenMore->activeSelf(), c.videoWorks && c.coefficient > 1.5f);
    tailScale->Close();
    // The video is made ready again for the next round, which expects an offer too.
    VideoReady();
  }
}

TEST_F(RewardsTest, AnIdealLevelAddsOnePointOnceWithItsLabel) {
  LaunchRewards();
  // The level has to be judged ideal before the tail is shed, because the extra point is added as
  // the strip is laid: 3 + 1 = 4 bones.
  manager->CheckIdealLevel();  // nothing to eat, nothing cut
  ASSERT_TRUE(manager->IdealLevel());
  ShedTail(3);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(scale()->Progress(), 4);
  EXPECT_TRUE(tailScale->idealLevel->activeSelf());
  EXPECT_EQ(tailScale->LastSpawnedTail()->BonesCount(), 4);
  StepSeconds(1.2f);
  EXPECT_EQ(scale()->Progress(), 4) << "once";
}

TEST_F(RewardsTest, TheLastScaleRepeatsAndARestartBeginsAgainOnTheFirstEmptyScale) {
  LaunchRewards();
  ShedTail(5);  // fills scale 0 exactly
  // Nobody answers the video offer here, so this waits until it runs out and the continue button
  // appears.
  ASSERT_TRUE(WaitForContinue());
  tailScale->Close();
  // A chest was won, so Close has opened the chest screen instead of going to the game. Closing
  // that screen directly skips its gem animation.
  ASSERT_EQ(bonusChest->ChestsShown(), 1);
  bonusChest->CloseScreen();
  ShedTail(8);  // fills scale 1 exactly: past the list's end scale 1 again
  ASSERT_TRUE(WaitForContinue());
  // The index goes on counting past the two configured scales, and the look-up repeats the last
  // one: size 8 with its two marks, at 3 and 8.
  EXPECT_EQ(tailScale->NextScaleIndex(), 2);
  EXPECT_EQ(scale()->ScaleSize(), 8);
  EXPECT_EQ(scale()->AllPartitions().size(), 2u);
  tailScale->Close();
  bonusChest->CloseScreen();

  ShedTail(2);  // a restart in the middle of a scale
  ASSERT_TRUE(Settle());
  EXPECT_EQ(scale()->Progress(), 2);
  // A restart drops the strips as well as the index, so scale 0 comes back with both of its marks
  // unreached.
  Restart();
  EXPECT_EQ(tailScale->NextScaleIndex(), 0);
  EXPECT_EQ(scale()->ScaleSize(), 5);
  EXPECT_EQ(scale()->Progress(), 0);
  EXPECT_TRUE(scale()->Tails().empty());
  EXPECT_EQ(scale()->PartitionsLeft(), 2);
}

TEST_F(RewardsTest, ATailShedDuringASuperRubyWaitsForTheScaleToShow) {
  LaunchRewards();
  superRuby->OpenScreen();
  ASSERT_EQ(state(), GS::PostLevelReward);
  // Reported directly and not through ShedTail, which would first set the SafeSpot state and so
  // leave the ruby screen's state.
  worm()->InvokeShedTailCreated(3, nullptr, nullptr, false, glm::vec4(1.0f));
  EXPECT_EQ(state(), GS::PostLevelReward) << "the ruby screen moves on to the scale itself";
  EXPECT_TRUE(tailScale->DelayedTailSpawn());
  StepSeconds(2.2f);
  ASSERT_TRUE(superRuby->Shown());
  superRuby->OnCollectClick();
  for (int i = 0; i < 200 && state() != GS::TailScale; ++i) Step();
  ASSERT_EQ(state(), GS::TailScale);
  ASSERT_TRUE(Settle());
  // The flag falls once the waiting tail has been laid, and its 3 points arrive in full.
  EXPECT_FALSE(tailScale->DelayedTailSpawn());
  EXPECT_EQ(scale()->Progress(), 3);
}

}  // namespace
}  // namespace quimbly::test
