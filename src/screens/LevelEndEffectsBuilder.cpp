/*
 * Builds two level-end decorations under the canvas: a burst of confetti and a character with
 * rising hearts. Both functions make a full-size holder, put a controller on it and fill that
 * controller with the objects, targets and waypoints it needs. Nothing moves here; the geometry is
 * worked out once, and the same numbers come out on every build.
 */
#include "screens/LevelEndEffectsBuilder.h"

#include <array>
#include <cmath>

#include "layout/SafeAreaControlledObject.h"
#include "layout/ScreenBuilding.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "screens/EndLevelEffectController.h"
#include "screens/WifeAnimationController.h"

namespace quimbly {

using namespace screen_building;
using engine::ui::RectTransform;

namespace {
// Confetti colours, in the game's palette.
const std::array<glm::vec4, 5> CONFETTI = {glm::vec4{1.0f, 0.36f, 0.55f, 1.0f}, glm::vec4{1.0f, 0.78f, 0.2f, 1.0f},
                                           glm::vec4{0.45f, 0.82f, 0.3f, 1.0f}, glm::vec4{0.4f, 0.76f, 1.0f, 1.0f},
                                           glm::vec4{0.72f, 0.5f, 1.0f, 1.0f}};
// Has to stay above 1, because the fan's angle is divided by PIECES - 1.
constexpr int PIECES = 22;
}  // namespace

EndLevelEffectController* BuildEndLevelEffect(engine::Scene& scene, GameObject* canvas) {
  GameObject* holder = Stretch(scene, canvas, "EndLevelEffect");
  auto* controller = holder->AddComponent<EndLevelEffectController>();
  // Bursts from just under the caption.
  GameObject* effect = Box(scene, holder, "Confetti", {0.0f, 330.0f}, {10.0f, 10.0f});
  controller->effectObject = effect;
  // The angles run from 14.4 to 165.6 degrees in steps of 7.2, so the fan opens upwards and no
  // piece is aimed below the start.
  for (int i = 0; i < PIECES; ++i) {
    // A fan of pieces, spread evenly with a little scatter that is the same every time.
    const float angle = 3.14159265f * (0.08f + 0.84f * static_cast<float>(i) / static_cast<float>(PIECES - 1));
    // The remainder cycles through 0, 2, 4, 1, 3, giving reaches of 330, 550, 770, 440 and 660, so
    // neighbours never land at the same distance.
    const float reach = 330.0f + 110.0f * static_cast<float>((i * 7) % 5);
    const bool strip = i % 3 == 0;
    GameObject* piece = Box(scene, effect, "Piece", {0.0f, 0.0f}, strip ? glm::vec2(18.0f, 46.0f) : glm::vec2(30.0f, 30.0f));
    engine::ui::Image* image = AddImage(*piece, strip ? "" : "confetti.svg", CONFETTI[static_cast<std::size_t>(i) % CONFETTI.size()]);
    EndLevelEffectController::Piece p;
    p.rect = RectTransform::Of(*piece);
    p.image = image;
    // Widened by 1.3 and flattened by 0.7, which turns the half circle into a low arc. The first
    // piece, at 14.4 degrees with reach 330, ends near (416, 57).
    p.target = {reach * std::cos(angle) * 1.3f, reach * std::sin(angle) * 0.7f};
    // Neighbours turn in opposite directions and by different amounts: 360, -450, 540, -630, then
    // the cycle repeats.
    p.spin = (i % 2 == 0 ? 1.0f : -1.0f) * (360.0f + 90.0f * static_cast<float>(i % 4));
    controller->pieces.push_back(p);
  }
  return controller;
}

WifeAnimationController* BuildWifeAnimation(engine::Scene& scene, GameObject* canvas) {
  GameObject* holder = Stretch(scene, canvas, "WifeAnimation");
  auto* controller = holder->AddComponent<WifeAnimationController>();
  // She peeks in from the lower left, under the revealed skin.
  GameObject* wife = Node(scene, holder, "Wife", {0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.0f}, {230.0f, 120.0f},
                          {300.0f, 420.0f});
  // Anchored to the lower left corner with the pivot at her feet, she spans x 80 to 380 before any
  // safe-area shift.
  AddImage(*wife, "wife.svg");
  // Kept above a gesture bar: she stands on the screen's bottom edge.
  wife->AddComponent<SafeAreaControlledObject>()->safeAreaObjectPosition = SafeAreaObjectPosition::Bottom;
  controller->wifeObject = wife;
  // The hearts rise from her head up and to the right.
  const std::array<glm::vec2, 4> waypoints = {glm::vec2{-320.0f, -450.0f}, glm::vec2{-230.0f, -160.0f},
                                              glm::vec2{-330.0f, 120.0f}, glm::vec2{-200.0f, 420.0f}};
  // The order of the array is the order in the controller's list, from the lowest point to the
  // highest. The points have no image; they exist to carry a position.
  for (std::size_t i = 0; i < waypoints.size(); ++i) {
    GameObject* point = Box(scene, holder, "HeartsWaypoint", waypoints[i], {10.0f, 10.0f});
    controller->heartsWaypoints.emplace_back(RectTransform::Of(*point));
  }
  // A recipe that builds one heart each time it is run, so no heart exists after this function
  // returns.
  controller->heartTemplate = {"Heart", [](GameObject& heart) {
                                 auto* rect = heart.AddComponent<RectTransform>();
                                 rect->SetSizeDelta({90.0f, 80.0f});
                                 AddImage(heart, "heart.svg");
                               }};
  return controller;
}

}  // namespace quimbly
