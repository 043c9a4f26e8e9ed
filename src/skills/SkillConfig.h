#pragma once
// The designer's values of each skill (assets/config/skills.json). Pictures are asset paths.
// Per-level arrays are indexed by level - 1; `backgrounds` by level 0 to 3.
#include <string>
#include <vector>

#include "skills/SkillType.h"

namespace quimbly {

struct SkillConfig {
  SkillType skillType = SkillType::None;
  std::string skillTitle;
  std::string skillDescription;  // may hold one "{0}" placeholder
  std::string skillIcon;
  std::vector<std::string> backgrounds;
};

struct FastAndFranticConfig : SkillConfig {
  float duration = 0.0f;       // seconds
  float speedModifier = 1.0f;  // speed multiplier
  std::vector<float> skillDefaultChances;  // percent per level
};

struct HallelujahConfig : SkillConfig {
  std::vector<float> skillDefaultChances;
};

struct IDontWatchTVConfig : SkillConfig {
  std::vector<float> skillDefaultChances;
};

struct RubyHunterConfig : SkillConfig {
  std::vector<float> skillDefaultChances;
};

struct GrowEvenMoreConfig : SkillConfig {
  std::vector<float> bonusTailCoefficients;
};

struct WormholeConfig : SkillConfig {
  std::vector<int> levelsToStart;
  std::vector<int> metersToAdd;
};

}  // namespace quimbly
