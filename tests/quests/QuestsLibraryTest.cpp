// The quest catalogue: the game's own file, and broken ones named by file and field.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/DataFolder.h"
#include "quests/QuestsLibrary.h"

namespace quimbly::test {
namespace {

// Loads the shipped catalogue and walks it in file order, then hands deliberately broken JSON to
// Parse. Load and Parse give back the same kind of result: it tests true on success and carries
// the library, a list of errors and a joined message. The first test needs the real asset files,
// and the second also passes the assets folder, since a quest's picture is looked up there.
TEST(QuestsLibraryTest, TheGamesCatalogueCoversEveryKindWithRisingGoalsAndRewards) {
  const auto loaded = QuestsLibrary::Load(engine::AssetsFolder::Path());
  ASSERT_TRUE(loaded) << loaded.Message();
  const auto& quests = loaded.library.quests;
  EXPECT_GE(quests.size(), 40u);
  std::set<QuestType> kinds;
  std::map<std::pair<QuestType, bool>, const Quest*> previous;
  for (const Quest& q : quests) {
    kinds.insert(q.type);
    // This is a reference into the map, so the assignment at the end of the loop stores the quest
    // for the next one of the same type and run condition. The first quest of a pair finds null
    // and is not compared.
    const Quest*& before = previous[{q.type, q.oneRunCondition}];
    if (before) {
      // Goals must rise strictly while rewards may stay level: after a quest of goal 5 and reward
      // 2, goal 8 with reward 2 passes and goal 5 fails.
      EXPECT_GT(q.valueToComplete, before->valueToComplete) << "quest " << q.id << " asks no more than " << before->id;
      EXPECT_GE(q.rewardCount, before->rewardCount) << "quest " << q.id << " pays less than " << before->id;
    }
    before = &q;
  }
  EXPECT_EQ(kinds.size(), static_cast<std::size_t>(QUEST_TYPE_COUNT));
}

TEST(QuestsLibraryTest, ABrokenCatalogueIsNamedByFileAndField) {
  // Everything a quest needs except its id and type, so a case can spoil those two alone. Cases
  // that spoil another field spell the whole quest out.
  const std::string good = R"("description": "d", "oneRunCondition": false, "valueToComplete": 3, "rewardCount": 1, "icon": "art/ui/icon_leaf.svg")";
  struct Case {
    std::string quests;
    std::string message;
  };
  const std::vector<Case> cases = {
      {R"({"id": 1, "type": "CollectLeafs", )" + good + "}", "config/quests.json: quests[0].type: unknown quest type \"CollectLeafs\""},
      {R"({"id": 1, )" + good + "}", "config/quests.json: quests[0].type: missing"},
      {R"({"id": 1, "type": "Die", "description": "d", "oneRunCondition": false, "rewardCount": 1, "icon": "art/ui/skull.svg"})",
       "config/quests.json: quests[0].valueToComplete: missing"},
      {R"({"id": 1, "type": "Die", )" + good + R"(}, {"id": 1, "type": "Revive", )" + good + "}",
       "config/quests.json: quests[1].id: quest id 1 is used twice"},
      {R"({"id": 1, "type": "Die", "description": "d", "oneRunCondition": false, "valueToComplete": 0, "rewardCount": 1, "icon": "art/ui/skull.svg"})",
       "config/quests.json: quests[0].valueToComplete: must be at least 1"},
      {R"({"id": 1, "type": "Die", "description": "d", "oneRunCondition": false, "valueToComplete": 2, "rewardCount": 1, "icon": "art/ui/none.svg"})",
       "config/quests.json: quests[0].icon: no such picture: art/ui/none.svg"},
  };
  for (const Case& c : cases) {
    // The case text lands inside the array's brackets, so two objects joined by a comma become
    // quests[0] and quests[1], as the duplicate id case needs.
    const auto loaded = QuestsLibrary::Parse("{\"quests\": [" + c.quests + "]}", engine::AssetsFolder::Path());
    EXPECT_FALSE(loaded) << c.message;
    EXPECT_TRUE(loaded.library.quests.empty()) << "a broken catalogue gives nothing to play with";
    // The whole message must match, but it may stand anywhere among the errors.
    EXPECT_NE(std::find(loaded.errors.begin(), loaded.errors.end(), c.message), loaded.errors.end())
        << "expected: " << c.message << "\ngot:\n" << loaded.Message();
  }
}

}  // namespace
}  // namespace quimbly::test
