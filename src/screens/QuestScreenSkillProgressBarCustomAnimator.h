#pragma once
// The skill bar's level-up on the quests screen: the bar and the icon burst into little
// rectangles, a locked skill's padlock breaks open (or an earned skill's badge pops with its new
// background), then title, badge and bar slide out to the right. The appear step slides a new bar
// in from the left.
#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine::ui {
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class TextLabel;
}  // namespace engine::ui

namespace quimbly {

class Skill;

class QuestScreenSkillProgressBarCustomAnimator : public engine::Component {
 public:
  static constexpr float ANIMATION_STEP_DURATION = 0.4f;
  static constexpr float RECTANGLES_ROTATION = 90.0f;  // degrees about the screen axis

  // Scene data.
  std::vector<engine::Handle<engine::ui::Image>> progressBarRectangles, skillIconRectangles;
  engine::Handle<engine::ui::Image> fade, lockTopPart, lockBottomPart;
  engine::Handle<engine::ui::RectTransform> lockWhole;
  engine::Handle<engine::ui::Image> skillIconBackground, skillIcon;
  engine::Handle<engine::ui::TextLabel> skillTitle;
  engine::Handle<engine::ui::RectTransform> progressBarRectTransform;
  engine::Handle<engine::ui::CanvasGroup> progressBarCanvasGroup;

  // Records the parts' resting places; call once the layout is built.
  void RecordDefaults();

  void PlayLocked(Skill* skill, std::function<void()> onEnd);
  void PlayUnlocked(Skill* skill, std::function<void()> onEnd);
  void PlayAppear(std::function<void()> onAppeared);
  bool Playing() const { return playing; }

 private:
  void Play(Skill* skill, std::function<void()> onEnd, void (QuestScreenSkillProgressBarCustomAnimator::*afterBurst)());
  void Burst(const std::vector<engine::Handle<engine::ui::Image>>& rectangles, std::function<void()> onLast);
  void OpenLock();
  void PopBadge();
  void Disappear();
  void PutBack();
  void End();

  engine::Handle<Skill> upgradedSkill;
  std::function<void()> onAnimationEndAction;
  std::vector<glm::vec2> barRectangleHomes, iconRectangleHomes;
  glm::vec2 lockTopHome{0.0f}, lockBottomHome{0.0f}, lockWholeHome{0.0f};
  glm::vec2 backgroundHome{0.0f}, titleHome{0.0f}, barHome{0.0f};
  glm::vec4 fadeColor{1.0f};
  bool playing = false;
};

}  // namespace quimbly
