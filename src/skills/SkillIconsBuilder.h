#pragma once
// Builds a row of skill icons (badge, picture, padlock) centred in `parent`, one per skill of the
// skills manager's list, `size` canvas units each and `gap` apart.
#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
}

namespace quimbly {

class SkillIcon;

std::vector<SkillIcon*> BuildSkillIcons(engine::GameObject& parent, int count, float size, float gap);

// A padlock of two parts, the shackle over the body, in a box of `size` at `position` of `parent`.
// `whole` is the box's own image, which draws nothing: showing or hiding it shows or hides both.
struct Padlock {
  engine::ui::Image* whole = nullptr;
  engine::ui::Image* top = nullptr;
  engine::ui::Image* bottom = nullptr;
};
Padlock BuildPadlock(engine::GameObject& parent, glm::vec2 position, glm::vec2 size);

}  // namespace quimbly
