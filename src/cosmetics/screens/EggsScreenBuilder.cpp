#include "cosmetics/screens/EggsScreenBuilder.h"

#include "cosmetics/screens/EggsScreen.h"
#include "game_flow/ActiveOnlyDuringSomeGameState.h"
#include "game_flow/GameState.h"
#include "layout/ScreenBuilding.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/CanvasGroup.h"

namespace quimbly {

using namespace screen_building;

EggsScreenObjects BuildEggsScreen(engine::Scene& scene, engine::GameObject& canvas,
                                  const std::function<void(engine::GameObject&)>& addSafeArea) {
  EggsScreenObjects objects;
  GameObject* root = Stretch(scene, &canvas, "EggsScreen");
  root->transform().SetSiblingIndex(1);  // with the start screen, under every panel and popup
  root->SetActive(false);
  root->AddComponent<engine::ui::CanvasGroup>();  // the stack's drag switches its taps off
  objects.screen = root->AddComponent<EggsScreen>();
  // Shown under the shop too: a purchase short of currency opens it over the eggs.
  objects.stateSwitch = root->AddComponent<ActiveOnlyDuringSomeGameState>();
  objects.stateSwitch->activeGameState = StateBit(GameState::PreGame) | StateBit(GameState::Shop);
  GameObject* safeArea = Stretch(scene, root, "SafeArea");
  if (addSafeArea) addSafeArea(*safeArea);
  return objects;
}

}  // namespace quimbly
