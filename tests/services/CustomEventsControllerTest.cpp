// The analytics events as the outside services receive them: every happening under its name to
// the three plain sinks in their order, with its parameters, then its game-analytics events.
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/device/DeviceFakes.h"
#include "platform/device/Devices.h"
#include "services/CustomEventsController.h"

namespace quimbly::test {
namespace {

// Holds a controller over fake devices. The tests call its handlers directly and tick no frame, so
// a handler has to send its events before it returns. Calls() then turns what the fakes recorded
// into texts, and Plain and Join build the lists to compare them with.
class CustomEventsTest : public ::testing::Test {
 protected:
  CustomEventsTest() {
    // The fakes go in before the controller is created, so even an event sent while it is being
    // added would land in them.
    fakes = engine::InstallFakeDevices();
    scene.MakeActive();
    events = scene.CreateGameObject("CustomEventsController")->AddComponent<CustomEventsController>();
  }
  // The device layer is shared by the whole process, so the fakes are taken out again before the
  // next test.
  ~CustomEventsTest() override { engine::Devices::Reset(); }

  // "sink kind name {key=value, ...}", ints bare and texts quoted, in the order sent.
  std::vector<std::string> Calls() const {
    std::vector<std::string> calls;
    // Walks everything recorded since the start or the last clear(), across the sinks, so the
    // comparison covers the order between services as well as the content.
    for (const engine::AnalyticsEvent& e : fakes.analytics->events) {
      std::string call = e.sink + " " + e.kind + " " + e.name;
      if (!e.parameters.empty()) {
        call += " {";
        for (std::size_t i = 0; i < e.parameters.size(); ++i) {
          const engine::AnalyticsValue& v = e.parameters[i].value;
          // The separator goes in front of each parameter except the first.
          call += (i ? ", " : "") + e.parameters[i].key + "=";
          // Bare against quoted is what lets a test tell a number from a text: the same level
          // reads {Level=7} in one sink and {Level="7"} in another. A value of neither type would
          // leave just "key=" and fail the comparison.
          if (const auto* n = std::get_if<std::int64_t>(&v)) call += std::to_string(*n);
          else if (const auto* s = std::get_if<std::string>(&v)) call += "\"" + *s + "\"";
        }
        call += "}";
      }
      calls.push_back(call);
    }
    return calls;
  }
  // The three plain sinks for one happening without parameters.
  static std::vector<std::string> Plain(const std::string& name) {
    // The kind differs by sink although the name is the same, and the order here is the order the
    // controller must send in.
    return {"engine customEvent " + name, "attribution richEvent " + name, "appAnalytics logEvent " + name};
  }
  // The first list is taken by value and extended, so a temporary from Plain can be passed
  // straight in and a named list stays unchanged for the caller.
  static std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }

  engine::Scene scene;
  engine::FakeDevices fakes;
  CustomEventsController* events = nullptr;
};

TEST_F(CustomEventsTest, ReachingLevelTwoReportsLevelOne) {
  // The handler is given the level just reached, so the completed one is a step lower: 2 gives 1,
  // both in the plain name and in "Level1".
  events->OnLevelComplete(2);
  EXPECT_EQ(Calls(), Join(Plain("Level completed: 1"),
                          {R"(gameAnalytics progressionEvent Level1 {status="Complete", level="Level1"})"}));
}

TEST_F(CustomEventsTest, ExitAfterDeathAtLevelSevenSendsBothEventsWithTheRunsTakings) {
  // Level 7 with 3 gems and 12 leaves gives six events: the three plain ones, the failed
  // progression, then one resource event per currency, gems first. Both takings are a "Source",
  // with the level as the item id.
  events->OnExitAfterDeath(7, 3, 12);
  // This event carries the level inside its name and has no parameters. The record is not cleared
  // in between, so the list also proves that its three events follow the six of the first call.
  events->OnExitAfterDeathLevel(7);
  EXPECT_EQ(Calls(), Join(std::vector<std::string>{
                              "engine customEvent Exit after death {Level=7}",
                              R"(attribution richEvent Exit after death {Level="7"})",
                              "appAnalytics logEvent Exit after death {Level=7}",
                              R"(gameAnalytics progressionEvent Level7 {status="Fail", level="Level7"})",
                              R"(gameAnalytics resourceEvent CompleteLevel {flow="Source", currency="Gems", amount=3, itemType="CompleteLevel", itemId="7"})",
                              R"(gameAnalytics resourceEvent CompleteLevel {flow="Source", currency="Leaves", amount=12, itemType="CompleteLevel", itemId="7"})",
                          },
                          Plain("Level_7 Exit after death")));
}

TEST_F(CustomEventsTest, TheThirdQuestKeepsTheSpaceBeforeTheColon) {
  // The name itself ends in a space and Calls() adds another before the brace, hence two spaces in
  // the plain events and one before the colon in the design event. The number 3 goes only to the
  // "Completed Quests" count.
  events->OnQuestCompleted("Eat 30 leaves", 3);
  EXPECT_EQ(Calls(), (std::vector<std::string>{
                         R"(engine customEvent Completed quest  {QuestName="Eat 30 leaves"})",
                         R"(attribution richEvent Completed quest  {QuestName="Eat 30 leaves"})",
                         R"(appAnalytics logEvent Completed quest  {QuestName="Eat 30 leaves"})",
                         "gameAnalytics designEvent Completed quest :Eat 30 leaves",
                         "gameAnalytics designEvent Completed Quests:3",
                     }));
}

TEST_F(CustomEventsTest, EggsReportTheirRarityAndAVideoEggNoResource) {
  // The second argument becomes the "Have Accessories" count. A video egg at price 0 is paid for
  // by watching, so an ad event takes the place where a bought egg has its resource event.
  events->OnEggPurchased("Video", 4, "Gems", 0);
  EXPECT_EQ(Calls(), Join(Plain("VideoEggPurchased"),
                          {"gameAnalytics designEvent EggPurchased:Video", "gameAnalytics designEvent Have Accessories:4",
                           R"(gameAnalytics adEvent VideoEgg {action="RewardReceived", adType="RewardedVideo", sdkName="DefaultSDK", placement="VideoEgg"})"}));
  // Without clearing, the next comparison would still contain the six events of the video egg.
  fakes.analytics->events.clear();
  // Spending is a "Sink": 900 leaves go out, with the rarity as the item id.
  events->OnEggPurchased("Rare", 5, "Leaves", 900);
  EXPECT_EQ(Calls(), Join(Plain("RareEggPurchased"),
                          {"gameAnalytics designEvent EggPurchased:Rare", "gameAnalytics designEvent Have Accessories:5",
                           R"(gameAnalytics resourceEvent Egg {flow="Sink", currency="Leaves", amount=900, itemType="Egg", itemId="Rare"})"}));
}

TEST_F(CustomEventsTest, OnlyRevivesAfterTheFirstReportTheirGems) {
  // With no revive before it, even a price of 5 gems leads to no resource event, just the three
  // plain ones.
  events->OnRevive(3, 0, 5);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"engine customEvent Revive {Level=3}",
                                               R"(attribution richEvent Revive {Level="3"})",
                                               "appAnalytics logEvent Revive {Level=3}"}));
  fakes.analytics->events.clear();
  // The middle argument is now 1 and turns up as the item id, while the 10 gems become the amount.
  events->OnRevive(3, 1, 10);
  // Index 3 is read next, so the count is asserted first. The three plain events fill 0 to 2.
  ASSERT_EQ(Calls().size(), 4u);
  EXPECT_EQ(Calls()[3], R"(gameAnalytics resourceEvent Revive {flow="Sink", currency="Gems", amount=10, itemType="Revive", itemId="1"})");
}

TEST_F(CustomEventsTest, HappeningsWithADesignOrAdEventOfTheirOwn) {
  struct Case {
    // A pointer to a member function fits here because std::function passes the controller
    // reference as the object to call it on.
    std::function<void(CustomEventsController&)> handler;
    const char* name;
    // Empty means that the three plain events are the whole output.
    std::string gameAnalytics;
  };
  const std::string ad = R"(gameAnalytics adEvent %s {action="RewardReceived", adType="RewardedVideo", sdkName="DefaultSDK", placement="%s"})";
  const auto Ad = [&](const std::string& placement) {
    std::string s = ad;
    // Replaces both placeholders, the event name and the placement, with the same text. The loop
    // ends because no placement used here contains "%s" itself.
    for (std::size_t at; (at = s.find("%s")) != std::string::npos;) s.replace(at, 2, placement);
    return s;
  };
  // The placement is often unlike the plain name, so it is spelled out: "RewardedAds_GemsInShop"
  // reports "Rubies", and the finished tutorial counts as level 0.
  const Case cases[] = {
      {&CustomEventsController::OnShopOpened, "Opened Shop", "gameAnalytics designEvent Opened Shop"},
      {&CustomEventsController::OnRewardedAdsGemsInShop, "RewardedAds_GemsInShop", Ad("Rubies")},
      {&CustomEventsController::OnTailIncreased, "RewardedAds_TailIncreased", Ad("TailIncrease")},
      {&CustomEventsController::OnRewardedAdsRevive, "RewardedAds_Revive", Ad("Revive")},
      {&CustomEventsController::OnSuperRubyCollected, "Super Ruby Collected", "gameAnalytics designEvent Super Ruby Collected"},
      {&CustomEventsController::OnSuperRubyDoubled, "Super Ruby Doubled", Ad("DoubleRuby")},
      {&CustomEventsController::OnLevelChestDoubled, "Level Chest Doubled", Ad("DoubleChest")},
      {&CustomEventsController::OnShareLook, "Share Look", "gameAnalytics designEvent Share Look"},
      {&CustomEventsController::OnOpenedFromPush, "Opened From Push", "gameAnalytics designEvent Opened From Push"},
      {&CustomEventsController::OnPushYes, "Push Yes", "gameAnalytics designEvent Push Yes"},
      {&CustomEventsController::OnTutorialComplete, "TutorialComplete",
       R"(gameAnalytics progressionEvent Level0 {status="Complete", level="Level0"})"},
      {&CustomEventsController::OnGameStarted, "StartRun", ""},
      {&CustomEventsController::OnTutorialFirstObstacleAvoided, "Tutorial_FirstObstacleAvoided", ""},
      {&CustomEventsController::OnTutorialSecondObstacleAvoided, "Tutorial_SecondObstacleAvoided", ""},
  };
  for (const Case& c : cases) {
    // Clearing per case keeps a failure tied to the handler named in its message.
    fakes.analytics->events.clear();
    c.handler(*events);
    std::vector<std::string> expected = Plain(c.name);
    if (!c.gameAnalytics.empty()) expected.push_back(c.gameAnalytics);
    EXPECT_EQ(Calls(), expected) << c.name;
  }
  fakes.analytics->events.clear();
  // Stands outside the table because it sends two game-analytics events, a design event and then
  // an ad event, and a case has room for one.
  events->OnWormhole();
  EXPECT_EQ(Calls(), Join(Plain("Wormhole"), {"gameAnalytics designEvent Wormhole", Ad("StartGameWormhole")}));
}

TEST_F(CustomEventsTest, IdsAndCountsGoAsNumbersAndTexts) {
  // Five handlers run without a clear between them, giving 5, 4, 4, 1 and 1 events, fifteen in one
  // list. The skin number 4 stays a number for two plain sinks and becomes a text for attribution;
  // the 2 shows up only in "Have Skins".
  events->OnSkinAdded(4, 2);
  // The day becomes part of the event name instead of a parameter.
  events->OnDailyRewardCollected(3);
  // The skill's own colon is passed on unescaped, so the design event has two: "Skill Got
  // :Hallelujah:2".
  events->OnSkillUpgraded("Hallelujah:2");
  // This call and the next reach game analytics alone. A click is told apart from a watched video
  // by the action "Clicked" in place of "RewardReceived".
  events->OnRewardedVideoClick("Revive");
  events->OnAdEnabled("VideoEgg");
  EXPECT_EQ(Calls(), (std::vector<std::string>{
                         "engine customEvent Got Skin  {SkinNumberInWardrobe=4}",
                         R"(attribution richEvent Got Skin  {SkinNumberInWardrobe="4"})",
                         "appAnalytics logEvent Got Skin  {SkinNumberInWardrobe=4}",
                         "gameAnalytics designEvent Got Skin :4",
                         "gameAnalytics designEvent Have Skins:2",
                         "engine customEvent Daily Reward 3",
                         "attribution richEvent Daily Reward 3",
                         "appAnalytics logEvent Daily Reward 3",
                         "gameAnalytics designEvent Daily Reward 3",
                         R"(engine customEvent Skill Got  {SkillName="Hallelujah:2"})",
                         R"(attribution richEvent Skill Got  {SkillName="Hallelujah:2"})",
                         R"(appAnalytics logEvent Skill Got  {SkillName="Hallelujah:2"})",
                         "gameAnalytics designEvent Skill Got :Hallelujah:2",
                         R"(gameAnalytics adEvent Revive {action="Clicked", adType="RewardedVideo", sdkName="DefaultSDK", placement="Revive"})",
                         "gameAnalytics designEvent AdEnabled:VideoEgg",
                     }));
}

}  // namespace
}  // namespace quimbly::test
