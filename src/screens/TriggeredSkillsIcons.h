#pragma once
// The icons of the skills that fired in this run, on the game screen: each takes the first free
// slot of the row when its skill fires, with the skill's caption, and fades out when its effect
// is over (the burst ends, the revive has blinked, the ruby level is passed).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine::ui {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace engine::ui

namespace quimbly {

class GameManager;
class SkillsManager;
class WormController;

class TriggeredSkillsIcons : public engine::Component {
 public:
  static constexpr float ANIMATION_STEP_DURATION = 0.3f;
  static constexpr int HALLELUJAH_BLINKS = 6;

  // Scene data.
  std::vector<engine::Handle<engine::ui::RectTransform>> skillSockets;  // in order
  engine::Handle<engine::ui::CanvasGroup> fastAndFranticIcon, hallelujahIcon, rubyHunterIcon;
  engine::Handle<engine::ui::Image> fastAndFranticDuration;

  // Follows the skills' firing and the run; call once both exist.
  void SubscribeTo(GameManager& manager, SkillsManager& skills);

  void OnFastAndFranticActivated();
  void OnHallelujahActivated();
  void OnRubyHunterActivated();
  void OnLevelStarted();
  void OnRubyLevelPassed();
  void ResetIcons();

  // The slot an icon sits in, or -1.
  int SocketOf(const engine::Handle<engine::ui::CanvasGroup>& icon) const;

 private:
  void PlaceIcon(engine::ui::CanvasGroup& icon);
  void ShowIcon(engine::ui::CanvasGroup& icon);
  void HideIcon(engine::ui::CanvasGroup& icon);
  void FollowTheBurst();
  void OnBurstChanged();
  void OnBurstFinished();

  bool rubyHunterPending = false;
  engine::Handle<WormController> burstWorm;  // the worm whose burst the fill follows
};

}  // namespace quimbly
