/*
 * Turns the player's total experience into skill levels and answers the screens' questions about
 * the next level-up. Everything turns on currentSkillMilestoneIndex, the first milestone not yet
 * applied, or -1 when none is left. InitializeOpenedSkills sets that cursor, CheckForUpgradedSkill
 * moves it by one step, and the progress queries combine it with the current experience. Before
 * Start it is -1 too, so the queries then answer as if everything had been reached.
 */
#include "skills/SkillsManager.h"

#include "platform/core/Scene.h"
#include "progress/PlayerStuff.h"
#include "skills/Skill.h"
#include "skills/Skill_GrowEvenMore.h"

namespace quimbly {

namespace {
engine::Handle<SkillsManager> instanceCache;
}  // namespace

SkillsManager* SkillsManager::Instance() { return engine::FindInstance(instanceCache); }

void SkillsManager::Start() {
  PlayerStuff* player = PlayerStuff::Instance();
  InitializeOpenedSkills(player ? player->Experience() : 0);
}

// Gives one level for each milestone already reached. With totals 10, 30, 60 and experience 35 the
// first two are applied and the cursor stops at index 2. It adds to the levels the skills have, so
// a second call would add the same milestones again.
void SkillsManager::InitializeOpenedSkills(int experienceCount) {
  const auto& milestones = skillsUpgradingConfig.skillMilestones;
  currentSkillMilestoneIndex = -1;
  for (std::size_t i = 0; i < milestones.size(); ++i) {
    if (experienceCount < milestones[i].requiredExperience) {
      currentSkillMilestoneIndex = static_cast<int>(i);
      break;
    }
    if (Skill* skill = GetSkillOfType(milestones[i].skillType)) skill->AddLevel();
  }
  // Init runs after all the levels are in, so that a skill such as Wormhole publishes its final
  // figures and not those of a level in between.
  for (const auto& skill : skills)
    if (skill) skill->Init();
  initialized = true;
  skillsInitialized.Invoke();
}

void SkillsManager::CheckForUpgradedSkill() {
  const auto& milestones = skillsUpgradingConfig.skillMilestones;
  const int cursor = currentSkillMilestoneIndex;
  // A cursor of -1 and a milestone not yet reached end the same way: nothing changes and the
  // finished event tells the caller to stop repeating the call.
  if (cursor < 0 || cursor >= static_cast<int>(milestones.size()) ||
      CurrentExperience() < milestones[static_cast<std::size_t>(cursor)].requiredExperience) {
    finishedGettingExperience.Invoke();
    return;
  }
  const SkillType type = milestones[static_cast<std::size_t>(cursor)].skillType;
  Skill* skill = GetSkillOfType(type);
  if (skill) skill->Upgrade();
  // The cursor moves before the events fire, so listeners that query progress already see the next
  // milestone. After the last one it becomes -1.
  currentSkillMilestoneIndex = cursor + 1 < static_cast<int>(milestones.size()) ? cursor + 1 : -1;
  skillUpgraded.Invoke();
  skillUpgradedNameEvent.Invoke(std::string(SkillTypeName(type)) + ":" + std::to_string(skill ? skill->Level() : 0));
}

Skill* SkillsManager::GetSkillOfType(SkillType type) const {
  for (const auto& skill : skills)
    if (skill && skill->skillType == type) return skill.Get();
  return nullptr;
}

float SkillsManager::BonusTailCoefficient() const {
  auto* growEvenMore = GetSkill<Skill_GrowEvenMore>(SkillType::GrowEvenMore);
  return growEvenMore ? growEvenMore->BonusTailCoefficient() : 0.0f;
}

int SkillsManager::CurrentExperience() const {
  PlayerStuff* player = PlayerStuff::Instance();
  return player ? player->Experience() : 0;
}

SkillType SkillsManager::CurrentSkillType() const {
  if (currentSkillMilestoneIndex < 0) return SkillType::None;
  return skillsUpgradingConfig.skillMilestones[static_cast<std::size_t>(currentSkillMilestoneIndex)].skillType;
}

// The share of the current step, not of the total: with totals 10 and 30 and experience 15, the
// second step gives 5 / 20 = 0.25. It can exceed 1 while a reached milestone waits for
// CheckForUpgradedSkill, as experience 40 gives 30 / 20 = 1.5.
float SkillsManager::GetCurrentSkillProgress() const {
  const int cursor = currentSkillMilestoneIndex;
  if (cursor < 0) return 1.0f;
  const int gathered = CurrentExperience() - skillsUpgradingConfig.GetSkillRequiredExperience(cursor - 1);
  const int needed = skillsUpgradingConfig.GetSkillVisualRequiredExperience(cursor);
  // The asset checker refuses milestones that ask nothing; an unchecked table still must not divide by 0.
  if (needed <= 0) return 1.0f;
  return static_cast<float>(gathered) / static_cast<float>(needed);
}

SkillsManager::SkillDataTuple SkillsManager::GetCurrentSkillDataTuple() const {
  const int cursor = currentSkillMilestoneIndex;
  Skill* first = skills.empty() ? nullptr : skills.front().Get();
  if (cursor < 0) {
    SkillDataTuple maxed{"MAXED OUT", "0", {}, {}, {}, false};
    if (first) {
      maxed.icon = first->GetSkillIcon();
      maxed.background = first->GetSkillBackground();
      maxed.progressBarFilling = first->GetProgressBarFilling();
    }
    return maxed;
  }
  Skill* skill = GetSkillOfType(CurrentSkillType());
  // If no listed skill has the milestone's type, the first skill stands in, so the panel still has
  // a title and pictures.
  if (!skill) skill = first;
  SkillDataTuple data;
  data.requiredExperienceText = std::to_string(skillsUpgradingConfig.GetSkillVisualRequiredExperience(cursor));
  if (skill) {
    data.title = skill->GetSkillTitle(false);
    data.icon = skill->GetSkillIcon();
    data.background = skill->GetSkillBackground();
    data.progressBarFilling = skill->GetProgressBarFilling();
    data.locked = skill->Level() == 0;
  }
  return data;
}

int SkillsManager::GetSkillVisibleProgressByType(SkillType type) const {
  const int cursor = currentSkillMilestoneIndex;
  if (cursor < 0) return 0;
  Skill* skill = GetSkillOfType(type);
  // Stars are shown only for the skill the cursor points at; any other type gets 0, however much
  // has been gathered.
  if ((skill && skill->Level() >= Skill::MAX_LEVEL) || CurrentSkillType() != type) return 0;
  return CurrentExperience() - skillsUpgradingConfig.GetSkillRequiredExperience(cursor - 1);
}

int SkillsManager::GetCurrentVisualRequiredExperienceByType(SkillType type) const {
  const int cursor = currentSkillMilestoneIndex;
  if (cursor < 0) return 0;
  const auto& milestones = skillsUpgradingConfig.skillMilestones;
  // The search starts at the cursor, so milestones already applied are passed over and the skill's
  // next one is found, even if it lies several steps ahead.
  for (std::size_t i = static_cast<std::size_t>(cursor); i < milestones.size(); ++i)
    if (milestones[i].skillType == type) return skillsUpgradingConfig.GetSkillVisualRequiredExperience(static_cast<int>(i));
  return 0;  // no milestone left for it
}

engine::ListenerToken SkillsManager::SkillsInitializedAddListener(std::function<void()> listener,
                                                                  const engine::Object* owner) {
  // The listener is copied in, not moved, because it may still be called on the next line.
  engine::ListenerToken token = skillsInitialized.AddListener(listener, owner);
  if (initialized) listener();
  return token;
}

}  // namespace quimbly
