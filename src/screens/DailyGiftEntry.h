#pragma once
// One day of the daily gift screen: a card with its day label, the gems (or, on the last day,
// the egg), a light and twinkling stars while it is today's gift, a checkmark once collected,
// and a "tomorrow" tag on the day after today.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Sequence.h"

namespace engine::ui {
class Image;
class RectTransform;
class TextLabel;
}  // namespace engine::ui

namespace quimbly {

class DailyGiftEntry : public engine::Component {
 public:
  static constexpr float COLLECTED_GEMS_ALPHA = 0.5f;

  // Scene data.
  engine::Handle<engine::ui::Image> labelImage, lightImage, gemsImage, glowImage, checkmark;
  engine::Handle<engine::GameObject> tomorrowLabel;
  engine::Handle<engine::ui::TextLabel> countText;  // the day's gems
  std::vector<engine::Handle<engine::ui::RectTransform>> shineStars;

  // Raised when the entry's collect animation is over.
  engine::Event<> onCollectAnimationFinalized;

  void OnDisable() override;

  void SetDefaultVisuals(const engine::SpritePtr& label);   // a day still to come
  void SetActiveVisuals(const engine::SpritePtr& label);    // today's gift
  void SetInactiveVisuals(const engine::SpritePtr& label);  // collected
  void ShowTomorrowLabel(bool shown);
  void SetRubies(int count);

  virtual void TriggerCollectAnimation();
  // After the last gem: the checkmark pops in on the collected label, then the animation is over.
  void FinishCollectAnimation(const engine::SpritePtr& collectedLabel);

  bool Highlighted() const { return idleRunning; }

 protected:
  void RaiseFinalized() { onCollectAnimationFinalized.Invoke(); }

 private:
  void StartIdle();
  void StopIdle();
  void PlayLightPass();
  void PlayStarPass(std::size_t star);

  std::vector<float> starDelays;
  bool idleRunning = false;
};

}  // namespace quimbly
