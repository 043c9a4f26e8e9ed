#pragma once
// A wardrobe slot's placeholder: an item not owned yet, shown as a plain slot or, for skins that
// have one, as their own locked picture.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Sprite.h"

namespace engine::ui {
class Image;
}

namespace quimbly {

class EmptySkinInWardrobe : public engine::Component {
 public:
  engine::Handle<engine::ui::Image> inactiveSkinImage;  // scene data; hidden until given a picture

  void SetInactiveSkinImage(engine::SpritePtr picture);
};

}  // namespace quimbly
