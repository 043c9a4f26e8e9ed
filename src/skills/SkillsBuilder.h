#pragma once
// The skills of the main scene: SkillsManager and one object per skill, configured from the
// skills' assets. A broken asset builds nothing and returns the checker's messages.
#include <string>

namespace engine {
class Scene;
}

namespace quimbly {

class LevelSpawner;
class SkillsManager;
struct SkillsCatalogue;

struct SkillsObjects {
  SkillsManager* manager = nullptr;
  std::string error;

  explicit operator bool() const { return error.empty() && manager != nullptr; }
};

// From the engine's assets folder.
SkillsObjects BuildSkills(engine::Scene& scene, LevelSpawner* levelSpawner);
SkillsObjects BuildSkills(engine::Scene& scene, const SkillsCatalogue& catalogue, LevelSpawner* levelSpawner);

}  // namespace quimbly
