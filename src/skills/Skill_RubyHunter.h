#pragma once
// A chance, for every level the builder starts, that all its leaves are gems.
#include "platform/core/Object.h"
#include "skills/ChanceSkill.h"

namespace quimbly {

class LevelSpawner;

class Skill_RubyHunter : public ChanceSkill {
 public:
  RubyHunterConfig config;
  engine::Handle<LevelSpawner> levelSpawner;  // set by the scene

  void Activate() override;
  const SkillConfig* BaseConfig() const override { return &config; }

 protected:
  const std::vector<float>& Chances() const override { return config.skillDefaultChances; }
  bool KeepsRunningChance() const override { return false; }
  void Subscribe() override;
};

}  // namespace quimbly
