#pragma once
// A permanent bonus: runs may start deeper, at a later level with bonus metres (a video on the
// start screen pays for it). The game flow and the level builder sit below the skills, so the
// skill hands its figures to GameManager whenever its level is set.
#include "skills/Skill.h"

namespace quimbly {

class Skill_Wormhole : public Skill {
 public:
  WormholeConfig config;

  void Init() override;
  void Upgrade() override;
  std::string GetSkillDescription() const override;
  const SkillConfig* BaseConfig() const override { return &config; }

  // The level a wormhole start begins at and the metres it adds; 1 and 0 while locked.
  int GetLevelToStart() const;
  int GetBonusMeters() const;

 private:
  void Publish() const;
};

}  // namespace quimbly
