/*
 * Supplies a skill's default texts and pictures from its configuration and level, plus the text
 * helpers the skills share. Each getter goes through the virtual BaseConfig(), so a derived skill
 * gets them working by returning its own record.
 */
#include "skills/Skill.h"

#include <charconv>

namespace quimbly {

std::string Skill::GetSkillTitle(bool withLVL) const {
  const SkillConfig* config = BaseConfig();
  return config ? skill_text::Title(config->skillTitle, level, withLVL) : "NO STRING";
}

std::string Skill::GetSkillDescription() const {
  const SkillConfig* config = BaseConfig();
  return config ? config->skillDescription : "NO STRING";
}

std::string Skill::GetSkillIcon() const {
  const SkillConfig* config = BaseConfig();
  return config ? config->skillIcon : std::string();
}

std::string Skill::GetSkillBackground() const {
  const SkillConfig* config = BaseConfig();
  // A level outside the array gives an empty path here, while the next-level lookup below clamps:
  // with four backgrounds, level 3 asks for entry 4 and gets entry 3 again.
  if (!config || level < 0 || level >= static_cast<int>(config->backgrounds.size())) return {};
  return config->backgrounds[static_cast<std::size_t>(level)];
}

std::string Skill::GetNextLevelBackground() const {
  const SkillConfig* config = BaseConfig();
  if (!config || config->backgrounds.empty()) return {};
  return skill_text::At(config->backgrounds, level + 1, std::string());
}

namespace skill_text {

std::string Title(const std::string& title, int level, bool withLVL, bool fullStop) {
  if (!withLVL) return title;
  return title + (fullStop ? ". LVL " : " LVL ") + std::to_string(level);
}

std::string Fill(const std::string& description, const std::string& value) {
  std::string text = description;
  // The search resumes after the inserted value, so a value that itself contains {0} cannot loop
  // forever.
  for (std::size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + value.size()))
    text.replace(at, 3, value);
  return text;
}

std::string ChanceText(const std::vector<float>& chancesPerLevel, int level) {
  return Number(At(chancesPerLevel, level > 0 ? level - 1 : 0, 0.0f));
}

std::string Number(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero, so the end pointer it returns marks the length.
  return std::string(buffer, result.ptr);
}

}  // namespace skill_text

}  // namespace quimbly
