/*
 * Assembles the in-run screens under one scaled canvas and connects them. BuildScreens prepares
 * the scene's systems and loads the revive prices, then calls the builders from back to front,
 * links the screens to each other, subscribes them to the manager and lists them for
 * initialisation. The order matters twice: what is built later is drawn on top, and a link can be
 * made only once both of its ends exist.
 */
#include "screens/ScreensBuilder.h"

#include "game_flow/ActiveOnlyDuringSomeGameState.h"
#include "game_flow/GameManager.h"
#include "game_flow/RevivePricesConfig.h"
#include "game_flow/ScreensInitializator.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/ui/UiAnimationBindings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "screens/DailyGiftScreen.h"
#include "screens/EndLevelEffectController.h"
#include "screens/GameOverScreen.h"
#include "screens/GameScreen.h"
#include "screens/LevelEndEffectsBuilder.h"
#include "screens/MessagePopupController.h"
#include "screens/Messages.h"
#include "screens/PauseScreen.h"
#include "screens/QuestsScreen.h"
#include "screens/QuestsScreenBuilder.h"
#include "screens/RateUsPopup.h"
#include "screens/RateUsPopupBuilder.h"
#include "screens/SafeAreaPanel.h"
#include "screens/ScreenBuilders.h"
#include "screens/ScreenKit.h"
#include "screens/SkillsScreen.h"
#include "screens/SkillsScreenBuilder.h"
#include "screens/ShopScreen.h"
#include "screens/ShopScreenBuilder.h"
#include "progress/PlayerStuff.h"
#include "screens/TopPanelScreen.h"
#include "screens/WifeAnimationController.h"

namespace quimbly {

using namespace kit;

// Appends without looking for duplicates, so a second call with the same initializer would list
// everything twice. The pointers are the set's own, so the objects must still exist at this point.
void ScreensSet::AddTo(ScreensInitializator& initializer) const {
  for (ActiveOnlyDuringSomeGameState* s : stateSwitches) initializer.stateSwitches.emplace_back(s);
  for (engine::ui::UIScreen* s : screens) initializer.screens.emplace_back(s);
}

ScreensSet BuildScreens(engine::Scene& scene, GameManager& manager, Messages& messages) {
  ScreensSet set;
  // Added only when absent, so a scene that already has a UI system keeps it.
  if (!scene.GetSystem<engine::ui::UISystem>()) scene.AddSystem<engine::ui::UISystem>();
  engine::AnimationSystem::For(scene);
  engine::RegisterUiAnimationBindings();

  // The prices are loaded straight into the manager's configuration. On failure the set is
  // returned before any object is created: its screen pointers are all null and it converts to
  // false, so the caller has to test it before using them.
  if (!RevivePricesConfig::Load(RevivePricesConfig::ASSET, manager.revivePricesConfig, &set.error)) {
    engine::Log::Error("Cannot start, the revive prices are broken: " + set.error);
    return set;
  }

  GameObject* canvas = scene.CreateGameObject("ScreensCanvas");
  canvas->AddComponent<RectTransform>();
  // All of the reference screen stays visible: taller phones get more height, tablets more width.
  canvas->AddComponent<engine::ui::CanvasScaler>()->screenMatchMode = engine::ui::CanvasScaler::ScreenMatchMode::Expand;
  canvas->AddComponent<engine::ui::Canvas>();
  // The first child of the canvas, so the HUD and best score inside it are drawn beneath the
  // panels that follow.
  GameObject* safeArea = Stretch(scene, canvas, "SafeArea");
  safeArea->AddComponent<SafeAreaPanel>();

  set.gameScreen = BuildGameScreen(scene, safeArea, set);
  // Needs the finished HUD, as the icons become part of its object.
  set.triggeredSkillsIcons = BuildTriggeredSkillsIcons(scene, &set.gameScreen->gameObject());
  BuildStartBestScore(scene, safeArea, set);
  set.endLevelEffect = BuildEndLevelEffect(scene, canvas);  // under the "Level Complete!" caption
  set.messagePopupController = BuildMessagePopup(scene, canvas);
  set.gameOverScreen = BuildGameOverScreen(scene, canvas, set);
  PauseScreen* pauseScreen = BuildPauseScreen(scene, canvas, set);  // under the wallet bar and its flights
  set.questsScreen = BuildQuestsScreen(scene, canvas);  // so are the quests
  set.skillsScreen = BuildSkillsScreen(scene, canvas);  // over the quests, which open it
  DailyGiftScreen* dailyGiftScreen = BuildDailyGiftScreen(scene, canvas);  // and the gift
  set.wifeAnimation = BuildWifeAnimation(scene, canvas);
  set.rateUsPopup = BuildRateUsPopup(scene, canvas, set);
  set.shopScreen = BuildShopScreen(scene, canvas, set);  // and the shop, under its flying gems
  set.topPanelScreen = BuildTopPanel(scene, canvas, set);
  BuildFlyIcons(scene, canvas, *set.topPanelScreen);
  // The wallet bar is built after these panels to be drawn over them, which is why their pointers
  // to it are filled in only now.
  set.gameOverScreen->topPanelScreen = set.topPanelScreen;
  pauseScreen->topPanelScreen = set.topPanelScreen;
  set.questsScreen->topPanelScreen = set.topPanelScreen;
  set.skillsScreen->topPanelScreen = set.topPanelScreen;
  // After a lost run, and from the pause panel's finish, the run ends on the quests panel.
  const auto openQuests = [quests = engine::Handle<QuestsScreen>(set.questsScreen)](bool afterRun) {
    // The callback holds a handle instead of a raw pointer, so a call after the quests screen is
    // gone does nothing.
    if (QuestsScreen* screen = quests.Get()) screen->Open(afterRun);
  };
  set.gameOverScreen->openQuestsScreen = openQuests;
  set.questsScreen->openSkillsScreen = [skills = engine::Handle<SkillsScreen>(set.skillsScreen)] {
    if (SkillsScreen* screen = skills.Get()) screen->Open();
  };
  pauseScreen->openQuestsScreen = openQuests;
  set.shopScreen->topPanelScreen = set.topPanelScreen;
  // Gives the player data a way to tell the shop which state to return to on closing. The hook is
  // set only if PlayerStuff exists by now; until it is used, the shop goes back to PreGame.
  if (PlayerStuff* player = PlayerStuff::Instance())
    player->setShopBackGameState = [shop = engine::Handle<ShopScreen>(set.shopScreen)](GameState state) {
      if (ShopScreen* s = shop.Get()) s->SetBackGameState(state);
    };

  // The HUD gets its queue and the queue its popup before the subscriptions below, so an event
  // from the manager finds both links in place.
  set.gameScreen->messages = &messages;
  messages.messagePopupController = set.messagePopupController;
  set.gameScreen->SubscribeTo(manager);
  set.gameOverScreen->SubscribeTo(manager);
  messages.SubscribeTo(manager);
  set.endLevelEffect->SubscribeTo(manager);
  dailyGiftScreen->topPanelScreen = set.topPanelScreen;
  set.dailyGiftScreen = dailyGiftScreen;
  // AddTo copies this list to the initializer, so a new screen has to be entered here to be
  // initialised. The wallet bar and the triggered skills icons are not among these eleven.
  set.screens = {set.gameScreen,   set.gameOverScreen, pauseScreen, set.messagePopupController, dailyGiftScreen,
                 set.questsScreen, set.skillsScreen, set.endLevelEffect, set.wifeAnimation, set.rateUsPopup,
                 set.shopScreen};
  return set;
}

}  // namespace quimbly
