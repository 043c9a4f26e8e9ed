#pragma once
// A chance, whenever a rewarded video starts, that the next request is granted without one.
#include "skills/ChanceSkill.h"

namespace quimbly {

class Skill_IDontWatchTV : public ChanceSkill {
 public:
  IDontWatchTVConfig config;

  void Activate() override;
  std::string GetSkillTitle(bool withLVL) const override;
  const SkillConfig* BaseConfig() const override { return &config; }

 protected:
  const std::vector<float>& Chances() const override { return config.skillDefaultChances; }
  void Subscribe() override;
};

}  // namespace quimbly
