#pragma once
// The celebration at every level end: a burst of confetti under the "Level Complete!" caption,
// shown for EFFECT_TIME. A second level end within that time shows it again; the first hide due
// still ends it.
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UIScreen.h"

namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

namespace quimbly {

class GameManager;

class EndLevelEffectController : public engine::ui::UIScreen {
 public:
  static constexpr float EFFECT_TIME = 4.0f;
  static constexpr float BURST_TIME = 0.7f;
  static constexpr float FALL_TIME = 3.0f;
  static constexpr float FALL_DISTANCE = 420.0f;

  // Scene data.
  engine::Handle<engine::GameObject> effectObject;
  // The confetti pieces and where each one flies to from the middle of the effect.
  struct Piece {
    engine::Handle<engine::ui::RectTransform> rect;
    engine::Handle<engine::ui::Image> image;
    glm::vec2 target{0.0f};
    float spin = 0.0f;  // degrees over the whole show
  };
  std::vector<Piece> pieces;

  // The level ends it celebrates. Call before the hub's object is activated.
  void SubscribeTo(GameManager& manager);

  void InitScreen() override;
  void ActivateEffect();
  void DeactivateEffect();

  bool Showing() const;

 private:
  void Burst();
};

}  // namespace quimbly
