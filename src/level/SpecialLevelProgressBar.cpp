/*
 * Shows progress through a cycle of three levels, driven by three started flags that are set in
 * order. StartMonitoringNewLevel lights the next mark and subscribes to the worm's travel, and
 * each unit travelled moves the circle along the current segment. StopMonitoringThisLevel ends the
 * subscription and, once the special level has started, schedules the reset. The reset runs as a
 * chain: ResetProgressBar shrinks the bar, HardResetProgressBar restores flags and sprites, and
 * PlayAppearChain grows it back and raises onRefilled. Start and stop calls are meant to come in
 * pairs, one pair per level.
 */
#include "level/SpecialLevelProgressBar.h"

#include "game_flow/GameManager.h"
#include "level/SpecialLevelsRandomizer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "worm/WormController.h"
#include "worm/WormMovement.h"

namespace quimbly {

namespace {
engine::ui::RectTransform* RectOf(const engine::Handle<engine::ui::Image>& image) {
  return image ? engine::ui::RectTransform::Of(image->gameObject()) : nullptr;
}
// A missing rect counts as position zero, so the circle's path can be computed without a null
// check at each use.
glm::vec2 PositionOf(engine::ui::RectTransform* rect) { return rect ? rect->anchoredPosition() : glm::vec2(0.0f); }
}  // namespace

void SpecialLevelProgressBar::OnEnable() {
  // Fades in whenever it comes on screen.
  if (engine::ui::CanvasGroup* group = localCanvasGroup.Get()) {
    // Applied to a hidden bar too, which then stays transparent until Unhide fades it in.
    group->alpha = 0.0f;
    if (!hidden) FadeTo(1.0f);
  }
}

void SpecialLevelProgressBar::StartMonitoringNewLevel(int levelLengthInUnits) {
  currentLevelLengthInUnits = levelLengthInUnits;
  // The old subscription goes first; otherwise a second start without a stop would count units
  // twice.
  if (WormMovement* old = monitoredWorm.Get()) old->OnOneVerticalUnitTraveledRemoveListener(unitToken);
  GameManager* manager = GameManager::Instance();
  WormController* worm = manager ? WormOf(*manager) : nullptr;
  if (WormMovement* movement = worm ? worm->GetWormMovement() : nullptr) {
    unitToken = movement->OnOneVerticalUnitTraveledAddListener([this] { UnitPassed(); }, this);
    monitoredWorm = movement;
  }
  FillCurrentLevel();
}

bool SpecialLevelProgressBar::NextIsRubyLevel() const {
  const SpecialLevelsRandomizer* r = randomizer.Get();
  return r && r->NextSpecialLevelIsGemLevel();
}

// Advances one flag per call. The flag is set even when its image is missing, so the state moves
// on undrawn; with all three set, the call changes nothing.
void SpecialLevelProgressBar::FillCurrentLevel() {
  engine::ui::Image* mark = nullptr;
  if (!firstLevelStarted) {
    firstLevelStarted = true;
    mark = firstLevelImage.Get();
    if (mark) mark->SetSprite(startedLevelSprite);
  } else if (!secondLevelStarted) {
    secondLevelStarted = true;
    mark = secondLevelImage.Get();
    if (mark) mark->SetSprite(startedLevelSprite);
  } else if (!specialLevelStarted) {
    specialLevelStarted = true;
    mark = specialLevelImage.Get();
    if (mark) mark->SetSprite(NextIsRubyLevel() ? startedRubyLevelSprite : startedEggLevelSprite);
  }
  if (mark) PlayFillAnimation(*mark);
}

void SpecialLevelProgressBar::PlayFillAnimation(engine::ui::Image& mark) {
  engine::Transform& t = mark.transform();
  // Two separate sequences run side by side, so the mark swells and dims in the first 0.1 s and
  // returns to full size and opacity in the next.
  engine::TweenSequence()
      .Append(engine::TweenScale(t, 1.4f, ANIMATION_STEP_TIME))
      .Append(engine::TweenScale(t, 1.0f, ANIMATION_STEP_TIME))
      .SetLink(mark.gameObject());
  engine::TweenSequence()
      .Append(engine::ui::TweenFade(mark, 0.5f, ANIMATION_STEP_TIME))
      .Append(engine::ui::TweenFade(mark, 1.0f, ANIMATION_STEP_TIME))
      .SetLink(mark.gameObject());
}

void SpecialLevelProgressBar::UnitPassed() {
  passedUnits += 1.0f;
  // The check avoids dividing by zero. With a length of 40, the tenth unit gives 0.25.
  if (currentLevelLengthInUnits > 0) MoveWormCircle(passedUnits / static_cast<float>(currentLevelLengthInUnits));
}

void SpecialLevelProgressBar::MoveWormCircle(float movementPercentage) {
  engine::ui::RectTransform* from = RectOf(secondLevelImage);
  engine::ui::RectTransform* to = RectOf(specialLevelImage);
  // The default segment is second mark to special mark; the flags switch it to the one below
  // before the second level starts, or the one above once the special level has.
  if (!secondLevelStarted) {
    from = RectOf(firstLevelImage);
    to = RectOf(secondLevelImage);
  } else if (specialLevelStarted) {
    from = RectOf(specialLevelImage);
    to = specialLevelEndImageRectTransform.Get();
  }
  const float startY = PositionOf(from).y;
  const float endY = PositionOf(to).y;
  engine::ui::RectTransform* circle = wormCircle.Get();
  const float x = circle ? circle->anchoredPosition().x : 0.0f;
  // Linear between the two marks with x kept: from y 100 to y 300, a fraction of 0.25 gives 150.
  targetAnchoredPositionForWormCircle = {x, startY + (endY - startY) * movementPercentage};
  if (circle) circle->SetAnchoredPosition(targetAnchoredPositionForWormCircle);
}

void SpecialLevelProgressBar::StopMonitoringThisLevel() {
  passedUnits = 0.0f;
  if (WormMovement* movement = monitoredWorm.Get()) movement->OnOneVerticalUnitTraveledRemoveListener(unitToken);
  // The handle and token are cleared so the next start does not try to remove this listener again.
  monitoredWorm.Reset();
  unitToken = {};
  if (specialLevelStarted) Invoke("ResetProgressBar", RESET_DELAY, [this] { ResetProgressBar(); });
}

// Empties the bar from the top down. With all pieces present the chain takes 1.4 s; a missing
// piece is left out and the rest close up.
void SpecialLevelProgressBar::ResetProgressBar() {
  chain.Kill();
  chain = engine::TweenSequence();
  auto scale = [this](engine::Transform* t, float to, float time, bool join = false) {
    if (!t) return;
    if (join) chain.Join(engine::TweenScale(*t, to, time));
    else chain.Append(engine::TweenScale(*t, to, time));
  };
  auto fill = [this](engine::ui::Image* line) {
    if (line) chain.Append(engine::ui::TweenFillAmount(*line, 0.0f, LINE_STEP_TIME));
  };
  auto markOf = [](const engine::Handle<engine::ui::Image>& image) { return image ? &image->transform() : nullptr; };
  engine::Transform* circle = wormCircle ? &wormCircle->transform() : nullptr;
  engine::Transform* end = specialLevelEndImageRectTransform ? &specialLevelEndImageRectTransform->transform() : nullptr;
  scale(circle, 1.4f, ANIMATION_STEP_TIME);
  scale(end, 0.0f, ANIMATION_STEP_TIME);
  // Shrinks together with the end mark. Without an end mark it must be appended, since joining
  // would run it against the circle's own growth step just before.
  scale(circle, 0.0f, ANIMATION_STEP_TIME, end != nullptr);
  fill(thirdLine.Get());
  scale(markOf(specialLevelImage), 1.4f, ANIMATION_STEP_TIME);
  scale(markOf(specialLevelImage), 0.0f, ANIMATION_STEP_TIME);
  fill(secondLine.Get());
  scale(markOf(secondLevelImage), 1.4f, ANIMATION_STEP_TIME);
  scale(markOf(secondLevelImage), 0.0f, ANIMATION_STEP_TIME);
  fill(firstLine.Get());
  scale(markOf(firstLevelImage), 1.4f, ANIMATION_STEP_TIME);
  scale(markOf(firstLevelImage), 0.0f, ANIMATION_STEP_TIME);
  // Comes last, when the marks are at scale 0, so the sprite changes and the circle's jump are not
  // seen.
  chain.AppendCallback([this] { HardResetProgressBar(); });
  chain.SetLink(gameObject());
}

void SpecialLevelProgressBar::HardResetProgressBar() {
  if (engine::ui::RectTransform* circle = wormCircle.Get()) {
    const glm::vec2 first = PositionOf(RectOf(firstLevelImage));
    // The circle returns to the first mark's height, ready to grow there with it.
    circle->SetAnchoredPosition({circle->anchoredPosition().x, first.y});
    targetAnchoredPositionForWormCircle = circle->anchoredPosition();
  }
  if (engine::ui::Image* image = firstLevelImage.Get()) image->SetSprite(notStartedLevelSprite);
  if (engine::ui::Image* image = secondLevelImage.Get()) image->SetSprite(notStartedLevelSprite);
  if (engine::ui::Image* image = specialLevelImage.Get()) image->SetSprite(notStartedEggLevelSprite);
  firstLevelStarted = secondLevelStarted = specialLevelStarted = false;
  passedUnits = 0.0f;
  // Replaces the egg sprite set above with the ruby one if the next special level calls for it.
  SetSpecialLevelIcon();
  PlayAppearChain();
}

void SpecialLevelProgressBar::SetSpecialLevelIcon() {
  engine::ui::Image* image = specialLevelImage.Get();
  if (!image) return;
  image->SetSprite(NextIsRubyLevel() ? notStartedRubyLevelSprite : notStartedEggLevelSprite);
  // Sizes the image to the sprite just set, as the egg and ruby pictures need not match.
  image->SetNativeSize();
}

// Grows the bar from the bottom up, 1.0 s with all pieces present. It relies on the scales and
// fills having been brought to zero by ResetProgressBar.
void SpecialLevelProgressBar::PlayAppearChain() {
  // Only a bar that was emptied needs refilling; one already whole just stays.
  chain.Kill();
  chain = engine::TweenSequence();
  auto scale = [this](engine::Transform* t, bool join = false) {
    if (!t) return;
    if (join) chain.Join(engine::TweenScale(*t, 1.0f, ANIMATION_STEP_TIME));
    else chain.Append(engine::TweenScale(*t, 1.0f, ANIMATION_STEP_TIME));
  };
  auto fill = [this](engine::ui::Image* line) {
    if (line) chain.Append(engine::ui::TweenFillAmount(*line, 1.0f, LINE_STEP_TIME));
  };
  scale(firstLevelImage ? &firstLevelImage->transform() : nullptr);
  // Joins the first mark's growth if there is one, otherwise takes its own step.
  scale(wormCircle ? &wormCircle->transform() : nullptr, firstLevelImage.Get() != nullptr);
  fill(firstLine.Get());
  scale(secondLevelImage ? &secondLevelImage->transform() : nullptr);
  fill(secondLine.Get());
  scale(specialLevelImage ? &specialLevelImage->transform() : nullptr);
  fill(thirdLine.Get());
  scale(specialLevelEndImageRectTransform ? &specialLevelEndImageRectTransform->transform() : nullptr);
  chain.AppendCallback([this] { onRefilled.Invoke(); });
  chain.SetLink(gameObject());
}

void SpecialLevelProgressBar::FadeTo(float alpha) {
  engine::ui::CanvasGroup* group = localCanvasGroup.Get();
  if (!group) return;
  // Ends a fade still running, so a quick Hide and Unhide do not pull the alpha both ways.
  engine::KillTweens(group);
  engine::ui::TweenFade(*group, alpha, FADE_TIME);
}

void SpecialLevelProgressBar::Hide() {
  // Kept as a flag as well as a fade, so that OnEnable does not bring a hidden bar back.
  hidden = true;
  FadeTo(0.0f);
}

void SpecialLevelProgressBar::Unhide() {
  hidden = false;
  FadeTo(1.0f);
}

}  // namespace quimbly
