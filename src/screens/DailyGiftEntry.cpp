/*
 * Draws one gift card in its coming, current or collected state and plays its idle and collect
 * effects. The three Set...Visuals methods switch state, and idleRunning decides whether the light
 * and star passes start again. Collecting has two stages: TriggerCollectAnimation plays the burst
 * of light, and FinishCollectAnimation later shows the checkmark and raises the finalized event.
 * The burst alone does not raise that event, so a caller waiting for it needs the second stage or
 * a subclass that raises it.
 */
#include "screens/DailyGiftEntry.h"

#include <random>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiTweens.h"

namespace quimbly {

namespace {
// A twinkle's delay, 0 to 1 s: cosmetic, so it draws nothing from the game's random numbers (a
// gift on the start screen must not change the runs a seed plays).
float StarDelay() {
  // One generator with a fixed seed serves the stars of all cards, so the delays follow the same
  // sequence in every run of the program.
  static std::minstd_rand twinkles(20261225u);
  return std::uniform_real_distribution<float>(0.0f, 1.0f)(twinkles);
}

void Show(const engine::Handle<engine::ui::Image>& image, bool shown) {
  if (engine::ui::Image* i = image.Get()) i->gameObject().SetActive(shown);
}

void SetLabel(const engine::Handle<engine::ui::Image>& image, const engine::SpritePtr& sprite) {
  if (engine::ui::Image* i = image.Get()) i->SetSprite(sprite);
}

// Sets the whole colour, not just the alpha, so any tint on the gems is replaced by white.
void SetGemsLook(const engine::Handle<engine::ui::Image>& image, float alpha) {
  if (engine::ui::Image* i = image.Get()) i->color = glm::vec4(1.0f, 1.0f, 1.0f, alpha);
}
}  // namespace

// A hidden card stops idling and does not resume by itself when shown; SetActiveVisuals has to be
// called again.
void DailyGiftEntry::OnDisable() { StopIdle(); }

// Unlike the other two states this one leaves the tomorrow tag alone, so the caller decides it.
void DailyGiftEntry::SetDefaultVisuals(const engine::SpritePtr& label) {
  StopIdle();
  SetGemsLook(gemsImage, 1.0f);
  Show(checkmark, false);
  Show(lightImage, false);
  Show(glowImage, false);
  SetLabel(labelImage, label);
}

// StartIdle comes last and makes Highlighted true, which the gift screen reads when it tags the
// following day.
void DailyGiftEntry::SetActiveVisuals(const engine::SpritePtr& label) {
  SetLabel(labelImage, label);
  SetGemsLook(gemsImage, 1.0f);
  Show(checkmark, false);
  Show(lightImage, true);
  Show(glowImage, false);
  ShowTomorrowLabel(false);
  StartIdle();
}

void DailyGiftEntry::SetInactiveVisuals(const engine::SpritePtr& label) {
  StopIdle();
  SetGemsLook(gemsImage, COLLECTED_GEMS_ALPHA);
  Show(checkmark, true);
  Show(lightImage, false);
  Show(glowImage, false);
  ShowTomorrowLabel(false);
  SetLabel(labelImage, label);
}

void DailyGiftEntry::ShowTomorrowLabel(bool shown) {
  if (engine::GameObject* tag = tomorrowLabel.Get()) tag->SetActive(shown);
}

void DailyGiftEntry::SetRubies(int count) {
  if (engine::ui::TextLabel* label = countText.Get()) label->SetText(std::to_string(count));
}

// ---- Today's light and stars: each pass starts the next until they are stopped ----

void DailyGiftEntry::StartIdle() {
  // A second start would put another chain of passes on the same light and stars, so it is refused
  // while one runs.
  if (idleRunning) return;
  idleRunning = true;
  if (engine::ui::Image* light = lightImage.Get()) {
    // Growth left over from a collect animation would fight the pulse, so it is stopped and the
    // scale put back to 1.
    engine::KillTweens(&light->transform());
    light->transform().SetLocalScale(glm::vec3(1.0f));
  }
  PlayLightPass();
  starDelays.clear();
  for (std::size_t i = 0; i < shineStars.size(); ++i) {
    // A delay is stored even for a missing star, which keeps starDelays and shineStars on the same
    // index. It is drawn once per start and reused in each pass of that star.
    starDelays.push_back(StarDelay());
    if (engine::ui::RectTransform* star = shineStars[i].Get()) {
      star->gameObject().SetActive(true);
      star->transform().SetLocalScale(glm::vec3(0.0f));
    }
    PlayStarPass(i);
  }
}

void DailyGiftEntry::StopIdle() {
  // The running passes end by themselves; none starts again.
  idleRunning = false;
  // The stars are hidden at once, since a pass still running could otherwise be seen to its end.
  for (const auto& handle : shineStars)
    if (engine::ui::RectTransform* star = handle.Get()) star->gameObject().SetActive(false);
}

void DailyGiftEntry::PlayLightPass() {
  engine::ui::Image* light = lightImage.Get();
  if (!light || !idleRunning) return;
  engine::Transform& t = light->transform();
  engine::Handle<DailyGiftEntry> self(this);
  // One pulse lasts 0.2 + 0.4 + 0.2 = 0.8 s and ends at scale 1, where it began, so the next joins
  // without a jump.
  engine::TweenSequence()
      .Append(engine::TweenScale(t, 0.9f, 0.2f).SetEase(engine::Ease::Linear))
      .Append(engine::TweenScale(t, 1.1f, 0.4f).SetEase(engine::Ease::Linear))
      .Append(engine::TweenScale(t, 1.0f, 0.2f).SetEase(engine::Ease::Linear))
      .SetLink(*light)
      .OnComplete([self] {
        if (DailyGiftEntry* entry = self.Get()) entry->PlayLightPass();
      });
}

void DailyGiftEntry::PlayStarPass(std::size_t index) {
  engine::ui::RectTransform* star = index < shineStars.size() ? shineStars[index].Get() : nullptr;
  if (!star || !idleRunning) return;
  engine::Transform& t = star->transform();
  engine::Handle<DailyGiftEntry> self(this);
  // The delay is part of every pass, not just the first: a star with 0.35 s repeats after 0.35 +
  // 0.3 + 0.3 = 0.95 s, so stars with different delays drift apart.
  engine::TweenSequence()
      .AppendInterval(starDelays[index])
      .Append(engine::TweenScale(t, 1.0f, 0.3f))
      .Append(engine::TweenScale(t, 0.0f, 0.3f))
      .SetLink(*star)
      .OnComplete([self, index] {
        if (DailyGiftEntry* entry = self.Get()) entry->PlayStarPass(index);
      });
}

// ---- Collecting ----

void DailyGiftEntry::TriggerCollectAnimation() {
  // Clears idleRunning before the light's pulse is killed, so no new pass takes over the light
  // during the burst.
  StopIdle();
  if (engine::ui::Image* light = lightImage.Get()) {
    engine::KillTweens(&light->transform());
    light->gameObject().SetActive(true);
    // The light grows for 0.5 s and fades during the last 0.2 s of it, so both tweens end
    // together.
    engine::TweenScale(light->transform(), 1.75f, 0.5f);
    engine::ui::TweenFade(*light, 0.0f, 0.2f).SetDelay(0.3f);
  }
  if (engine::ui::Image* glow = glowImage.Get()) {
    glow->transform().SetLocalScale(glm::vec3(0.0f));
    // The fade below leaves the glow at alpha 0, so it is made opaque again for a repeated
    // collection.
    glow->color.a = 1.0f;
    glow->gameObject().SetActive(true);
    engine::TweenScale(glow->transform(), 1.75f, 0.5f).SetDelay(0.2f);
    engine::ui::TweenFade(*glow, 0.0f, 0.5f).SetDelay(0.2f);
  }
}

void DailyGiftEntry::FinishCollectAnimation(const engine::SpritePtr& collectedLabel) {
  SetLabel(labelImage, collectedLabel);
  if (engine::ui::Image* gems = gemsImage.Get()) engine::ui::TweenFade(*gems, COLLECTED_GEMS_ALPHA, 0.2f);
  engine::ui::Image* mark = checkmark.Get();
  // With no checkmark to animate the event is raised inside this call, so the caller must have its
  // own state ready beforehand.
  if (!mark) {
    RaiseFinalized();
    return;
  }
  mark->transform().SetLocalScale(glm::vec3(0.0f));
  mark->gameObject().SetActive(true);
  engine::Handle<DailyGiftEntry> self(this);
  // The mark overshoots to 1.1 and settles at 1, and the event follows after 0.4 s.
  engine::TweenSequence()
      .Append(engine::TweenScale(mark->transform(), 1.1f, 0.3f))
      .Append(engine::TweenScale(mark->transform(), 1.0f, 0.1f))
      .SetLink(*mark)
      .OnComplete([self] {
        if (DailyGiftEntry* entry = self.Get()) entry->RaiseFinalized();
      });
}

}  // namespace quimbly
