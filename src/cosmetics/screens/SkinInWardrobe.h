#pragma once
// A skin in a wardrobe slot: the small worm in the skin's two preview layers, its eyes, its
// shadow and the skin's own accessory. Owned skins are drawn whole and put on with a tap; the
// others are faded and ignore taps.
#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerHandler.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
namespace engine::ui {
class CanvasGroup;
class Image;
}  // namespace engine::ui

namespace quimbly {

class WardrobeScreen;

class SkinInWardrobe : public engine::Component, public engine::ui::PointerHandler {
 public:
  static constexpr float NOT_OWNED_ALPHA = 0.3f;

  // Scene data (BuildSkinInWardrobeLook fills them).
  engine::Handle<engine::ui::CanvasGroup> skinCanvasGroup;
  engine::Handle<engine::ui::Image> skinBaseTexture, skinAdditionalTexture;
  engine::Handle<engine::ui::Image> leftEye, rightEye, shadow;
  engine::Handle<engine::ui::Image> accessoire;  // the skin's own accessory
  // Added to the skin accessory's anchored position (the egg reveal lifts it a little).
  glm::vec2 accessoireOffset{0.0f};

  // `wardrobe` may be null: the picture then only shows the skin.
  void Initialize(int skinID, WardrobeScreen* wardrobe);
  void SetActive(bool owned);

  int SkinID() const { return skinID; }
  bool IsOwned() const { return active; }

  void OnPointerClick(const engine::ui::PointerEvent& e) override;

 protected:
  int skinID = 0;
  engine::Handle<WardrobeScreen> wardrobe;
  bool active = false;
};

// Builds the item's look under `object` (a rect of wardrobe_look::ITEM_SIZE) and fills `item`'s
// handles; `item` may be any SkinInWardrobe on that object.
void BuildSkinInWardrobeLook(engine::Scene& scene, engine::GameObject& object, SkinInWardrobe& item);

}  // namespace quimbly
