#pragma once
// The skills of the main scene: SkillsManager and one object per skill, configured from the
// skills' assets. A broken asset builds nothing and fails with the checker's messages.
#include "platform/core/Result.h"

namespace engine {
class Scene;
}

namespace quimbly {

class LevelSpawner;
class SkillsManager;
struct SkillsCatalogue;

// From the engine's assets folder.
engine::Result<SkillsManager*> BuildSkills(engine::Scene& scene, LevelSpawner* levelSpawner);
// From a catalogue already read (it cannot fail then).
SkillsManager* BuildSkills(engine::Scene& scene, const SkillsCatalogue& catalogue, LevelSpawner* levelSpawner);

}  // namespace quimbly
