/*
 * Builds a tail strip, slides it to its resting place on the scale and lets it grow there,
 * reporting points to the scale when each movement ends. GenerateTail must run first, since it
 * finds the scale and resets the counts; OverridePointsHolding, if needed, goes between it and
 * MoveIntoScale. The bone count sets the drawn length, while pointsHolding is what the slide adds
 * and cutPoints is how much lies left of the start.
 */
#include "rewards/WormRawImageTail.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "rewards/WormScaleController.h"

namespace quimbly {

// The top edge stays at 1 and the rectangle extends downwards: 3 bones give y 0.4 and height 0.6,
// while 7 bones give y -0.4 and height 1.4, past the texture's lower edge.
glm::vec4 WormRawImageTail::SkinUvRect(int bones) {
  const float height = SKIN_PER_BONE * static_cast<float>(bones);
  return {0.0f, 1.0f - height, 1.0f, height};
}

engine::ui::RectTransform* WormRawImageTail::rectTransform() const {
  return engine::ui::RectTransform::Of(gameObject());
}

float WormRawImageTail::Length() const {
  engine::ui::RectTransform* rect = rectTransform();
  return rect ? rect->sizeDelta().y : 0.0f;
}

void WormRawImageTail::SetLength(float length) {
  if (engine::ui::RectTransform* rect = rectTransform()) rect->SetSizeDelta({STRIP_WIDTH, length});
}

void WormRawImageTail::SetSkinRect(glm::vec4 r) {
  if (engine::ui::RawImage* skin = skinTexture.Get()) skin->uvRect = {r.x, r.y, r.z, r.w};
}

engine::AudioSource* WormRawImageTail::Sound() { return gameObject().GetComponent<engine::AudioSource>(); }

void WormRawImageTail::GenerateTail(int bones, std::shared_ptr<engine::Texture> base,
                                    std::shared_ptr<engine::Texture> skin, bool eyesActive, glm::vec4 eyesColor) {
  (void)eyesActive;  // the strip always shows its eyes
  // Works only if the strip was instantiated below the scale; otherwise the handle stays empty and
  // no progress is reported.
  wormScaleController = gameObject().GetComponentInParent<WormScaleController>();
  // On its side: the length runs along the scale, the front (the eyes) to the right.
  transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  pointsHolding = bonesCount = std::max(0, bones);
  cutPoints = 0;
  SetLength(static_cast<float>(bonesCount) * POINT_LENGTH);
  if (engine::ui::RawImage* layer = baseTexture.Get()) layer->texture = std::move(base);
  if (engine::ui::RawImage* layer = skinTexture.Get()) {
    layer->texture = std::move(skin);
    // No pattern texture (a plain skin): the layer would only tint the strip white.
    layer->SetEnabled(layer->texture != nullptr);
  }
  for (auto* eye : {leftEye.Get(), rightEye.Get()})
    if (eye) eye->color = eyesColor;
  if (engine::GameObject* shadow = tailShadow.Get()) shadow->SetActive(false);
  SetSkinRect(SkinUvRect(bonesCount));
}

// Takes the cut from the points held so far: 8 points overridden with 3 leave a cut of 5. The
// length and bone count stay as they are.
void WormRawImageTail::OverridePointsHolding(int value) {
  cutPoints = pointsHolding - value;
  pointsHolding = value;
}

// The first strip starts at x 0: 8 points are 352 units long, so the centre is at 176; with a cut
// of 5 it moves to -44 and the right end lies at 132, which is 3 points. A later strip of 5 points
// behind that uncut one rests at 176 + 176 + 110 = 462. The previous strip's present position is
// read, so it should be at rest.
float WormRawImageTail::GetTargetPosition(float length, bool tailIncreasing) {
  WormScaleController* scale = wormScaleController.Get();
  const std::size_t n = scale ? scale->Tails().size() : 0;
  if (n == 0 || (tailIncreasing && n == 1))
    return length * 0.5f - static_cast<float>(cutPoints) * POINT_LENGTH;
  // The growing strip is the last one itself; the others lie end to end.
  WormRawImageTail* previous = scale->Tails()[tailIncreasing ? n - 2 : n - 1].Get();
  engine::ui::RectTransform* rect = previous ? previous->rectTransform() : nullptr;
  if (!rect) return length * 0.5f;
  return rect->anchoredPosition().x + previous->Length() * 0.5f + length * 0.5f;
}

void WormRawImageTail::MoveIntoScale() { StartCoroutine(MoveIntoScaleRoutine()); }

engine::Routine WormRawImageTail::MoveIntoScaleRoutine() {
  moving = true;
  engine::ui::RectTransform* rect = rectTransform();
  // Worked out before SetLastTail, while the scale's last strip is still the one before this.
  const float targetX = GetTargetPosition(Length(), false);
  rect->SetAnchoredPosition({-Length(), rect->anchoredPosition().y});
  if (engine::AudioSource* sound = Sound()) sound->Play();
  // The time follows the points held, not the length: a strip of 8 bones that carries 3 points
  // slides for 0.6 seconds.
  engine::ui::TweenAnchorPosX(*rect, targetX, static_cast<float>(pointsHolding) * SLIDE_SECONDS_PER_POINT)
      .OnComplete([this] { moving = false; });
  auto stillMoving = [this] { return moving; };
  co_await engine::While(stillMoving);
  if (engine::AudioSource* sound = Sound()) sound->Pause();
  if (WormScaleController* scale = wormScaleController.Get()) {
    // The strip is made known to the scale before its points count, so whatever reacts to the
    // progress can already find it.
    scale->SetLastTail(this);
    scale->AddProgress(pointsHolding);
  }
}

// Starts from the length as it is now, so a call during a running growth would begin from a
// half-grown strip. The counts change at once, but the scale hears of the points only when the
// tween ends, and only of the additional ones, since the slide has already added the rest.
void WormRawImageTail::IncreaseTail(int additionalPoints) {
  engine::ui::RectTransform* rect = rectTransform();
  const float targetLength = Length() + static_cast<float>(additionalPoints) * POINT_LENGTH;
  pointsHolding += additionalPoints;
  bonesCount += additionalPoints;
  const glm::vec4 skinRect = SkinUvRect(bonesCount);
  if (engine::AudioSource* sound = Sound()) sound->Play();
  engine::ui::TweenSizeDelta(*rect, {STRIP_WIDTH, targetLength}, TAIL_INCREASING_TIME).OnComplete([this, additionalPoints] {
    if (engine::AudioSource* sound = Sound()) sound->Pause();
    UpdateScaleProgress(additionalPoints);
  });
  // Grows to the right: the left end stays where it is.
  engine::ui::TweenAnchorPosX(*rect, GetTargetPosition(targetLength, true), TAIL_INCREASING_TIME);
  if (engine::ui::RawImage* skin = skinTexture.Get()) {
    const engine::ui::Rect from = skin->uvRect;
    engine::TweenTo(
        *skin, [from] { return glm::vec4(from.x, from.y, from.width, from.height); },
        [this](glm::vec4 r) { SetSkinRect(r); }, skinRect, TAIL_INCREASING_TIME);
  }
}

void WormRawImageTail::UpdateScaleProgress(int points) {
  if (WormScaleController* scale = wormScaleController.Get()) scale->AddProgress(points);
}

}  // namespace quimbly
