/*
 * Builds the wallet bar with its two counters, and separately the two icons that fly into it, and
 * stores handles to the parts in one TopPanelScreen. BuildFlyIcons needs the panel that
 * BuildTopPanel returns, so the bar is built first.
 */
#include "screens/ScreenBuilders.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "screens/ScreenKit.h"
#include "screens/ScreensBuilder.h"
#include "screens/TopPanelScreen.h"

namespace quimbly {

using namespace kit;

TopPanelScreen* BuildTopPanel(engine::Scene& scene, GameObject* canvas, ScreensSet& set) {
  const float barHeight = 170.0f;
  // Anchored along the parent's top edge and stretched to its width. It starts at Y 85, the same
  // place HiddenY gives for this height, so the first slide comes from out of view.
  GameObject* bar = Node(scene, canvas, "TopPanel", {0.0f, 1.0f}, {1.0f, 1.0f}, glm::vec2(0.5f),
                         {0.0f, barHeight * 0.5f}, {0.0f, barHeight});
  // Switched off before TopPanelScreen is added, so the component joins a bar that is not showing
  // yet.
  bar->SetActive(false);
  AddStateSwitch(*bar, {GameState::PreGame, GameState::Paused, GameState::PostGame, GameState::Shop,
                        GameState::PostPostGame},
                 set);
  AddImage(*bar, "top_bar.svg");
  auto* panel = bar->AddComponent<TopPanelScreen>();
  panel->topPanelRectTransform = RectTransform::Of(*bar);
  const glm::vec2 pillSize{360.0f, 104.0f};
  // The pills sit at -230 and 230 and are 360 wide, which leaves 100 units between them.
  Counter leaves = MakeCounter(scene, bar, "LeavesWallet", glm::vec2(0.5f), glm::vec2(0.5f), {-230.0f, 8.0f}, pillSize,
                               "wallet_pill.svg", "icon_leaf.svg", 96.0f, 56.0f);
  Counter gems = MakeCounter(scene, bar, "GemsWallet", glm::vec2(0.5f), glm::vec2(0.5f), {230.0f, 8.0f}, pillSize,
                             "wallet_pill.svg", "icon_gem.svg", 92.0f, 56.0f);
  panel->leavesCount = leaves.count;
  panel->gemsCount = gems.count;
  panel->leavesIcon = leaves.icon;
  panel->gemsIcon = gems.icon;
  return panel;
}

void BuildFlyIcons(engine::Scene& scene, GameObject* canvas, TopPanelScreen& panel) {
  GameObject* leaf = Box(scene, canvas, "LeafFly", {0.0f, 0.0f}, {96.0f, 96.0f});
  AddImage(*leaf, "icon_leaf.svg");
  // Both flying icons are built inactive and nothing here shows them; the panel only gets their
  // handles.
  leaf->SetActive(false);
  GameObject* gem = Box(scene, canvas, "GemFly", {0.0f, 0.0f}, {92.0f, 92.0f});
  AddImage(*gem, "icon_gem.svg");
  gem->SetActive(false);
  panel.leafFly = RectTransform::Of(*leaf);
  panel.gemFly = RectTransform::Of(*gem);
}

}  // namespace quimbly
