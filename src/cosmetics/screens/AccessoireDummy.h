#pragma once
// The accessory just won, over a small worm in the player's skin: the egg and gift screens let it
// grow out of the shell, then StartMoving sends it up and off the screen, raises
// movementFinished and destroys it.
#include <functional>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/render/Sprite.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

namespace quimbly {

class AccessoireDummy : public engine::Component {
 public:
  static constexpr float START_DELAY = 0.5f;
  static constexpr float FLIGHT_FRAMES = 25.0f;
  static constexpr float ARRIVAL_DISTANCE = 5.0f;  // screen pixels
  static constexpr float TARGET_HEIGHT = 1.5f;     // of the screen's height

  // Scene data (BuildAccessoireDummy fills them).
  engine::Handle<engine::ui::Image> accessoireImage;
  engine::Handle<engine::ui::RectTransform> skinRect;  // the small worm; it follows the dummy's size
  engine::Handle<engine::ui::Image> skinTextureBase, skinTexture;
  engine::Handle<engine::ui::Image> leftEye, rightEye, shadow;

  // The accessory's picture in its pixel size at `position` (its anchoredPosition), over the
  // worm in the active skin.
  void SetupAccessoireImage(engine::SpritePtr picture, glm::vec2 position);
  void StartMoving();
  bool IsMoving() const { return moving; }

  engine::ListenerToken MovementFinishedAddListener(std::function<void()> action) {
    return movementFinished.AddListener(std::move(action));
  }

  void LateUpdate() override;

 private:
  engine::Routine Move();

  engine::Event<> movementFinished;
  bool moving = false;
};

// A dummy under `parent` (a rect of wardrobe_look::ITEM_SIZE at the parent's centre).
AccessoireDummy* BuildAccessoireDummy(engine::Scene& scene, engine::GameObject& parent);

}  // namespace quimbly
