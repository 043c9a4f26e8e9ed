#pragma once
// One row of the quests screen: the quest's icon in its slot, the description, and, once the
// goal is reached, a "done" plate and the reward star that flies to the skill bar.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "quests/Quest.h"

namespace engine::ui {
class Image;
class RectTransform;
class TextLabel;
}  // namespace engine::ui

namespace quimbly {

class QuestIconSlot;

class QuestItem : public engine::Component {
 public:
  static constexpr float PROGRESSBAR_FILLING_TIME = 1.5f;
  static constexpr float FINISH_ANIMATION_STEP_TIME = 0.2f;

  // Scene data.
  engine::Handle<engine::ui::TextLabel> questDescription;
  engine::Handle<engine::ui::Image> fade;
  engine::Handle<engine::ui::Image> star;
  engine::Handle<QuestIconSlot> questIconSlot;

  Quest quest;  // the quest shown
  engine::Handle<engine::ui::RectTransform> starTarget;
  std::function<void()> onFinishedAction;

  void Init(const Quest& shown, float progress, engine::ui::RectTransform* target);
  // Fills the icon up to `newProgress`; a reached goal plays the finish and destroys the row.
  void UpdateProgress(float newProgress, std::function<void()> onFinished);
  float ShownProgress() const;
  bool Finishing() const { return finishing; }

 private:
  void PlayAppear();
  void PlayFinish();
  void FlyStar();
  void Finished();

  bool finishing = false;
};

}  // namespace quimbly
