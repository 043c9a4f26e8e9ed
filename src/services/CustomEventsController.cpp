/*
 * Maps each game event to the names and values the analytics services receive. SubscribeTo hooks
 * the handlers to their sources; a handler then builds its texts, passes them to Report for the
 * three plain sinks, and adds progression, resource, design or ad events for game analytics where
 * they apply. Only OnRewardedVideoClick and OnAdEnabled bypass Report. The class keeps no state of
 * its own: the current level is read from the game manager, the other values arrive as arguments.
 */
#include "services/CustomEventsController.h"

#include "game_flow/GameManager.h"
#include "game_flow/TutorialManager.h"
#include "platform/device/AnalyticsServices.h"
#include "services/AdsAvailabilityDisabler.h"
#include "services/AdsController.h"
#include "services/EnableNotificationsScreen.h"
#include "services/PushNotificationsController.h"

namespace quimbly {

using engine::AnalyticsValue;
using engine::GameAnalytics;

namespace {
// Turns a parameter value into text for attribution, which takes strings only. The integer 3 gives
// "3"; a double gets std::to_string's six decimals, so 1.5 gives "1.500000".
std::string Text(const AnalyticsValue& value) {
  if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&value)) return std::to_string(*d);
  return std::get<std::string>(value);
}
// Widens to 64 bits explicitly, so the value lands in the variant's integer alternative that Text
// looks for first.
engine::AnalyticsParameter Int(const char* key, int value) { return {key, static_cast<std::int64_t>(value)}; }
engine::AnalyticsParameter Str(const char* key, std::string value) { return {key, std::move(value)}; }
// Joins two parts with a colon and changes neither, so a trailing space in the first part stays in
// the event name: "Got Skin " and "12" give "Got Skin :12".
std::string Pair(const std::string& first, const std::string& second) { return first + ":" + second; }
}  // namespace

// Sends one event to the three sinks, each in its own form. The engine's analytics gets the
// parameters as they are, attribution gets them as text, and the app analytics gets only the first
// one. For "Revive" with Level 3, attribution receives "3" and the others the number 3. A second
// parameter would never reach the app analytics, so the most important one belongs first.
void CustomEventsController::Report(const std::string& name, const Parameters& parameters) {
  engine::EngineAnalytics::CustomEvent(name, parameters);
  std::vector<std::pair<std::string, std::string>> texts;
  for (const engine::AnalyticsParameter& p : parameters) texts.emplace_back(p.key, Text(p.value));
  engine::AttributionAnalytics::RichEvent(name, texts);
  // An empty list must take this branch, since front() on an empty vector is undefined.
  if (parameters.empty()) engine::AppAnalytics::LogEvent(name);
  else engine::AppAnalytics::LogEvent(name, parameters.front().key, parameters.front().value);
}

GameManager* CustomEventsController::Manager() const { return GameManager::Instance(); }

// Reads the level at the moment of the call; it is 0 while there is no game manager.
int CustomEventsController::CurrentLevel() const {
  const GameManager* manager = Manager();
  return manager ? manager->CurrentLevel() : 0;
}

void CustomEventsController::SubscribeTo(GameManager& manager, TutorialManager* tutorial) {
  // In the order of the events' table; the revive and the game-over exit are wired by the scene.
  manager.GameStartedAddListener(this, &CustomEventsController::OnGameStarted);
  // A null tutorial is allowed: its completion is then simply not reported.
  if (tutorial) tutorial->TutorialCompleteAddListener(this, &CustomEventsController::OnTutorialComplete);
  // The lambda fetches the level when the event fires. Reading it here instead would freeze the
  // level that was current at subscription.
  manager.LevelCompleteAddListener([this] { OnLevelComplete(CurrentLevel()); }, this);
  manager.TailIncreasedAddListener(this, &CustomEventsController::OnTailIncreased);
  manager.OnRewardedAdsReviveAddListener(this, &CustomEventsController::OnRewardedAdsRevive);
  AdsController::OnRewardedVideoClickAddListener(
      [this](const std::string& placement) { OnRewardedVideoClick(placement); }, this);
  // The enum value becomes its placement name here, so this event uses the same texts as requests
  // made with the enum.
  AdsAvailabilityDisabler::OnEnableAddListener(
      [this](AdsController::Placement placement) { OnAdEnabled(AdsController::PlacementName(placement)); }, this);
  PushNotificationsController::onOpenedFromPush.AddListener(this, &CustomEventsController::OnOpenedFromPush);
  EnableNotificationsScreen::onPushYes.AddListener(this, &CustomEventsController::OnPushYes);
}

void CustomEventsController::OnGameStarted() { Report("StartRun"); }

void CustomEventsController::OnRevive(int currentLevel, int revivesBefore, int price) {
  Report("Revive", {Int("Level", currentLevel)});
  // Gem spending is recorded only from the run's second revive on. With revivesBefore 0 just the
  // plain event goes out; with revivesBefore 2 and price 20, a sink of 20 "Gems" is sent for item
  // "Revive" with the id "2".
  if (revivesBefore != 0)
    GameAnalytics::ResourceEvent(GameAnalytics::FlowType::Sink, "Gems", price, "Revive", std::to_string(revivesBefore));
}

void CustomEventsController::OnTutorialComplete() {
  Report("TutorialComplete");
  GameAnalytics::ProgressionEvent(GameAnalytics::ProgressionStatus::Complete, "Level0");
}

// Closes the run in game analytics: the level counts as failed, and the gems and food of the run
// are booked as income. Both bookings carry the type "CompleteLevel" although the run ended in
// death, with the level number as their id.
void CustomEventsController::OnExitAfterDeath(int currentLevel, int wormGems, int wormFood) {
  const std::string level = std::to_string(currentLevel);
  Report("Exit after death", {Int("Level", currentLevel)});
  GameAnalytics::ProgressionEvent(GameAnalytics::ProgressionStatus::Fail, "Level" + level);
  GameAnalytics::ResourceEvent(GameAnalytics::FlowType::Source, "Gems", wormGems, "CompleteLevel", level);
  GameAnalytics::ResourceEvent(GameAnalytics::FlowType::Source, "Leaves", wormFood, "CompleteLevel", level);
}

// Puts the level into the event name itself, for example "Level_7 Exit after death", where
// OnExitAfterDeath sends it as a parameter.
void CustomEventsController::OnExitAfterDeathLevel(int currentLevel) {
  Report("Level_" + std::to_string(currentLevel) + " Exit after death");
}

void CustomEventsController::OnEggPurchased(const std::string& rarity, int ownedAccessories,
                                            const std::string& priceCurrency, int price) {
  Report(rarity + "EggPurchased");
  GameAnalytics::DesignEvent("EggPurchased:" + rarity);
  GameAnalytics::DesignEvent("Have Accessories:" + std::to_string(ownedAccessories));
  // A "Video" egg is paid for by watching, so it counts as an ad reward and price and currency are
  // ignored. Any other rarity is booked as spending in the given currency.
  if (rarity == "Video") GameAnalytics::AdEvent(GameAnalytics::AdAction::RewardReceived, "VideoEgg");
  else GameAnalytics::ResourceEvent(GameAnalytics::FlowType::Sink, priceCurrency, price, "Egg", rarity);
}

// The level passed in is the one after the level just finished, so 1 is subtracted: 5 reports
// "Level completed: 4" and completes "Level4".
void CustomEventsController::OnLevelComplete(int currentLevel) {
  const std::string passed = std::to_string(currentLevel - 1);
  Report("Level completed: " + passed);
  GameAnalytics::ProgressionEvent(GameAnalytics::ProgressionStatus::Complete, "Level" + passed);
}

void CustomEventsController::OnTailIncreased() {
  Report("RewardedAds_TailIncreased");
  GameAnalytics::AdEvent(GameAnalytics::AdAction::RewardReceived, "TailIncrease");
}

void CustomEventsController::OnRewardedAdsRevive() {
  Report("RewardedAds_Revive");
  GameAnalytics::AdEvent(GameAnalytics::AdAction::RewardReceived, "Revive");
}

// The description goes to the plain sinks as a parameter but into the event name for game
// analytics, which also gets the running total, for example "Completed Quests:3".
void CustomEventsController::OnQuestCompleted(const std::string& description, int completedQuests) {
  Report("Completed quest ", {Str("QuestName", description)});
  GameAnalytics::DesignEvent(Pair("Completed quest ", description));
  GameAnalytics::DesignEvent("Completed Quests:" + std::to_string(completedQuests));
}

void CustomEventsController::OnSkillUpgraded(const std::string& skillAndLevel) {
  Report("Skill Got ", {Str("SkillName", skillAndLevel)});
  GameAnalytics::DesignEvent(Pair("Skill Got ", skillAndLevel));
}

// Sends two design events: which skin was gained, and how many are owned now.
void CustomEventsController::OnSkinAdded(int skinId, int ownedSkins) {
  Report("Got Skin ", {Int("SkinNumberInWardrobe", skinId)});
  GameAnalytics::DesignEvent(Pair("Got Skin ", std::to_string(skinId)));
  GameAnalytics::DesignEvent(Pair("Have Skins", std::to_string(ownedSkins)));
}

void CustomEventsController::OnSkinPutOn(int skinId) {
  Report("Skin Put On ", {Int("SkinNumberInWardrobe", skinId)});
  GameAnalytics::DesignEvent(Pair("Skin Put On ", std::to_string(skinId)));
}

void CustomEventsController::OnAccessoryPutOn(int accessoryId) {
  Report("Accessory Put On ", {Int("AccessoryNumberInWardrobe", accessoryId)});
  GameAnalytics::DesignEvent(Pair("Accessory Put On ", std::to_string(accessoryId)));
}

void CustomEventsController::OnTutorialFirstObstacleAvoided() { Report("Tutorial_FirstObstacleAvoided"); }
void CustomEventsController::OnTutorialSecondObstacleAvoided() { Report("Tutorial_SecondObstacleAvoided"); }

void CustomEventsController::OnShopOpened() {
  Report("Opened Shop");
  GameAnalytics::DesignEvent("Opened Shop");
}

void CustomEventsController::OnRewardedAdsGemsInShop() {
  Report("RewardedAds_GemsInShop");
  GameAnalytics::AdEvent(GameAnalytics::AdAction::RewardReceived, "Rubies");
}

void CustomEventsController::OnSuperRubyCollected() {
  Report("Super Ruby Collected");
  GameAnalytics::DesignEvent("Super Ruby Collected");
}

void CustomEventsController::OnSuperRubyDoubled() {
  Report("Super Ruby Doubled");
  GameAnalytics::AdEvent(GameAnalytics::AdAction::RewardReceived, "DoubleRuby");
}

void CustomEventsController::OnLevelChestDoubled() {
  Report("Level Chest Doubled");
  GameAnalytics::AdEvent(GameAnalytics::AdAction::RewardReceived, "DoubleChest");
}

void CustomEventsController::OnShareLook() {
  Report("Share Look");
  GameAnalytics::DesignEvent("Share Look");
}

void CustomEventsController::OnOpenedFromPush() {
  Report("Opened From Push");
  GameAnalytics::DesignEvent("Opened From Push");
}

// The day is part of the name, so each day is a separate event, such as "Daily Reward 3".
void CustomEventsController::OnDailyRewardCollected(int day) {
  const std::string name = "Daily Reward " + std::to_string(day);
  Report(name);
  GameAnalytics::DesignEvent(name);
}

void CustomEventsController::OnPushYes() {
  Report("Push Yes");
  GameAnalytics::DesignEvent("Push Yes");
}

// Counted twice in game analytics, as a design event and as a received ad reward.
void CustomEventsController::OnWormhole() {
  Report("Wormhole");
  GameAnalytics::DesignEvent("Wormhole");
  GameAnalytics::AdEvent(GameAnalytics::AdAction::RewardReceived, "StartGameWormhole");
}

// The text comes straight from the video request, so a requester's placement text becomes the name
// seen in game analytics.
void CustomEventsController::OnRewardedVideoClick(const std::string& placement) {
  GameAnalytics::AdEvent(GameAnalytics::AdAction::Clicked, placement);
}

void CustomEventsController::OnAdEnabled(const std::string& placement) {
  GameAnalytics::DesignEvent("AdEnabled:" + placement);
}

}  // namespace quimbly
