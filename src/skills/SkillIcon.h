#pragma once
// A skill's small icon (the start screen's row): its picture on its level's badge, with a padlock
// while the skill is not earned.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine::ui {
class Image;
}

namespace quimbly {

class SkillIcon : public engine::Component {
 public:
  engine::Handle<engine::ui::Image> icon, background, lockImage;

  void SetSkillIcon(const std::string& picture);
  void ManageActiveState(bool locked, const std::string& backgroundPicture);
};

}  // namespace quimbly
