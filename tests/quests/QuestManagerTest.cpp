// Handing out, counting, completing and keeping the quests.
#include <fstream>

#include "QuestsFixture.h"
#include "persistence/QuestsData.h"

namespace quimbly::test {
namespace {

using QT = QuestType;

// ---- Selection ----

struct Selection {
  const char* what;
  std::vector<Quest> catalogue;
  std::vector<int> used;
  // Runs parallel to `oneRun`: position i in both describes the same active quest, so the two
  // lists need equal lengths.
  std::vector<QT> types;
  std::vector<bool> oneRun;
  int expected;  // 0: none
};

TEST(QuestSelectionTest, PrefersKindsThatDifferFromTheActiveOnes) {
  const Quest a = MakeQuest(1, QT::CollectLeaves, 10), b = MakeQuest(2, QT::CollectLeaves, 20),
              c = MakeQuest(3, QT::CollectGems, 5), d = MakeQuest(4, QT::PassLevel, 3);
  // In the second row quest 2 wins although quest 3 matches no active kind. Quest 1 has become the
  // fallback, and for quest 2 it is enough to differ from the last active entry, so catalogue
  // order decides before 3 is reached.
  const std::vector<Selection> cases = {
      {"no active entries: the first unused", {a, b, c}, {}, {}, {}, 1},
      {"A is the fallback, B differs from the last entry", {a, b, c}, {}, {QT::CollectLeaves, QT::PassLevel}, {false, false}, 2},
      {"a quest matching no entry", {a, c}, {}, {QT::CollectLeaves}, {false}, 3},
      {"the fallback when nothing else is left", {a, b}, {}, {QT::CollectLeaves}, {false}, 1},
      {"the one-run flag makes a kind differ", {a}, {}, {QT::CollectLeaves}, {true}, 1},
      {"used quests are skipped", {a, b, c, d}, {1, 3}, {QT::CollectGems}, {false}, 2},
      {"nothing unused", {a, b}, {1, 2}, {}, {}, 0},
  };
  for (const Selection& s : cases) {
    QuestsLibrary library{s.catalogue};
    const Quest* q = QuestManager::GetNextIncompleteQuest(library, s.used, s.types, s.oneRun);
    // A null result is mapped to 0, so no quest in the tables may have the id 0.
    EXPECT_EQ(q ? q->id : 0, s.expected) << s.what;
  }
}

// ---- Start-up ----

TEST_F(QuestsTest, AFirstLaunchHandsOutThreeQuests) {
  std::vector<int> announced;
  int setChanges = 0;
  AddManager({MakeQuest(1, QT::PassLevel, 3), MakeQuest(2, QT::PassLevel, 5), MakeQuest(3, QT::CollectLeaves, 10),
              MakeQuest(4, QT::CollectGems, 5)});
  // Subscribed between `AddManager` and `Launch`, because the quests are handed out during the
  // launch.
  quests->NewActiveQuestAddListener([&](const Quest& q, float) { announced.push_back(q.id); }, quests);
  quests->QuestsSetChangedAddListener([&] { ++setChanges; }, quests);
  Launch();
  // Quest 1 is the first unused. Quest 2 has the same kind and is passed over for 3, and then for
  // 4.
  EXPECT_EQ(ActiveIds(), (std::vector<int>{1, 3, 4})) << "the second PassLevel waits: kinds that differ first";
  EXPECT_EQ(announced, ActiveIds());
  // The event is raised for each quest handed out, not once for the whole set.
  EXPECT_EQ(setChanges, 3);
  EXPECT_FALSE(std::filesystem::exists(SaveFile())) << "written only when quests complete";
}

TEST_F(QuestsTest, AUsedUpCatalogueLeavesFewerQuestsActive) {
  Start({MakeQuest(1, QT::Die, 1)});
  EXPECT_EQ(ActiveIds(), (std::vector<int>{1}));
  StartRun();
  worm()->Die(false);
  // The death only counts towards the goal; the quest is completed and removed by this check. With
  // nothing left in the catalogue its place stays empty.
  quests->CheckQuestsCompletition();
  EXPECT_TRUE(quests->ActiveQuestsData().empty());
  EXPECT_EQ(quests->CompletedQuestsIds(), (std::vector<int>{1}));
}

// ---- Counting ----

struct Source {
  QT type;
  // Looks up the game manager when called instead of capturing it, so the table can be built once,
  // ahead of the loop.
  std::function<void()> raise;
};

TEST_F(QuestsTest, EveryRunEventCountsForItsKindOnly) {
  Launch();
  StartRun();
  const std::vector<Source> sources = {
      {QT::CollectLeaves, [] { WormOf(*GameManager::Instance())->Eat(nullptr, 1); }},
      {QT::CollectGems, [] { WormOf(*GameManager::Instance())->AddGems(1); }},
      {QT::PerfectLevels,
       [] {
         GameManager* m = GameManager::Instance();
         // Adds as much food to the level as has been eaten in it, so that the two amounts can
         // agree when the ideal level is checked.
         m->AddCurrentLevelFood(WormOf(*m)->FoodEatenThisLevel());  // every leaf eaten
         m->CheckIdealLevel();
       }},
      {QT::PassLevelWithNoLeaves, [] { GameManager::Instance()->CheckClearLevel(); }},
      {QT::PassRubyLevel, [] { GameManager::Instance()->RubyLevelPassed(); }},
      {QT::PassCommonSpecialLevel,
       [] { GameManager::Instance()->SpecialLevelPassed(SpecialLevelRarity::Common); }},
      {QT::PassLegendarySpecialLevel,
       [] { GameManager::Instance()->SpecialLevelPassed(SpecialLevelRarity::Legendary); }},
      {QT::PassSlimeMeters,
       [] {
         GameManager* m = GameManager::Instance();
         // A score point counts as a slime metre while the worm is slowed. The slowing is lifted
         // again so that it does not reach into later rows.
         WormOf(*m)->Slow(0.5f);
         m->AddScorePoint();
         WormOf(*m)->DiscardSlow();
       }},
      {QT::Die, [] { WormOf(*GameManager::Instance())->Die(false); }},
      {QT::Revive,
       [] {
         WormController* w = WormOf(*GameManager::Instance());
         w->Die(false);
         w->Revive();
         w->DiscardImmortality();
       }},
  };
  for (const Source& s : sources) {
    // The kind under test, and two others that must not move.
    const QT other = s.type == QT::Die || s.type == QT::Revive ? QT::CollectGems : QT::Die;
    // A goal of 100 keeps one event from completing anything. No row raises a rare special level,
    // so the third quest also catches common and legendary levels counted as rare.
    Start({MakeQuest(1, s.type, 100), MakeQuest(2, other, 100), MakeQuest(3, QT::PassRareSpecialLevel, 100)});
    s.raise();
    EXPECT_EQ(ValueOf(1), 1) << QuestTypeName(s.type);
    EXPECT_EQ(ValueOf(2), 0) << QuestTypeName(s.type) << " moved " << QuestTypeName(other);
    EXPECT_EQ(ValueOf(3), 0) << QuestTypeName(s.type);
    // Without this the quests manager of this row would still exist when the next row starts its
    // own.
    scene.Destroy(questsObject);
    Step();
  }
}

TEST_F(QuestsTest, ARareSpecialLevelCountsForAnySpecialAndRareOnly) {
  Start({MakeQuest(1, QT::PassSpecialLevel, 9), MakeQuest(2, QT::PassRareSpecialLevel, 9),
         MakeQuest(3, QT::PassCommonSpecialLevel, 9)});
  manager->SpecialLevelPassed(SpecialLevelRarity::Rare);
  EXPECT_EQ(ValueOf(1), 1);
  EXPECT_EQ(ValueOf(2), 1);
  EXPECT_EQ(ValueOf(3), 0);
}

TEST_F(QuestsTest, TwoLeafQuestsBothCountEveryLeaf) {
  Start({MakeQuest(1, QT::CollectLeaves, 10), MakeQuest(2, QT::CollectLeaves, 20)});
  StartRun();
  for (int i = 0; i < 3; ++i) worm()->Eat(nullptr, 1);
  // An event is applied to every active quest of its kind; it does not stop at the first match.
  EXPECT_EQ(ValueOf(1), 3);
  EXPECT_EQ(ValueOf(2), 3);
}

TEST_F(QuestsTest, RunsInANewSkinOrAccessoryCountAtTheRunsStart) {
  Start({MakeQuest(1, QT::NewSkinRun, 5, 1, true), MakeQuest(2, QT::NewAccessoireRun, 5)});
  StartRun();
  EXPECT_EQ(ValueOf(1), 0) << "the standard skin";
  EXPECT_EQ(ValueOf(2), 0) << "no accessory";
  player->SetActiveSkinID(2);
  player->SetActiveAccessoireID(4);
  NewRun();
  EXPECT_EQ(ValueOf(1), 1) << "a one-run quest keeps the run it counts";
  EXPECT_EQ(ValueOf(2), 1);
  NewRun();
  // At a run's start the one-run value is cleared first and the run counted second: 1 goes to 0
  // and back to 1. The reverse order would leave 0. The ordinary quest simply grows to 2.
  EXPECT_EQ(ValueOf(1), 1);
  EXPECT_EQ(ValueOf(2), 2);
}

TEST_F(QuestsTest, ReachingLevelsCountsTheLevelNumberAndOnlyLandingOnTheGoalAnnounces) {
  Start({MakeQuest(1, QT::PassLevel, 5, 7)});
  manager->SetCurrentLevel(3);
  // The value becomes the level number itself; it does not go up by one for each level.
  EXPECT_EQ(ValueOf(1), 3);
  manager->SetCurrentLevel(6);  // a wormhole jump, say
  EXPECT_EQ(ValueOf(1), 6);
  // The jump from 3 to 6 never lands on the goal of 5, so nothing is announced. The completion
  // check accepts a value beyond the goal, and the reward of 7 is paid all the same.
  EXPECT_EQ(completeEvents, 0);
  EXPECT_FALSE(quests->AnyQuestCompletedThisRun());
  quests->CheckQuestsCompletition();
  EXPECT_EQ(quests->CompletedQuestsIds(), (std::vector<int>{1}));
  EXPECT_EQ(player->Experience(), 7);
}

TEST_F(QuestsTest, AReachedGoalAnnouncesOnceAndIsRememberedForTheRun) {
  Start({MakeQuest(1, QT::CollectGems, 2)});
  std::vector<std::pair<std::string, int>> names;
  // Handed to the event as the subscription's owner. Being declared after `names`, it is destroyed
  // before the vector the lambda writes to.
  engine::Object listener;
  QuestManager::questCompleteName().AddListener([&](const std::string& d, int n) { names.emplace_back(d, n); }, &listener);
  StartRun();
  // Two gems reach the goal and two more go past it, without a second announcement.
  for (int i = 0; i < 4; ++i) worm()->AddGems(1);
  EXPECT_EQ(completeEvents, 1);
  EXPECT_EQ(names, (std::vector<std::pair<std::string, int>>{{"quest 1", 0}}));
  EXPECT_TRUE(quests->AnyQuestCompletedThisRun());
  Step(5);
  EXPECT_EQ(Count("Quest complete!"), 1) << "the HUD's caption";
  manager->ResetGame(false);
  EXPECT_FALSE(quests->AnyQuestCompletedThisRun());
}

TEST_F(QuestsTest, AOneRunGoalMustBeReachedWithinOneRun) {
  Start({MakeQuest(1, QT::CollectGems, 10, 3, true)});
  StartRun();
  for (int i = 0; i < 7; ++i) worm()->AddGems(1);
  NewRun();
  EXPECT_EQ(ValueOf(1), 0);
  // The two runs collect 14 gems together, more than the goal of 10, but neither reaches it alone.
  for (int i = 0; i < 7; ++i) worm()->AddGems(1);
  quests->CheckQuestsCompletition();
  EXPECT_TRUE(quests->CompletedQuestsIds().empty());
  NewRun();
  for (int i = 0; i < 10; ++i) worm()->AddGems(1);
  // Left without the quests screen (the pause screen's exit): the next run keeps the reached goal.
  NewRun();
  EXPECT_EQ(ValueOf(1), 10);
  quests->CheckQuestsCompletition();
  EXPECT_EQ(quests->CompletedQuestsIds(), (std::vector<int>{1}));
}

// ---- Completing ----

TEST_F(QuestsTest, ACompletedPassLevelQuestIsFollowedByTheNextPassLevelQuest) {
  Start({MakeQuest(1, QT::PassLevel, 2), MakeQuest(2, QT::CollectLeaves, 5), MakeQuest(3, QT::PassLevel, 4),
         MakeQuest(4, QT::CollectGems, 5), MakeQuest(5, QT::PassLevel, 6), MakeQuest(6, QT::Die, 1)});
  // Quest 3 is held back at first because quest 1 is already an active `PassLevel` quest.
  EXPECT_EQ(ActiveIds(), (std::vector<int>{1, 2, 4}));
  manager->SetCurrentLevel(2);
  quests->CheckQuestsCompletition();
  // The finished entry is removed and its successor goes to the end. Quest 3 is the next
  // `PassLevel` quest in the catalogue.
  EXPECT_EQ(ActiveIds(), (std::vector<int>{2, 4, 3}));
  // Another kind uses the selection rule: the Die quest differs from every active one.
  StartRun();
  for (int i = 0; i < 5; ++i) worm()->Eat(nullptr, 1);
  quests->CheckQuestsCompletition();
  // Quest 5 comes earlier in the catalogue, but its kind is already active through quest 3, so 6
  // is chosen.
  EXPECT_EQ(ActiveIds(), (std::vector<int>{4, 3, 6}));
}

TEST_F(QuestsTest, TwoQuestsCompletedAtOnceBothPayAndAreReplaced) {
  // The third quest needs three deaths and stays active, so the check has to replace the entries
  // before it without disturbing it. The two rewards, 5 and 7, make the 12 experience below.
  Start({MakeQuest(1, QT::CollectLeaves, 2, 5), MakeQuest(2, QT::CollectGems, 1, 7), MakeQuest(3, QT::Die, 3, 1),
         MakeQuest(4, QT::Revive, 1), MakeQuest(5, QT::PerfectLevels, 1)});
  StartRun();
  worm()->Eat(nullptr, 1);
  worm()->Eat(nullptr, 1);
  worm()->AddGems(1);
  quests->CheckQuestsCompletition();
  EXPECT_EQ(player->Experience(), 12);
  // Going backwards lets an entry be removed without shifting those still to be visited.
  EXPECT_EQ(quests->CompletedQuestsIds(), (std::vector<int>{2, 1})) << "from the last entry to the first";
  EXPECT_EQ(ActiveIds(), (std::vector<int>{3, 4, 5}));
  ASSERT_TRUE(std::filesystem::exists(SaveFile()));
}

// ---- The save file ----

TEST_F(QuestsTest, ProgressSurvivesASaveAndALaunchInTheMiddleOfAQuest) {
  const std::vector<Quest> catalogue = {MakeQuest(1, QT::CollectLeaves, 10), MakeQuest(2, QT::CollectGems, 1),
                                        MakeQuest(3, QT::Die, 5, 1, true), MakeQuest(4, QT::Revive, 2)};
  Start(catalogue);
  StartRun();
  for (int i = 0; i < 7; ++i) worm()->Eat(nullptr, 1);
  worm()->AddGems(1);
  worm()->DiscardImmortality();  // the growth's grace
  worm()->Die(false);
  // The file is written only when a quest completes. Finishing the gem quest therefore also stores
  // the 7 leaves and the one death of the unfinished quests.
  quests->CheckQuestsCompletition();  // completes 2 and saves
  Relaunch(catalogue);
  // Quest 4 took the place of the completed 2 and was stored with the others.
  EXPECT_EQ(ActiveIds(), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(ValueOf(1), 7);
  EXPECT_EQ(ValueOf(3), 1) << "a one-run quest loses its progress only when a run starts";
  EXPECT_EQ(quests->CompletedQuestsIds(), (std::vector<int>{2}));
  // 7 of 10 leaves.
  EXPECT_FLOAT_EQ(quests->GetActiveQuestProgress(1), 0.7f);
}

TEST_F(QuestsTest, ASavedQuestTheCatalogueLacksIsDroppedWithALogLine) {
  QuestsData data = NewQuestsData();
  // The first number of an entry is the quest's id, the second its kind and the last the value
  // reached.
  data.activeQuestsData = std::vector<ActiveQuestData>{{99, 1, false, 4}, {2, 3, false, 1}};
  ASSERT_TRUE(SaveQuestsData(SaveFile(), data));
  Start({MakeQuest(1, QT::CollectLeaves, 10), MakeQuest(2, QT::CollectGems, 5), MakeQuest(3, QT::Die, 5)});
  // The known entry keeps its progress and moves to the front; the free places are then filled
  // from the catalogue up to three.
  EXPECT_EQ(ActiveIds(), (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(ValueOf(2), 1);
  EXPECT_TRUE(Logged("the active quest 99 is not in the catalogue; dropped"));
}

TEST_F(QuestsTest, ASavedKindOutsideTheEnumerationIsLoggedAndCountsNothing) {
  QuestsData data = NewQuestsData();
  // The id is in the catalogue, but the stored kind, 40, is no member of `QuestType`.
  data.activeQuestsData = std::vector<ActiveQuestData>{{1, 40, false, 0}};
  ASSERT_TRUE(SaveQuestsData(SaveFile(), data));
  Start({MakeQuest(1, QT::CollectLeaves, 10)});
  EXPECT_TRUE(Logged("40 quests not supported! Take your ass down here and write logic for it!"));
  EXPECT_EQ(ActiveIds(), (std::vector<int>{1})) << "the entry stays";
  StartRun();
  worm()->Eat(nullptr, 1);
  // Counting follows the kind stored in the entry. The catalogue lists quest 1 as a leaf quest,
  // yet the leaf just eaten does not move it.
  EXPECT_EQ(ValueOf(1), 0);
}

TEST_F(QuestsTest, AnUnreadableFileIsKeptAsideAndAFreshRecordUsed) {
  // The stream below does not create missing directories.
  std::filesystem::create_directories(SaveFile().parent_path());
  { std::ofstream(SaveFile(), std::ios::binary) << "not a quests record"; }
  Start({MakeQuest(1, QT::CollectLeaves, 10), MakeQuest(2, QT::CollectGems, 5), MakeQuest(3, QT::Die, 5)});
  EXPECT_EQ(ActiveIds(), (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(std::filesystem::exists(SaveFile())) << "moved aside, not overwritten";
  // Looks for a name that merely begins with "quests.dat", leaving the ending open. The save file
  // itself was just shown to be gone, so a match is the file that was moved aside.
  bool aside = false;
  for (const auto& entry : std::filesystem::directory_iterator(SaveFile().parent_path()))
    aside |= entry.path().filename().string().rfind("quests.dat", 0) == 0;
  EXPECT_TRUE(aside) << "the unreadable file is kept";
}

}  // namespace
}  // namespace quimbly::test
