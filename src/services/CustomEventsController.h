#pragma once
// Turns game happenings into analytics events: each one goes under the same name to the engine's
// analytics, the install attribution and the app analytics (in that order), and most also send
// game-analytics events. The names, parameter keys and value texts are read by the outside
// services: they must not change.
//
// SubscribeTo wires the sources below the services (the game flow, the tutorial, ads and
// notifications); the scene wires the higher ones (worm, screens, inventory, quests, skills) to
// the On... handlers, which take what the event carries.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/device/AnalyticsSink.h"

namespace quimbly {

class GameManager;
class TutorialManager;

class CustomEventsController : public engine::Component {
 public:
  // One of the three plain sinks' parameters: ints go as numbers (as decimal text to attribution).
  using Parameters = std::vector<engine::AnalyticsParameter>;

  void SubscribeTo(GameManager& manager, TutorialManager* tutorial);

  // The game flow.
  void OnGameStarted();
  void OnLevelComplete(int currentLevel);
  void OnTailIncreased();
  void OnRewardedAdsRevive();
  void OnTutorialComplete();
  // A revive; `revivesBefore` is the run's count before this one, `price` its gem price.
  void OnRevive(int currentLevel, int revivesBefore, int price);
  // The game-over screen's exit: the two listeners, in this order.
  void OnExitAfterDeath(int currentLevel, int wormGems, int wormFood);
  void OnExitAfterDeathLevel(int currentLevel);
  void OnTutorialFirstObstacleAvoided();
  void OnTutorialSecondObstacleAvoided();

  // Cosmetics, quests and skills.
  void OnEggPurchased(const std::string& rarity, int ownedAccessories, const std::string& priceCurrency, int price);
  void OnQuestCompleted(const std::string& description, int completedQuests);
  void OnSkillUpgraded(const std::string& skillAndLevel);
  void OnSkinAdded(int skinId, int ownedSkins);
  void OnSkinPutOn(int skinId);
  void OnAccessoryPutOn(int accessoryId);

  // Screens and services.
  void OnShopOpened();
  void OnRewardedAdsGemsInShop();
  void OnSuperRubyCollected();
  void OnSuperRubyDoubled();
  void OnLevelChestDoubled();
  void OnShareLook();
  void OnOpenedFromPush();
  void OnDailyRewardCollected(int day);
  void OnPushYes();
  void OnWormhole();
  void OnRewardedVideoClick(const std::string& placement);
  void OnAdEnabled(const std::string& placement);

  // The three plain sinks, in their order.
  static void Report(const std::string& name, const Parameters& parameters = {});

 private:
  GameManager* Manager() const;
  int CurrentLevel() const;
};

}  // namespace quimbly
