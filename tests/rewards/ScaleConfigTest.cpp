// The scale list: its look-ups, the faults a designer can make in it (each named by file and
// field), and the list the game ships.
#include <gtest/gtest.h>

#include "rewards/WormScaleConfigsCollection.h"

namespace quimbly::test {
namespace {

// Checks the scale list without any scene: look-ups on a list built in memory, Parse on broken
// texts, and Load on the shipped asset. Parse and Load report success as a bool, fill a collection
// passed in by the caller and add their complaints to a list of strings. The three tests share no
// state, so they can run in any order.
TEST(ScaleConfigTest, LookUpsRepeatTheLastScaleAndFindAChestsGemsByRarity) {
  WormScaleConfigsCollection c;
  // Two scales award Gold with different gem counts, 9 and 20, so the look-up by rarity shows
  // which of them it picked.
  c.wormScaleConfigs = {{5, {{5, 0}}, ScaleChestRarity::Wood, 3},
                        {8, {{8, 0}}, ScaleChestRarity::Gold, 9},
                        {9, {{9, 0}}, ScaleChestRarity::Gold, 20}};
  EXPECT_EQ(c.GetWormScaleConfig(0).scaleSize, 5);
  EXPECT_EQ(c.GetWormScaleConfig(2).scaleSize, 9);
  EXPECT_EQ(c.GetWormScaleConfig(7).scaleSize, 9) << "past the end the last one repeats";
  EXPECT_EQ(c.GetWormScaleChestRubiesCount(ScaleChestRarity::Gold), 9) << "the first scale awarding it";
  // A rarity that no scale in the list awards gives 0 gems.
  EXPECT_EQ(c.GetWormScaleChestRubiesCount(ScaleChestRarity::Magic), 0);
}

TEST(ScaleConfigTest, ABrokenListIsNamedByFileAndField) {
  // A sound scale to stand in front of the broken one, so the error has to carry index 1 and not
  // 0.
  const std::string good = R"({"scaleSize": 5, "rewardPoints": [{"requieredPoints": 2, "rewardGemsCount": 1},
      {"requieredPoints": 5, "rewardGemsCount": 0}], "finalChestRarity": "Wood", "finalChestGemsCount": 3})";
  // Kept in a named string because the table below stores only its c_str() pointer, which must
  // stay valid while the cases run.
  const std::string secondBroken = R"({"wormScaleConfigs": [)" + good + R"(, {"scaleSize": "big"}]})";
  struct Case {
    const char* text;
    const char* expected;
  };
  // Each expected text is only the beginning of an error. The JSON fault, for example, is pinned
  // to file and line, and the rest of its wording is left free.
  const Case cases[] = {
      {"{", "tail.json: line 1"},
      {R"({"wormScaleConfigs": []})", "tail.json: wormScaleConfigs: the list needs at least one scale"},
      {R"({"wormScaleConfigs": [{"rewardPoints": [{"requieredPoints": 1, "rewardGemsCount": 0}],
          "finalChestRarity": "Wood", "finalChestGemsCount": 3}]})",
       "tail.json: wormScaleConfigs[0].scaleSize: missing"},
      {R"({"wormScaleConfigs": [{"scaleSize": 5, "rewardPoints": [{"requieredPoints": 4, "rewardGemsCount": 1},
          {"requieredPoints": 3, "rewardGemsCount": 0}], "finalChestRarity": "Wood", "finalChestGemsCount": 3}]})",
       "tail.json: wormScaleConfigs[0].rewardPoints[1].requieredPoints: out of order: 3 after 4"},
      {R"({"wormScaleConfigs": [{"scaleSize": 5, "rewardPoints": [{"requieredPoints": 6, "rewardGemsCount": 0}],
          "finalChestRarity": "Wood", "finalChestGemsCount": 3}]})",
       "tail.json: wormScaleConfigs[0].rewardPoints[0].requieredPoints: 6 lies beyond scaleSize 5"},
      {R"({"wormScaleConfigs": [{"scaleSize": 5, "rewardPoints": [{"requieredPoints": 5, "rewardGemsCount": 0}],
          "finalChestRarity": "Diamond", "finalChestGemsCount": 3}]})",
       "tail.json: wormScaleConfigs[0].finalChestRarity: \"Diamond\" is none of"},
      {R"({"wormScaleConfigs": [{"scaleSize": 5, "rewardPoints": [{"requieredPoints": 5, "rewardGemsCount": 0}],
          "finalChestRarity": "Wood", "finalChestGemsCount": 0}]})",
       "tail.json: wormScaleConfigs[0].finalChestGemsCount: must be 1 to 100 gems"},
      {R"({"wormScaleConfigs": [{"scaleSize": 5, "rewardPoints": [], "finalChestRarity": "Wood",
          "finalChestGemsCount": 2}]})",
       "tail.json: wormScaleConfigs[0].rewardPoints: a scale needs at least its final mark"},
      {secondBroken.c_str(),
       "tail.json: wormScaleConfigs[1].scaleSize: expected a whole number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WormScaleConfigsCollection out;
    // The target starts with one scale, so a failed Parse that cleared it or appended to it would
    // change the size checked below.
    out.wormScaleConfigs = {{1, {{1, 0}}, ScaleChestRarity::Wood, 1}};
    std::vector<std::string> errors;
    EXPECT_FALSE(WormScaleConfigsCollection::Parse(c.text, "tail.json", out, errors));
    ASSERT_FALSE(errors.empty());
    bool found = false;
    // rfind with position 0 matches only at the start of the string. All errors are searched,
    // since one fault may be reported along with others.
    for (const std::string& e : errors) found |= e.rfind(c.expected, 0) == 0;
    EXPECT_TRUE(found) << errors.front();
    EXPECT_EQ(out.wormScaleConfigs.size(), 1u) << "a broken list changes nothing";
  }
}

TEST(ScaleConfigTest, TheShippedScalesGrowAndAwardEveryChest) {
  WormScaleConfigsCollection c;
  std::vector<std::string> errors;
  ASSERT_TRUE(WormScaleConfigsCollection::Load(std::string(QUIMBLY_ASSETS_DIR) + "/" + WormScaleConfigsCollection::ASSET,
                                               c, errors))
      << (errors.empty() ? "" : errors.front());
  // A scale awards a single rarity, so covering all five takes at least five scales.
  ASSERT_GE(c.wormScaleConfigs.size(), 5u);
  // One flag per rarity, indexed by the enum's numeric value, which therefore has to stay within 0
  // to 4.
  bool rarities[5] = {};
  // Below any possible total, so the first scale passes the comparison.
  int lastGems = -1;
  for (std::size_t i = 0; i < c.wormScaleConfigs.size(); ++i) {
    const WormScaleConfig& s = c.wormScaleConfigs[i];
    rarities[static_cast<int>(s.finalChestRarity)] = true;
    // A scale's worth is its chest plus all its marks: a chest of 3 with marks of 1 and 0 makes 4.
    // This total may stay level from one scale to the next, while the size must grow strictly.
    int gems = s.finalChestGemsCount;
    for (const WormScaleRewardPoint& p : s.rewardPoints) gems += p.rewardGemsCount;
    if (i > 0) {
      EXPECT_GT(s.scaleSize, c.wormScaleConfigs[i - 1].scaleSize) << "scale " << i;
    }
    EXPECT_GE(gems, lastGems) << "scale " << i;
    lastGems = gems;
    // The last mark must equal the scale's size, or a full scale would not end on its chest.
    // Calling back() needs at least one mark, and Parse refuses a scale with none.
    EXPECT_EQ(s.rewardPoints.back().requieredPoints, s.scaleSize) << "the chest sits at the end, scale " << i;
  }
  for (bool r : rarities) EXPECT_TRUE(r) << "every rarity has its chest somewhere";
}

}  // namespace
}  // namespace quimbly::test
