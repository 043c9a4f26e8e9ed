/*
 * Shows a given picture in a wardrobe slot's image, or hides that image when the picture is
 * missing or not valid.
 */
#include "cosmetics/screens/EmptySkinInWardrobe.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace quimbly {

void EmptySkinInWardrobe::SetInactiveSkinImage(engine::SpritePtr picture) {
  engine::ui::Image* image = inactiveSkinImage.Get();
  if (!image) return;
  // Worked out first, because the next line moves the picture away.
  const bool shown = picture && picture->valid();
  image->SetSprite(std::move(picture));
  if (shown) image->SetNativeSize();
  image->gameObject().SetActive(shown);
}

}  // namespace quimbly
