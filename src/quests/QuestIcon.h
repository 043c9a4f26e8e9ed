#pragma once
// A quest's small icon: its picture over a disc that fills (radially) with the quest's progress,
// and the goal written under it. Built into a slot of the pause screen or the quests screen.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace engine::ui {
class Image;
class RectTransform;
class TextLabel;
}  // namespace engine::ui

namespace quimbly {

class QuestIcon : public engine::Component {
 public:
  engine::Handle<engine::ui::TextLabel> valueText;  // optional
  engine::Handle<engine::ui::Image> questProgress;
  int ID = 0;

  // Writes `value` (the goal), fills to `progress` (0..1), remembers the quest and shows the icon.
  void Init(int value, float progress, int id);
  void UpdateQuestProgress(float progress);

  // The icon of a quest with this picture, filling the rectangle of the slot it is put in.
  static engine::Template TemplateFor(const std::string& picture);
  // Creates that icon in `slot` (not yet initialised).
  static QuestIcon* CreateIn(engine::ui::RectTransform& slot, const std::string& picture);
};

}  // namespace quimbly
