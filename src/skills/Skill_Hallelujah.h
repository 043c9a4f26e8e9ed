#pragma once
// A chance, once per run, that the worm comes back to life on the spot when it dies.
#include "skills/ChanceSkill.h"

namespace quimbly {

class Skill_Hallelujah : public ChanceSkill {
 public:
  HallelujahConfig config;

  void TryToActivate() override;
  void Activate() override;
  const SkillConfig* BaseConfig() const override { return &config; }

  bool WasActivated() const { return wasActivated; }

 protected:
  const std::vector<float>& Chances() const override { return config.skillDefaultChances; }
  void Subscribe() override;

 private:
  void OnGameRestarted();
  void SubscribeToWorm();

  bool wasActivated = false;
};

}  // namespace quimbly
