#pragma once
// The base of every skill: one scene object per skill. Level 0 is locked; 1 to 3 are earned.
// The levels are derived from the player's experience at start-up (SkillsManager) and rise one
// at a time while the game runs. Pictures are asset paths ("" when none).
#include <string>
#include <vector>

#include "platform/core/EventAccessors.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "skills/SkillConfig.h"
#include "skills/SkillType.h"

namespace quimbly {

class Skill : public engine::Component {
 public:
  static constexpr int MAX_LEVEL = 3;

  SkillType skillType = SkillType::None;
  std::string lockedProgressBar;
  std::string unlockedProgressBar;

  int Level() const { return level; }
  void AddLevel() { ++level; }

  // Set-up once the levels are known at start-up.
  virtual void Init() {}
  // The trigger point of a chance skill.
  virtual void TryToActivate() {}
  // The effect.
  virtual void Activate() {}
  // A level gained while the game runs.
  virtual void Upgrade() {}
  // Without a configuration (BaseConfig): "NO STRING" and no pictures.
  virtual std::string GetSkillTitle(bool withLVL) const;
  virtual std::string GetSkillDescription() const;
  virtual std::string GetSkillIcon() const;
  virtual std::string GetSkillBackground() const;
  virtual std::string GetNextLevelBackground() const;
  // The designer's record of the skill; none in the base.
  virtual const SkillConfig* BaseConfig() const { return nullptr; }

  const std::string& GetProgressBarFilling() const { return level > 0 ? unlockedProgressBar : lockedProgressBar; }

  // Raised when the skill fires during a run.
  QUIMBLY_EVENT_ACCESSORS(OnActivation, onActivation)
  // How often it fired since the game started, for the session report (every chance skill,
  // including the one that raises no onActivation).
  int TimesFired() const { return timesFired; }

 protected:
  void CountFiring() { ++timesFired; }

  int level = 0;
  engine::Event<> onActivation;

 private:
  int timesFired = 0;
};

// The presentation rules the skills share.
namespace skill_text {
// "{title}. LVL {level}" (or without the full stop), or the title alone.
std::string Title(const std::string& title, int level, bool withLVL, bool fullStop = true);
// `description` with its "{0}" replaced by `value`.
std::string Fill(const std::string& description, const std::string& value);
// The chance a description advertises: the current level's base chance, or the first level's
// while the skill is locked.
std::string ChanceText(const std::vector<float>& chancesPerLevel, int level);
// 10 -> "10", 12.5 -> "12.5": the shortest decimal that reads back as the value.
std::string Number(float value);
// The entry at `index` of a per-level array, clamped into it; `fallback` when it is empty.
template <class T>
T At(const std::vector<T>& values, int index, T fallback) {
  if (values.empty()) return fallback;
  if (index < 0) index = 0;
  if (index >= static_cast<int>(values.size())) index = static_cast<int>(values.size()) - 1;
  return values[static_cast<std::size_t>(index)];
}
}  // namespace skill_text

}  // namespace quimbly
