#pragma once
// Minimal stand-in until the skills are built: the level a Wormhole start carries the worm to.
#include "skills/Skill.h"

namespace quimbly {

class Skill_Wormhole : public Skill {
 public:
  int levelToStart = 1;

  Skill_Wormhole() { skillType = SkillType::Wormhole; }
  int GetLevelToStart() const { return levelToStart; }
};

}  // namespace quimbly
