/*
 * Puts pictures on a skill icon's images. A missing image or an empty path is skipped, so the
 * picture already shown stays.
 */
#include "skills/SkillIcon.h"

#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

namespace quimbly {

namespace {
void SetPicture(engine::ui::Image* image, const std::string& picture) {
  if (image && !picture.empty()) image->SetSprite(engine::Sprite::FromAsset(picture));
}
}  // namespace

void SkillIcon::SetSkillIcon(const std::string& picture) { SetPicture(icon.Get(), picture); }

void SkillIcon::ManageActiveState(bool locked, const std::string& backgroundPicture) {
  // Switches the whole object, which takes any child pictures of the padlock with it.
  if (engine::ui::Image* lock = lockImage.Get()) lock->gameObject().SetActive(locked);
  SetPicture(background.Get(), backgroundPicture);
}

}  // namespace quimbly
