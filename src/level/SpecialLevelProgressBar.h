#pragma once
// The HUD bar of the current three-level cycle, bottom to top as the worm digs: two ordinary
// level marks, the special level's mark (an egg, or a ruby when its skin is owned), the end mark,
// and the worm circle that climbs it as the worm digs. One second after the special level ends the
// bar empties and refills with the icon of the next special level.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Sequence.h"

namespace engine::ui {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace engine::ui

namespace quimbly {

class SpecialLevelsRandomizer;
class WormMovement;

class SpecialLevelProgressBar : public engine::Component {
 public:
  static constexpr float ANIMATION_STEP_TIME = 0.1f;
  static constexpr float LINE_STEP_TIME = 0.2f;
  static constexpr float RESET_DELAY = 1.0f;
  static constexpr float FADE_TIME = 1.0f;

  // Scene data (the HUD's builder sets them; without them the bar keeps its state undrawn).
  engine::Handle<engine::ui::Image> firstLevelImage, secondLevelImage, specialLevelImage;
  engine::Handle<engine::ui::RectTransform> specialLevelEndImageRectTransform;
  engine::Handle<engine::ui::Image> firstLine, secondLine, thirdLine;
  engine::Handle<engine::ui::RectTransform> wormCircle;
  engine::SpritePtr notStartedLevelSprite, startedLevelSprite;
  engine::SpritePtr notStartedEggLevelSprite, startedEggLevelSprite, notStartedRubyLevelSprite, startedRubyLevelSprite;
  engine::Handle<engine::ui::CanvasGroup> localCanvasGroup;
  engine::Handle<SpecialLevelsRandomizer> randomizer;  // whether the coming special level is a ruby level

  void OnEnable() override;

  void StartMonitoringNewLevel(int levelLengthInUnits);
  void StopMonitoringThisLevel();
  void MoveWormCircle(float movementPercentage);
  void UnitPassed();
  void FillCurrentLevel();
  void ResetProgressBar();
  void HardResetProgressBar();
  void SetSpecialLevelIcon();
  void Hide();
  void Unhide();

  bool FirstLevelStarted() const { return firstLevelStarted; }
  bool SecondLevelStarted() const { return secondLevelStarted; }
  bool SpecialLevelStarted() const { return specialLevelStarted; }
  int CurrentLevelLengthInUnits() const { return currentLevelLengthInUnits; }
  float PassedUnits() const { return passedUnits; }
  bool Hidden() const { return hidden; }
  // Raised at the end of the refill after a reset (the bar is whole again).
  engine::Event<> onRefilled;

 private:
  bool NextIsRubyLevel() const;
  void PlayFillAnimation(engine::ui::Image& mark);
  void PlayAppearChain();
  void FadeTo(float alpha);

  bool firstLevelStarted = false;
  bool secondLevelStarted = false;
  bool specialLevelStarted = false;
  glm::vec2 targetAnchoredPositionForWormCircle{0.0f};
  int currentLevelLengthInUnits = 0;
  float passedUnits = 0.0f;
  bool hidden = false;
  engine::ListenerToken unitToken;
  engine::Handle<WormMovement> monitoredWorm;
  engine::Sequence chain;
};

}  // namespace quimbly
