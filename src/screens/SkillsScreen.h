#pragma once
// The skills panel: one card a skill. On each opening it animates the cards whose progress or
// level changed since the last showing, one at a time at the top, then keeps the card of the
// skill being earned now on top. It closes (its button, the back key) only once that is done.
#include <deque>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Object.h"
#include "platform/ui/UIScreen.h"

namespace engine::ui {
class Button;
class RectTransform;
}  // namespace engine::ui

namespace quimbly {

class SkillItem;
class SkillsManager;
class TopPanelScreen;

class SkillsScreen : public engine::ui::UIScreen {
 public:
  static constexpr float PANEL_HEIGHT = 1700.0f;

  // Scene data.
  std::vector<engine::Handle<SkillItem>> skillItems;  // the first at the top position
  engine::Handle<engine::ui::Button> closeButton;
  engine::Handle<engine::ui::RectTransform> panelFrame;
  engine::Handle<TopPanelScreen> topPanelScreen;

  void InitScreen() override;
  void OnEnable() override;
  void Update() override;

  void Open();
  void Close();
  void OnCloseClick();

  bool SkillsUpdated() const { return skillsUpdated; }
  SkillItem* CurrentSkillItemOnFirstPosition() const { return currentSkillItemOnFirstPosition.Get(); }
  std::size_t QueuedItems() const { return skillItemsToUpdate.size(); }

 private:
  void SetUpCards();
  void MoveSkillItemOnFirstPosition(SkillItem& item);
  void HandleQueue();
  SkillItem* CardOfType(int type) const;
  void FitPanel();

  engine::Handle<SkillsManager> skillsManager;
  engine::Handle<SkillItem> currentSkillItemOnFirstPosition;
  glm::vec2 firstSkillItemAnchoredPosition{0.0f};
  std::deque<engine::Handle<SkillItem>> skillItemsToUpdate;
  bool skillsUpdated = true;
  bool tookScroll = false;  // the start screen's swipe was free when this opened, and is held by it
  long openedFrame = -1;
  float fittedHeight = -1.0f;
};

}  // namespace quimbly
