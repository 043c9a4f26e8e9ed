/*
 * Runs one quest row through its life: it slides in, fills the icon's progress after a run and,
 * when the goal is reached, plays a finish and destroys itself. The finish is a chain in which
 * each step starts the next from its completion callback: UpdateProgress, PlayFinish, FlyStar,
 * Finished. Whichever way UpdateProgress takes, the caller's action is run through Finished, so a
 * screen can count its rows by it. Callbacks hold a handle to the row rather than a pointer,
 * because the row may be gone when they run.
 */
#include "screens/QuestItem.h"

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiTweens.h"
#include "quests/QuestIcon.h"
#include "quests/QuestIconSlot.h"

namespace quimbly {

namespace {
constexpr float SLIDE = 100.0f;

void Play(const char* key) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(key);
}
void StopSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->StopNonLoopedSound();
}
}  // namespace

// Can be called again on the same row: the icon already in the slot is destroyed before the new
// one is made. The appear animation plays only if the row is active in the hierarchy at this
// moment.
void QuestItem::Init(const Quest& shown, float progress, engine::ui::RectTransform* target) {
  quest = shown;
  if (engine::ui::TextLabel* text = questDescription.Get()) text->SetText(shown.description);
  QuestIconSlot* slot = questIconSlot.Get();
  if (auto* slotRect = slot ? engine::ui::RectTransform::Of(slot->gameObject()) : nullptr) {
    if (QuestIcon* old = slot->questIcon.Get()) scene().Destroy(&old->gameObject());
    slot->questIcon = QuestIcon::CreateIn(*slotRect, shown.icon);
    if (QuestIcon* icon = slot->questIcon.Get()) {
      icon->Init(shown.valueToComplete, progress, shown.id);
      // The goal beside the disc is written in the row's ink.
      if (engine::ui::TextLabel* goal = icon->valueText.Get(); goal && questDescription) goal->color = questDescription->color;
    }
  }
  starTarget = target;
  if (gameObject().activeInHierarchy()) PlayAppear();
}

// Reads the fill as drawn, so during a filling tween it gives the value in between, and 0 when the
// slot, icon or fill image is missing.
float QuestItem::ShownProgress() const {
  QuestIconSlot* slot = questIconSlot.Get();
  QuestIcon* icon = slot ? slot->questIcon.Get() : nullptr;
  engine::ui::Image* fill = icon ? icon->questProgress.Get() : nullptr;
  return fill ? fill->fillAmount() : 0.0f;
}

void QuestItem::PlayAppear() {
  QuestIconSlot* slot = questIconSlot.Get();
  engine::ui::TextLabel* text = questDescription.Get();
  if (!slot || !text) return;
  engine::Transform& icon = slot->transform();
  engine::ui::RectTransform* textRect = engine::ui::RectTransform::Of(text->gameObject());
  icon.SetLocalScale(glm::vec3(0.0f));
  text->SetAlpha(0.0f);
  // The resting place is read before the text is shifted, since the tween below has to bring it
  // back there.
  const glm::vec2 home = textRect->anchoredPosition();
  textRect->SetAnchoredPosition(home - glm::vec2(SLIDE, 0.0f));
  engine::TweenSequence()
      .Append(engine::TweenScale(icon, 1.1f, 0.2f))
      .Append(engine::TweenScale(icon, 1.0f, 0.2f))
      .Join(engine::ui::TweenAnchorPosX(*textRect, home.x, 0.4f))
      .Join(engine::ui::TweenFade(*text, 1.0f, 0.4f))
      .SetLink(*this);
}

void QuestItem::UpdateProgress(float newProgress, std::function<void()> onFinished) {
  onFinishedAction = std::move(onFinished);
  QuestIconSlot* slot = questIconSlot.Get();
  QuestIcon* icon = slot ? slot->questIcon.Get() : nullptr;
  engine::ui::Image* fill = icon ? icon->questProgress.Get() : nullptr;
  engine::Handle<QuestItem> self(this);
  if (!fill) {
    Finished();
    return;
  }
  if (newProgress >= 1.0f) {
    // Set before the filling starts, so from here on the quests screen already treats this row's
    // socket as free.
    finishing = true;
    Play(AudioClipsKeys::QuestProgress);
    engine::ui::TweenFillAmount(*fill, 1.0f, PROGRESSBAR_FILLING_TIME).SetLink(*this).OnComplete([self] {
      if (QuestItem* item = self.Get()) item->PlayFinish();
      StopSound();
    });
    return;
  }
  if (newProgress <= fill->fillAmount()) {
    fill->SetFillAmount(newProgress);
    Finished();
    return;
  }
  Play(AudioClipsKeys::QuestProgress);
  engine::ui::TweenFillAmount(*fill, newProgress, PROGRESSBAR_FILLING_TIME).SetLink(*this).OnComplete([self] {
    if (QuestItem* item = self.Get()) item->Finished();
    StopSound();
  });
}

void QuestItem::Finished() {
  // Runs a copy, so the callable stays alive even if the action replaces onFinishedAction.
  std::function<void()> action = onFinishedAction;
  if (action) action();
}

void QuestItem::PlayFinish() {
  engine::ui::Image* plate = fade.Get();
  engine::ui::Image* starImage = star.Get();
  engine::Handle<QuestItem> self(this);
  engine::Sequence step = engine::TweenSequence();
  if (plate) step.Append(engine::ui::TweenFade(*plate, 1.0f, FINISH_ANIMATION_STEP_TIME));
  if (starImage) {
    starImage->gameObject().SetActive(true);
    step.Join(engine::TweenScale(starImage->transform(), 1.0f, FINISH_ANIMATION_STEP_TIME));
  }
  step.SetLink(*this).OnComplete([self] {
    if (QuestItem* item = self.Get()) item->FlyStar();
  });
}

// The row's parts leave while the star flies. Slot and plate take 0.2 + 0.4 = 0.6 seconds, as long
// as the star's flight, so the row is destroyed only when they have shrunk to nothing.
void QuestItem::FlyStar() {
  Play(AudioClipsKeys::StarFly);
  // Disappear.
  QuestIconSlot* slot = questIconSlot.Get();
  engine::ui::TextLabel* text = questDescription.Get();
  if (slot)
    engine::TweenSequence()
        .Append(engine::TweenScale(slot->transform(), 1.1f, 0.2f))
        .Append(engine::TweenScale(slot->transform(), 0.0f, 0.4f))
        .SetLink(*this);
  if (text) {
    engine::ui::RectTransform* rect = engine::ui::RectTransform::Of(text->gameObject());
    engine::ui::TweenAnchorPosX(*rect, rect->anchoredPosition().x - SLIDE, 0.4f).SetLink(*this);
    engine::ui::TweenFade(*text, 0.0f, 0.4f).SetLink(*this);
  }
  if (engine::ui::Image* plate = fade.Get())
    engine::TweenSequence()
        .Append(engine::TweenScale(plate->transform(), 1.1f, 0.2f))
        .Append(engine::TweenScale(plate->transform(), 0.0f, 0.4f))
        .SetLink(*this);

  engine::ui::Image* starImage = star.Get();
  engine::ui::RectTransform* target = starTarget.Get();
  // With no star or no target there is no flight to wait for, so the row reports and goes at once.
  if (!starImage || !target) {
    Finished();
    scene().Destroy(&gameObject());
    return;
  }
  // The star leaves the row for the skill bar's target and outlives the row's disappearing.
  engine::Transform& t = starImage->transform();
  // The star keeps its place on screen while it changes parent. Local zero then means the target's
  // own position, which is where the move below ends.
  t.SetParent(&target->transform(), true);
  engine::GameObject* starObject = &starImage->gameObject();
  const engine::Handle<engine::GameObject> flying(starObject);
  // Three quarter turns, each on from where the last ended.
  auto turns = engine::TweenSequence();
  for (int i = 1; i <= 3; ++i)
    turns.Append(engine::TweenLocalRotate(t, {0.0f, 0.0f, -90.0f * static_cast<float>(i)}, 0.2f,
                                          engine::RotateMode::FastBeyond360));
  // These tweens are linked to the star rather than the row, so they do not depend on the row
  // staying alive.
  turns.SetLink(*starObject);
  engine::TweenScale(t, 0.2f, 0.6f).SetLink(*starObject);
  engine::Handle<QuestItem> self(this);
  // Finished runs before the row is destroyed because the action is stored in the row. The star
  // has left the row's hierarchy, so it is destroyed separately, even if the row is already gone.
  engine::TweenLocalMove(t, glm::vec3(0.0f), 0.6f).SetLink(*starObject).OnComplete([self, flying] {
    if (QuestItem* item = self.Get()) {
      item->Finished();
      item->scene().Destroy(&item->gameObject());
    }
    if (engine::GameObject* s = flying.Get()) s->scene().Destroy(s);
  });
}

}  // namespace quimbly
