#pragma once
// The screens' own interface kit, on top of the building blocks every screen shares
// (layout/ScreenBuilding.h): the game-state switches, round buttons, the counters on a plate and
// the run card. Laid out on the 1080 x 1920 reference canvas.
#include <initializer_list>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "game_flow/GameState.h"
#include "layout/ScreenBuilding.h"

namespace engine::ui {
class RectTransform;
}  // namespace engine::ui

namespace quimbly {

class ActiveOnlyDuringSomeGameState;
struct ScreensSet;

namespace kit {

using namespace screen_building;
using engine::ui::RectTransform;

// Shows `object` only in `states`; the switch is brought up by the screens initializer.
ActiveOnlyDuringSomeGameState* AddStateSwitch(GameObject& object, std::initializer_list<GameState> states,
                                              ScreensSet& set);

// An icon and a number on a plate: the HUD's counters and the wallet bar's.
struct Counter {
  GameObject* panel = nullptr;
  RectTransform* icon = nullptr;
  TextLabel* count = nullptr;
};
Counter MakeCounter(engine::Scene& scene, GameObject* parent, const char* name, glm::vec2 anchor, glm::vec2 pivot,
                    glm::vec2 position, glm::vec2 size, const std::string& plate, const std::string& iconArt,
                    float iconSize, float fontSize);

// The card of the run so far, as the game-over and pause panels show it: metres, best run, and
// the run's leaves and gems (sprite 0 is the gem, sprite 1 the leaf in its texts).
struct RunCard {
  TextLabel* scores = nullptr;
  TextLabel* bestRun = nullptr;
  TextLabel* leaves = nullptr;
  TextLabel* gems = nullptr;
};
RunCard BuildRunCard(engine::Scene& scene, GameObject* panel, glm::vec2 position);

// A full-screen panel of `root` under the wallet bar: the dimmed backdrop that takes every touch,
// the safe area, the frame the screen fits below the wallet bar (`frame`), and in it the panel
// `height` units high (returned) that the animation moves; with its blue ribbon title at `titleY`.
GameObject* PanelBelowWalletBar(engine::Scene& scene, GameObject* root, float height, RectTransform** frame,
                                const char* title, float titleY);

}  // namespace kit
}  // namespace quimbly
