/*
 * Assembles the interface pieces that several screens have in common and returns pointers to the
 * parts their owners update later. Labels start with placeholder values for zero, the run card's
 * coming from GameOverScreen's own text functions. State switches are also collected in the
 * ScreensSet, from where ScreensSet::AddTo passes them to the initializer.
 */
#include "screens/ScreenKit.h"

#include <vector>

#include "game_flow/ActiveOnlyDuringSomeGameState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "screens/GameOverScreen.h"
#include "screens/SafeAreaPanel.h"
#include "screens/ScreensBuilder.h"

namespace quimbly::kit {

ActiveOnlyDuringSomeGameState* AddStateSwitch(GameObject& object, std::initializer_list<GameState> states,
                                              ScreensSet& set) {
  std::uint32_t mask = 0;
  // The states are combined with OR, so naming one twice changes nothing and an empty list leaves
  // the mask 0.
  for (GameState state : states) mask |= StateBit(state);
  auto* stateSwitch = object.AddComponent<ActiveOnlyDuringSomeGameState>();
  stateSwitch->activeGameState = mask;
  set.stateSwitches.push_back(stateSwitch);
  return stateSwitch;
}

Counter MakeCounter(engine::Scene& scene, GameObject* parent, const char* name, glm::vec2 anchor, glm::vec2 pivot,
                    glm::vec2 position, glm::vec2 size, const std::string& plate, const std::string& iconArt,
                    float iconSize, float fontSize) {
  Counter counter;
  counter.panel = Node(scene, parent, name, anchor, anchor, pivot, position, size);
  AddImage(*counter.panel, plate);
  // Placed from the plate's height, so the icon sits at the left end whatever the width: on a
  // plate 100 high its centre is 54 from the left edge and 4 above the middle.
  GameObject* icon = Node(scene, counter.panel, "Icon", {0.0f, 0.5f}, {0.0f, 0.5f}, glm::vec2(0.5f),
                          {size.y * 0.5f + 4.0f, 4.0f}, glm::vec2(iconSize));
  AddImage(*icon, iconArt);
  counter.icon = RectTransform::Of(*icon);
  // Stretches with the plate but leaves room for the icon. On a 300 x 100 plate the label is 300 -
  // 100 - 24 = 176 wide and shifted right by 50, so it runs from 112 to 288.
  GameObject* count = Node(scene, counter.panel, "Count", {0.0f, 0.0f}, {1.0f, 1.0f}, glm::vec2(0.5f),
                           {size.y * 0.5f, 2.0f}, {-size.y - 24.0f, 0.0f});
  counter.count = AddLabel(*count, "0", fontSize, WHITE);
  return counter;
}

RunCard BuildRunCard(engine::Scene& scene, GameObject* panel, glm::vec2 position) {
  RunCard card;
  GameObject* plate = Box(scene, panel, "Card", position, {900.0f, 640.0f});
  AddImage(*plate, "card.svg");
  GameObject* scores = Box(scene, plate, "Scores", {0.0f, 168.0f}, {840.0f, 220.0f});
  card.scores = AddLabel(*scores, GameOverScreen::ScoresText(0), 46.0f, INK);
  GameObject* bestRun = Box(scene, plate, "BestRun", {0.0f, -52.0f}, {840.0f, 190.0f});
  card.bestRun = AddLabel(*bestRun, GameOverScreen::BestRunText(0), 34.0f, INK_SOFT);
  // Both labels get the whole list although each shows one kind, because the texts pick a sprite
  // by its index; another order would swap the icons.
  const std::vector<engine::SpritePtr> icons = {Art("icon_gem.svg"), Art("icon_leaf.svg")};
  GameObject* leavesObject = Box(scene, plate, "Leaves", {-200.0f, -203.0f}, {340.0f, 100.0f});
  card.leaves = AddLabel(*leavesObject, GameOverScreen::LeavesText(0), 66.0f, INK);
  card.leaves->SetSprites(icons);
  GameObject* gemsObject = Box(scene, plate, "Gems", {200.0f, -203.0f}, {340.0f, 100.0f});
  card.gems = AddLabel(*gemsObject, GameOverScreen::GemsText(0), 66.0f, INK);
  card.gems->SetSprites(icons);
  return card;
}

GameObject* PanelBelowWalletBar(engine::Scene& scene, GameObject* root, float height, RectTransform** frame,
                                const char* title, float titleY) {
  // Stretched over the root and not the safe area, so the dimming also reaches behind cut-outs and
  // system bars.
  GameObject* dim = Stretch(scene, root, "Dim");
  AddImage(*dim, "", DIM, true);  // what is behind cannot be touched
  GameObject* safeArea = Stretch(scene, root, "SafeArea");
  safeArea->AddComponent<SafeAreaPanel>();
  GameObject* frameObject = Box(scene, safeArea, "Frame", {0.0f, -85.0f}, {1000.0f, height});
  *frame = RectTransform::Of(*frameObject);
  // Same size as the frame, yet a separate object: the fit below the wallet bar changes the frame
  // and the animation moves the panel, so neither overwrites the other.
  GameObject* panel = Box(scene, frameObject, "Panel", {0.0f, 0.0f}, {1000.0f, height});
  GameObject* ribbon = Box(scene, panel, "Ribbon", {0.0f, titleY}, {920.0f, 210.0f});
  AddImage(*ribbon, "ribbon_blue.svg");
  ShadowedLabel(scene, ribbon, "Title", {0.0f, 12.0f}, {660.0f, 130.0f}, title, 92.0f, WHITE, {5.0f, -7.0f});
  return panel;
}

}  // namespace quimbly::kit
