#pragma once
// Builds a row of skill icons (badge, picture, padlock) centred in `parent`, one per skill of the
// skills manager's list, `size` canvas units each and `gap` apart.
#include <vector>

namespace engine {
class GameObject;
}

namespace quimbly {

class SkillIcon;

std::vector<SkillIcon*> BuildSkillIcons(engine::GameObject& parent, int count, float size, float gap);

}  // namespace quimbly
