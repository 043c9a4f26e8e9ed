#pragma once
// One card of the skills panel: the skill's title (with its level), description, badge, padlock
// while locked, and the bar toward its next level with the stars that level asks.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "skills/SkillType.h"

namespace engine::ui {
class Image;
class Slider;
class TextLabel;
}  // namespace engine::ui

namespace quimbly {

class Skill;

class SkillItem : public engine::Component {
 public:
  static constexpr float FILLING_TIME = 1.0f;

  // Scene data.
  SkillType skillType = SkillType::None;
  engine::Handle<engine::ui::TextLabel> skillTitle, skillDescription, requiredStars;
  engine::Handle<engine::ui::Image> skillBackground, skillIconImage, lockImage, progressBarFilling;
  engine::Handle<engine::ui::Slider> skillProgressBar;

  int CurrentExperience() const { return currentExperience; }
  int LevelFromLastUpdate() const { return levelFromLastUpdate; }

  void Init(Skill& skill, int skillProgress, int visibleRequiredExperience);
  void SetNewProgress(Skill& skill, int skillProgress, int visibleRequiredExperience, std::function<void()> onProgressSet);
  void UpdateSkillItem(Skill& skill, int visibleRequiredExperience);
  void SetProgress(int experienceGained, int experienceRequired, int level, bool instant, std::function<void()> onComplete);
  void HandleProgressBarActiveState(bool active);

 private:
  int currentExperience = 0;
  int levelFromLastUpdate = 0;
};

}  // namespace quimbly
