/*
 * Turns the skill's level into a start level and bonus metres and pushes both to GameManager, on
 * Init and again after each upgrade.
 */
#include "skills/Skill_Wormhole.h"

#include "game_flow/GameManager.h"

namespace quimbly {

void Skill_Wormhole::Init() { Publish(); }

void Skill_Wormhole::Upgrade() {
  AddLevel();
  Publish();
}

void Skill_Wormhole::Publish() const {
  if (GameManager* manager = GameManager::Instance()) manager->SetWormholeStart(GetLevelToStart(), GetBonusMeters());
}

int Skill_Wormhole::GetLevelToStart() const {
  // The table starts at level 1, so level 2 reads entry 1.
  return level >= 1 ? skill_text::At(config.levelsToStart, level - 1, 1) : 1;
}

int Skill_Wormhole::GetBonusMeters() const { return level >= 1 ? skill_text::At(config.metersToAdd, level - 1, 0) : 0; }

std::string Skill_Wormhole::GetSkillDescription() const {
  // A locked skill describes its first level: level 0 reads entry 0, just as level 1 does.
  const int levelToStart = skill_text::At(config.levelsToStart, level > 0 ? level - 1 : 0, 1);
  return skill_text::Fill(config.skillDescription, std::to_string(levelToStart));
}

}  // namespace quimbly
