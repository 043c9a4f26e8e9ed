#pragma once
// For tests that start runs as a player does: the middle of the start screen's play button (of
// the layout that shows), in screen pixels, and the time its fade takes before the run starts.
#include <array>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "cosmetics/screens/StartScreen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace quimbly::test {

inline constexpr float START_FADE_SECONDS = 0.35f;

inline glm::vec2 PlayButtonPoint(engine::Scene& scene) {
  StartScreen* start = scene.FindObjectOfType<StartScreen>();
  if (!start) return glm::vec2(-1.0f);
  for (engine::ui::Button* button : start->gameObject().GetComponentsInChildren<engine::ui::Button>()) {
    if (button->gameObject().name != "PlayButton" || !button->gameObject().activeInHierarchy()) continue;
    const std::array<glm::vec3, 4> corners = engine::ui::RectTransform::Of(button->gameObject())->GetWorldCorners();
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
  }
  return glm::vec2(-1.0f);
}

}  // namespace quimbly::test
