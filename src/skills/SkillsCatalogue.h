#pragma once
// The skills' configuration: the six skill records (config/skills.json) and the milestone list
// (config/skill_milestones.json). A broken file yields every problem as
// "<file>: <field>: <problem>", so that the checker reports it and the game refuses to start.
#include <filesystem>
#include <string>
#include <vector>

#include "skills/SkillConfig.h"
#include "skills/SkillsUpgradingConfig.h"

namespace quimbly {

struct SkillsCatalogue {
  static constexpr const char* SKILLS_FILE = "config/skills.json";
  static constexpr const char* MILESTONES_FILE = "config/skill_milestones.json";

  FastAndFranticConfig fastAndFrantic;
  HallelujahConfig hallelujah;
  IDontWatchTVConfig iDontWatchTV;
  RubyHunterConfig rubyHunter;
  GrowEvenMoreConfig growEvenMore;
  WormholeConfig wormhole;
  std::string lockedProgressBar;
  std::string unlockedProgressBar;
  SkillsUpgradingConfig upgrading;
  std::vector<std::string> errors;

  explicit operator bool() const { return errors.empty(); }
  std::string Message() const;  // the errors, one per line

  static SkillsCatalogue Load(const std::filesystem::path& assetsDir);
  // From the texts of the two files (named as in the messages).
  static SkillsCatalogue Parse(const std::string& skillsText, const std::string& milestonesText,
                               const std::filesystem::path& assetsDir = {});
};

}  // namespace quimbly
