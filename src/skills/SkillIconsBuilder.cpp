/*
 * Builds skill icons from nested boxes: each badge holds a picture and a padlock, and its
 * SkillIcon receives the three images so that later calls can change them. Inner sizes and offsets
 * are fractions of the badge size, so an icon scales as a whole.
 */
#include "skills/SkillIconsBuilder.h"

#include "layout/ScreenBuilding.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "skills/SkillIcon.h"

namespace quimbly {

using namespace screen_building;

std::vector<SkillIcon*> BuildSkillIcons(engine::GameObject& parent, int count, float size, float gap) {
  engine::Scene& scene = parent.scene();
  std::vector<SkillIcon*> icons;
  const float step = size + gap;
  // Centres the row on the parent: three icons of 100 with a gap of 20 have a step of 120 and sit
  // at -120, 0 and 120.
  const float first = -0.5f * step * static_cast<float>(count - 1);
  for (int i = 0; i < count; ++i) {
    GameObject* badge = Box(scene, &parent, "SkillIcon", {first + step * static_cast<float>(i), 0.0f}, glm::vec2(size));
    auto* icon = badge->AddComponent<SkillIcon>();
    icon->background = AddImage(*badge, "skill_badge_0.svg");
    GameObject* picture = Box(scene, badge, "Icon", {0.0f, size * 0.03f}, glm::vec2(size * 0.6f));
    icon->icon = AddImage(*picture, "icon_star.svg");  // until the skill's own is set
    icon->lockImage = BuildPadlock(*badge, {size * 0.3f, -size * 0.28f}, {size * 0.42f, size * 0.46f}).whole;
    icons.push_back(icon);
  }
  return icons;
}

Padlock BuildPadlock(engine::GameObject& parent, glm::vec2 position, glm::vec2 size) {
  engine::Scene& scene = parent.scene();
  GameObject* lock = Box(scene, &parent, "Lock", position, size);
  Padlock padlock;
  padlock.whole = AddImage(*lock, "", glm::vec4(0.0f));
  // In a box 100 high this part spans 4 to 46 and the bottom one -46 to 16, so the two overlap by
  // 12 and leave no gap.
  padlock.top = AddImage(*Box(scene, lock, "LockTop", {0.0f, size.y * 0.25f}, {size.x * 0.78f, size.y * 0.42f}),
                         "lock_top.svg");
  padlock.bottom = AddImage(*Box(scene, lock, "LockBottom", {0.0f, -size.y * 0.15f}, {size.x, size.y * 0.62f}),
                            "lock_bottom.svg");
  return padlock;
}

}  // namespace quimbly
