#pragma once
// What the four chance skills share: the chance is set when the skill is earned and at every
// level-up; the trigger is subscribed once, when the skill reaches level 1 (at start-up or while
// the game runs, alike); the description advertises the chance.
#include <vector>

#include "skills/Skill.h"
#include "skills/SkillChance.h"

namespace quimbly {

class ChanceSkill : public Skill {
 public:
  SkillChance chance;

  void Init() override;
  void Upgrade() override;
  // One roll; Activate() on success.
  void TryToActivate() override;
  std::string GetSkillDescription() const override;

 protected:
  // The per-level base chances of the configuration.
  virtual const std::vector<float>& Chances() const = 0;
  // Whether a new level's base is added to the running chance (or replaces it).
  virtual bool KeepsRunningChance() const { return true; }
  // Subscribes the roll to the skill's trigger.
  virtual void Subscribe() = 0;

 private:
  void SetUp();
};

}  // namespace quimbly
