/*
 * Creates the SkillsManager object and, under it, one child object per skill, each filled from its
 * catalogue record. The overload that loads from disk checks the catalogue first and then hands
 * over to the one that builds.
 */
#include "skills/SkillsBuilder.h"

#include "level/LevelSpawner.h"
#include "platform/core/DataFolder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "skills/Skill_FastAndFrantic.h"
#include "skills/Skill_GrowEvenMore.h"
#include "skills/Skill_Hallelujah.h"
#include "skills/Skill_IDontWatchTV.h"
#include "skills/Skill_RubyHunter.h"
#include "skills/Skill_Wormhole.h"
#include "skills/SkillsCatalogue.h"
#include "skills/SkillsManager.h"

namespace quimbly {

namespace {
// Works for any skill class whose config member can be assigned from the record C. The type is
// copied to the skill as well, because SkillsManager finds skills by skillType.
template <class S, class C>
S* AddSkill(engine::Scene& scene, engine::GameObject& parent, const char* name, const C& config,
            const SkillsCatalogue& catalogue, SkillsManager& manager) {
  auto* skill = scene.CreateGameObject(name, &parent.transform())->AddComponent<S>();
  skill->config = config;
  skill->skillType = config.skillType;
  skill->lockedProgressBar = catalogue.lockedProgressBar;
  skill->unlockedProgressBar = catalogue.unlockedProgressBar;
  // The order of the AddSkill calls becomes the order of this list. SkillsManager borrows the
  // first entry's pictures when it has no current skill to show.
  manager.skills.emplace_back(skill);
  return skill;
}
}  // namespace

engine::Result<SkillsManager*> BuildSkills(engine::Scene& scene, LevelSpawner* levelSpawner) {
  const SkillsCatalogue catalogue = SkillsCatalogue::Load(engine::AssetsFolder::Path());
  // Tested before the scene is touched, so a broken catalogue leaves no half-built objects behind.
  // The caller gets the same messages that are logged.
  if (!catalogue) {
    engine::Log::Error("Cannot start, the skills' configuration is broken:\n" + catalogue.Message());
    return engine::Error{catalogue.Message()};
  }
  return BuildSkills(scene, catalogue, levelSpawner);
}

SkillsManager* BuildSkills(engine::Scene& scene, const SkillsCatalogue& catalogue, LevelSpawner* levelSpawner) {
  engine::GameObject* root = scene.CreateGameObject("SkillsManager");
  auto* manager = root->AddComponent<SkillsManager>();
  manager->skillsUpgradingConfig = catalogue.upgrading;
  AddSkill<Skill_FastAndFrantic>(scene, *root, "FastAndFrantic", catalogue.fastAndFrantic, catalogue, *manager);
  AddSkill<Skill_Hallelujah>(scene, *root, "Hallelujah", catalogue.hallelujah, catalogue, *manager);
  AddSkill<Skill_Wormhole>(scene, *root, "Wormhole", catalogue.wormhole, catalogue, *manager);
  // AddSkill returns the component so that this skill can also get the level builder, which its
  // Subscribe asserts is present.
  AddSkill<Skill_RubyHunter>(scene, *root, "RubyHunter", catalogue.rubyHunter, catalogue, *manager)->levelSpawner =
      levelSpawner;
  AddSkill<Skill_GrowEvenMore>(scene, *root, "GrowEvenMore", catalogue.growEvenMore, catalogue, *manager);
  AddSkill<Skill_IDontWatchTV>(scene, *root, "IDontWatchTV", catalogue.iDontWatchTV, catalogue, *manager);
  return manager;
}

}  // namespace quimbly
