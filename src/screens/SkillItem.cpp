/*
 * Draws one skill's state on its card and animates the bar when that state has moved on. Init
 * shows everything at once; SetNewProgress first runs the bar through SetProgress and redraws the
 * card only when the fill ends. The order matters, because levelFromLastUpdate must still hold the
 * old level while SetProgress decides whether a level was gained.
 */
#include "screens/SkillItem.h"

#include <memory>

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiTweens.h"
#include "skills/Skill.h"

namespace quimbly {

namespace {
// An empty picture name leaves the present sprite in place.
void SetPicture(const engine::Handle<engine::ui::Image>& image, const std::string& picture) {
  if (engine::ui::Image* i = image.Get(); i && !picture.empty()) i->SetSprite(engine::Sprite::FromAsset(picture));
}
void StopLoop() {
  if (AudioManager* audio = AudioManager::Instance()) audio->StopLoopedSound();
}
}  // namespace

void SkillItem::UpdateSkillItem(Skill& skill, int visibleRequiredExperience) {
  if (engine::ui::TextLabel* d = skillDescription.Get()) d->SetText(skill.GetSkillDescription());
  SetPicture(progressBarFilling, skill.GetProgressBarFilling());
  if (engine::ui::TextLabel* t = skillTitle.Get()) t->SetText(skill.GetSkillTitle(skill.Level() > 0));
  if (engine::ui::Image* lock = lockImage.Get()) lock->gameObject().SetActive(skill.Level() == 0);
  SetPicture(skillBackground, skill.GetSkillBackground());
  if (engine::ui::TextLabel* stars = requiredStars.Get()) {
    // Zero means there is no next level to ask stars for, so the label is hidden rather than
    // showing a 0.
    stars->gameObject().SetActive(visibleRequiredExperience != 0);
    if (visibleRequiredExperience != 0) stars->SetText(std::to_string(visibleRequiredExperience) + "<sprite=0>");
  }
  levelFromLastUpdate = skill.Level();
}

// The bar starts at 0.05 and the experience fills the other 0.95: 3 of 10 gives 3 * 0.95 / 10 +
// 0.05 = 0.335, and 10 of 10 gives 1. After a level gain the target is not used; the bar runs to
// the full end instead.
void SkillItem::SetProgress(int experienceGained, int experienceRequired, int level, bool instant,
                            std::function<void()> onComplete) {
  currentExperience = experienceGained;
  // A skill with no next level asks nothing: its bar is hidden, and nothing is divided by 0.
  const float target =
      experienceRequired > 0 ? static_cast<float>(experienceGained) * 0.95f / static_cast<float>(experienceRequired) + 0.05f
                             : 1.0f;
  engine::ui::Slider* bar = skillProgressBar.Get();
  // A card without a bar takes the instant path too, so onComplete still runs and a waiting queue
  // moves on.
  if (instant || !bar) {
    if (bar) bar->SetValue(target);
    if (onComplete) onComplete();
    return;
  }
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioLooped(AudioClipsKeys::SkillProgress);
  engine::Handle<SkillItem> self(this);
  // Kept behind a pointer: the tween's callback holds little.
  auto done = std::make_shared<std::function<void()>>(std::move(onComplete));
  if (level == levelFromLastUpdate) {
    engine::ui::TweenValue(*bar, target, FILLING_TIME).SetLink(*this).OnComplete([done] {
      // The loop must stop before the callback, which may start the next card's fill and its
      // sound; stopping afterwards would silence that one.
      StopLoop();
      if (*done) (*done)();
    });
    return;
  }
  const bool maxed = level >= Skill::MAX_LEVEL;
  engine::ui::TweenValue(*bar, 1.0f, FILLING_TIME).SetLink(*this).OnComplete([self, done, maxed] {
    StopLoop();
    if (SkillItem* item = self.Get()) {
      if (engine::ui::Slider* b = item->skillProgressBar.Get()) b->SetValue(maxed ? 1.0f : 0.05f);
      // Matches the emptied bar. If the skill already has progress in its new level,
      // SkillsScreen::Open sees the difference and queues the card next time.
      if (!maxed) item->currentExperience = 0;
      item->HandleProgressBarActiveState(false);
    }
    // Runs even if the card is gone, since the caller may be waiting for it.
    if (*done) (*done)();
  });
}

void SkillItem::Init(Skill& skill, int skillProgress, int visibleRequiredExperience) {
  SetPicture(skillIconImage, skill.GetSkillIcon());
  UpdateSkillItem(skill, visibleRequiredExperience);
  SetProgress(skillProgress, visibleRequiredExperience, skill.Level(), true, nullptr);
}

void SkillItem::SetNewProgress(Skill& skill, int skillProgress, int visibleRequiredExperience,
                               std::function<void()> onProgressSet) {
  engine::Handle<SkillItem> self(this);
  engine::Handle<Skill> shown(&skill);
  SetProgress(skillProgress, visibleRequiredExperience, skill.Level(), false,
              [self, shown, visibleRequiredExperience, onProgressSet] {
                SkillItem* item = self.Get();
                if (item && shown) item->UpdateSkillItem(*shown.Get(), visibleRequiredExperience);
                if (onProgressSet) onProgressSet();
              });
}

void SkillItem::HandleProgressBarActiveState(bool active) {
  if (engine::ui::Slider* bar = skillProgressBar.Get()) bar->gameObject().SetActive(active);
}

}  // namespace quimbly
