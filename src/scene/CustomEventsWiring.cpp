/*
 * Connects game events to the analytics reporter, turning each into a call with the numbers known
 * at that moment. Some sources are static events that need no object here, while others belong to
 * the worm, the player's inventory or a screen and are wired only if that object is found now.
 * BuildCustomEvents therefore has to run after those objects are built, or their events go
 * unreported. Worms are the exception: a listener on the manager wires each new one as it spawns.
 */
#include "scene/CustomEventsWiring.h"

#include <string>

#include "cosmetics/screens/EggsScreen.h"
#include "cosmetics/screens/PostcardGenerator.h"
#include "cosmetics/screens/StartScreen.h"
#include "game_flow/GameManager.h"
#include "game_flow/TutorialManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "progress/PlayerStuff.h"
#include "quests/QuestManager.h"
#include "rewards/BonusChestScreen.h"
#include "rewards/SuperRubyScreen.h"
#include "screens/DailyGiftScreen.h"
#include "screens/GameOverScreen.h"
#include "screens/ShopScreen.h"
#include "services/CustomEventsController.h"
#include "skills/SkillsManager.h"
#include "worm/WormController.h"

namespace quimbly {

namespace {
// Wires one worm only, and does nothing when the manager has none yet. The manager is held by
// handle, so a revive raised after it is gone is ignored.
void ListenToRevives(CustomEventsController& events, GameManager& manager) {
  WormController* worm = WormOf(manager);
  if (!worm) return;
  // Raised before the manager counts the revive: its count is the one this revive paid for.
  worm->WormRevivedAddListener(
      [&events, handle = engine::Handle<GameManager>(&manager)] {
        GameManager* gm = handle.Get();
        if (!gm) return;
        // The count from before this revive also picks the price: with no earlier revive in the
        // run, 0 is reported along with GetRevivePrice(0).
        const int before = gm->RevivesThisRun();
        events.OnRevive(gm->CurrentLevel(), before, gm->revivePricesConfig.GetRevivePrice(before));
      },
      &events);
}
}  // namespace

CustomEventsController* BuildCustomEvents(engine::Scene& scene, GameManager& manager, GameOverScreen* gameOverScreen) {
  auto* events = scene.CreateGameObject("CustomEventsController")->AddComponent<CustomEventsController>();
  events->SubscribeTo(manager, manager.gameObject().GetComponent<TutorialManager>());
  // Every run has a worm of its own: each one's revives are reported.
  ListenToRevives(*events, manager);
  // The direct call above covers a worm that already exists; this covers those spawned later.
  manager.NewWormSpawnedAddListener([events, &manager] { ListenToRevives(*events, manager); }, events);
  if (gameOverScreen) {
    // One press of exit makes two reports: this one with the level, gems and food, and the next
    // with the level alone. Without a worm, gems and food are reported as 0.
    gameOverScreen->ExitPressedAddListener(
        [events, &manager] {
          WormController* worm = WormOf(manager);
          events->OnExitAfterDeath(manager.CurrentLevel(), worm ? worm->Gems() : 0, worm ? worm->Food() : 0);
        },
        events);
    gameOverScreen->ExitPressedAddListener([events, &manager] { events->OnExitAfterDeathLevel(manager.CurrentLevel()); },
                                           events);
  }
  QuestManager::questCompleteName().AddListener(
      [events](const std::string& description, int completed) { events->OnQuestCompleted(description, completed); },
      events);
  SkillsManager::skillUpgradedName().AddListener([events](const std::string& skill) { events->OnSkillUpgraded(skill); },
                                                  events);
  // The inventory events live on the player object, so they are wired only if it already exists.
  if (PlayerStuff* player = PlayerStuff::Instance()) {
    player->newSkinAdded.AddListener(
        [events, player](int id) { events->OnSkinAdded(id, static_cast<int>(player->AvailableSkins().size())); },
        events);
    player->skinPutOn.AddListener([events](int id) { events->OnSkinPutOn(id); }, events);
    player->accessoirePutOn.AddListener([events](int id) { events->OnAccessoryPutOn(id); }, events);
  }
  ShopScreen::shopOpened.AddListener(events, &CustomEventsController::OnShopOpened);
  ShopScreen::onRewardedAdsGems.AddListener(events, &CustomEventsController::OnRewardedAdsGemsInShop);
  SuperRubyScreen::onSuperRubyCollected().AddListener(events, &CustomEventsController::OnSuperRubyCollected);
  SuperRubyScreen::onSuperRubyDoubled().AddListener(events, &CustomEventsController::OnSuperRubyDoubled);
  BonusChestScreen::onBonusChestDoubled().AddListener(events, &CustomEventsController::OnLevelChestDoubled);
  DailyGiftScreen::onRewardCollected.AddListener([events](int day) { events->OnDailyRewardCollected(day); }, events);
  TutorialManager::firstObstacleAvoided().AddListener(events, &CustomEventsController::OnTutorialFirstObstacleAvoided);
  TutorialManager::secondObstacleAvoided().AddListener(events, &CustomEventsController::OnTutorialSecondObstacleAvoided);
  PostcardGenerator::onShareLook.AddListener([events] { events->OnShareLook(); }, events);
  StartScreen::onWormhole.AddListener(events, &CustomEventsController::OnWormhole);
  // The eggs screen must already be in the scene, since it is looked up once and not retried.
  if (EggsScreen* eggs = scene.FindObjectOfType<EggsScreen>(true))
    eggs->EggPurchasedAddListener(
        [events, eggs](AccessoireRarity rarity) {
          const PlayerStuff* player = PlayerStuff::Instance();
          // Price and accessory count are read when the purchase is announced, not when the
          // listener is added. Any currency other than gems is reported as Leaves.
          const EggBoxPrice price = eggs->LastPaidPrice();
          events->OnEggPurchased(EggsScreen::RarityName(rarity),
                                 player ? static_cast<int>(player->AvailableAccessoires().size()) : 0,
                                 price.currency == Currency::Gems ? "Gems" : "Leaves", price.amount);
        },
        events);
  // The reporter belongs to an object created in the scene, so callers may ignore the returned
  // pointer, as the main scene does.
  return events;
}

}  // namespace quimbly
