#pragma once
// A chance on every leaf eaten: a burst of speed while the worm is immortal. A success while
// the worm is still immortal (after a revive, say) cannot start a burst and counts as a failure.
#include "skills/ChanceSkill.h"

namespace quimbly {

class Skill_FastAndFrantic : public ChanceSkill {
 public:
  FastAndFranticConfig config;

  void TryToActivate() override;
  void Activate() override;
  const SkillConfig* BaseConfig() const override { return &config; }

 protected:
  const std::vector<float>& Chances() const override { return config.skillDefaultChances; }
  void Subscribe() override;

 private:
  void SubscribeToWorm();
};

}  // namespace quimbly
