#pragma once
// Owns the skills and the milestone cursor. Levels are never saved: at start-up they are derived
// from the player's total experience; while the game runs, reached milestones are applied one
// per CheckForUpgradedSkill call (the quests screen repeats it, showing each level-up), until
// finishedGettingExperience.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/EventAccessors.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "skills/SkillType.h"
#include "skills/SkillsUpgradingConfig.h"

namespace quimbly {

class Skill;

class SkillsManager : public engine::Component {
 public:
  SkillsUpgradingConfig skillsUpgradingConfig;
  std::vector<engine::Handle<Skill>> skills;

  static SkillsManager* Instance();

  // Derives the levels from the player's experience.
  void Start() override;

  void InitializeOpenedSkills(int experienceCount);
  void CheckForUpgradedSkill();

  // The first listed skill of that type, or nullptr.
  Skill* GetSkillOfType(SkillType type) const;
  template <class T>
  T* GetSkill(SkillType type) const {
    return dynamic_cast<T*>(GetSkillOfType(type));
  }
  // The Grow-even-more coefficient the tail scale uses; 0 while that skill is locked or absent.
  float BonusTailCoefficient() const;

  int CurrentExperience() const;
  SkillType CurrentSkillType() const;
  int CurrentSkillMilestoneIndex() const { return currentSkillMilestoneIndex; }
  bool Initialized() const { return initialized; }

  float GetCurrentSkillProgress() const;
  struct SkillDataTuple {
    std::string title;
    std::string requiredExperienceText;
    std::string icon;
    std::string background;
    std::string progressBarFilling;
    bool locked = false;
  };
  SkillDataTuple GetCurrentSkillDataTuple() const;
  int GetSkillVisibleProgressByType(SkillType type) const;
  int GetCurrentVisualRequiredExperienceByType(SkillType type) const;

  QUIMBLY_EVENT_ACCESSORS(SkillUpgraded, skillUpgraded)
  QUIMBLY_EVENT_ACCESSORS(FinishedGettingExperience, finishedGettingExperience)
  // Adds the listener; once the levels are known, also calls it once at once.
  engine::ListenerToken SkillsInitializedAddListener(std::function<void()> listener,
                                                     const engine::Object* owner = nullptr);
  // "Hallelujah:2" for every level gained while the game runs (analytics).
  using SkillNameUpgradedEvent = engine::Event<const std::string&>;
  static SkillNameUpgradedEvent& skillUpgradedName() { return skillUpgradedNameEvent; }

 private:
  int currentSkillMilestoneIndex = -1;
  bool initialized = false;
  engine::Event<> skillUpgraded;
  engine::Event<> skillsInitialized;
  engine::Event<> finishedGettingExperience;
  static inline SkillNameUpgradedEvent skillUpgradedNameEvent;
};

}  // namespace quimbly
