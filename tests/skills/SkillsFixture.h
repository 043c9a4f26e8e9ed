#pragma once
// The game-flow scene with the six skills of the real catalogue under a SkillsManager; tests
// change the milestones, chances and the player's experience before Start().
#include "game_flow/GameFlowFixture.h"
#include "level/LevelSpawner.h"
#include "platform/core/DataFolder.h"
#include "services/AdsController.h"
#include "skills/Skill_FastAndFrantic.h"
#include "skills/Skill_GrowEvenMore.h"
#include "skills/Skill_Hallelujah.h"
#include "skills/Skill_IDontWatchTV.h"
#include "skills/Skill_RubyHunter.h"
#include "skills/Skill_Wormhole.h"
#include "skills/SkillsBuilder.h"
#include "skills/SkillsCatalogue.h"
#include "skills/SkillsManager.h"

namespace quimbly::test {

class SkillsTest : public GameFlowTest {
 protected:
  SkillsTest() {
    catalogue = SkillsCatalogue::Load(engine::AssetsFolder::Path());
    EXPECT_TRUE(catalogue) << catalogue.Message();
    ads = scene.CreateGameObject("Ads")->AddComponent<AdsController>();
    messages->SubscribeTo(*ads);
    // Only its new-level event is used: the object stays inactive, so the builder never wakes.
    engine::GameObject* builder = scene.CreateGameObject("LevelSpawner");
    builder->SetActive(false);
    spawner = builder->AddComponent<LevelSpawner>();
  }

  // Builds the skills with `milestones` and derives their levels from `experience`.
  void Start(std::vector<SkillMilestone> milestones, int experience) {
    catalogue.upgrading.skillMilestones = std::move(milestones);
    skills = BuildSkills(scene, catalogue, spawner);
    player->SetExperience(experience);
    Launch();  // the manager's Start runs in this frame
  }
  template <class T>
  T* Get(SkillType type) const {
    return skills->GetSkill<T>(type);
  }

  SkillsCatalogue catalogue;
  SkillsManager* skills = nullptr;
  AdsController* ads = nullptr;
  LevelSpawner* spawner = nullptr;
};

}  // namespace quimbly::test
