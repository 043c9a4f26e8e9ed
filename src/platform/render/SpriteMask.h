#pragma once
// Shows (VisibleInsideMask) or hides (VisibleOutsideMask) renderers where its sprite is opaque.
// With a custom range it acts only on renderers sorted after (back layer, back order) up to and
// including (front layer, front order); without one, on every renderer that interacts with masks.
#include "platform/core/Component.h"
#include "platform/render/Sprite.h"

namespace engine {

class RenderSystem;

class SpriteMask : public Component {
 public:
  SpritePtr sprite;
  float alphaCutoff = 0.2f;
  bool isCustomRangeActive = false;
  int frontSortingLayerID = 0;
  int frontSortingOrder = 0;
  int backSortingLayerID = 0;
  int backSortingOrder = 0;

  // Sets a custom range (back, front].
  void SetRange(int backOrder, int frontOrder);
  bool Affects(int sortingLayerID, int sortingOrder) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  RenderSystem* system_ = nullptr;
};

}  // namespace engine
