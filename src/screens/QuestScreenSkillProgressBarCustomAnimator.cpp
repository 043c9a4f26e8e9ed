/*
 * Plays the skill bar's level-up as a chain of tweens, each stage started by the end of the one
 * before. Play bursts the bar's rectangles, then OpenLock or PopBadge changes the badge's
 * background, and Disappear slides the parts out, puts the burst pieces back and calls the
 * caller's action. PlayAppear is a separate entry that brings the bar in again. Targets are mostly
 * measured from the homes stored by RecordDefaults, so that call has to come before the first
 * animation.
 */
#include "screens/QuestScreenSkillProgressBarCustomAnimator.h"

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiTweens.h"
#include "skills/Skill.h"

namespace quimbly {

namespace {
using engine::ui::RectTransform;
constexpr float STEP = QuestScreenSkillProgressBarCustomAnimator::ANIMATION_STEP_DURATION;

RectTransform* RectOf(engine::Component* c) { return c ? RectTransform::Of(c->gameObject()) : nullptr; }

// A missing part gives zero, so callers can record homes without checking each handle.
glm::vec2 Home(engine::Component* c) {
  RectTransform* r = RectOf(c);
  return r ? r->anchoredPosition() : glm::vec2(0.0f);
}

// With no art named for the skill, the current picture stays.
void SetBackground(engine::ui::Image* image, Skill* skill) {
  if (!image || !skill) return;
  const std::string art = skill->GetSkillBackground();
  if (!art.empty()) image->SetSprite(engine::Sprite::FromAsset(art));
}
}  // namespace

// Must run while the parts are at rest: a call in the middle of an animation would store displaced
// positions as homes. An empty handle still adds an entry, which keeps the homes at the same index
// as their rectangles for PutBack.
void QuestScreenSkillProgressBarCustomAnimator::RecordDefaults() {
  barRectangleHomes.clear();
  iconRectangleHomes.clear();
  for (const auto& r : progressBarRectangles) barRectangleHomes.push_back(Home(r.Get()));
  for (const auto& r : skillIconRectangles) iconRectangleHomes.push_back(Home(r.Get()));
  lockTopHome = Home(lockTopPart.Get());
  lockBottomHome = Home(lockBottomPart.Get());
  lockWholeHome = Home(lockWhole.Get());
  backgroundHome = Home(skillIconBackground.Get());
  titleHome = Home(skillTitle.Get());
  barHome = Home(progressBarRectTransform.Get());
  // The whole colour is kept because OpenLock fades this image to alpha 0 and PutBack needs the
  // old alpha again.
  if (engine::ui::Image* f = fade.Get()) fadeColor = f->color;
}

void QuestScreenSkillProgressBarCustomAnimator::PlayLocked(Skill* skill, std::function<void()> onEnd) {
  Play(skill, std::move(onEnd), &QuestScreenSkillProgressBarCustomAnimator::OpenLock);
}

void QuestScreenSkillProgressBarCustomAnimator::PlayUnlocked(Skill* skill, std::function<void()> onEnd) {
  Play(skill, std::move(onEnd), &QuestScreenSkillProgressBarCustomAnimator::PopBadge);
}

// Shared start of both level-ups; `afterBurst` names the stage that follows the bar's burst.
// `playing` stays true from here until End, and PlayAppear does not touch it.
void QuestScreenSkillProgressBarCustomAnimator::Play(Skill* skill, std::function<void()> onEnd,
                                                     void (QuestScreenSkillProgressBarCustomAnimator::*afterBurst)()) {
  upgradedSkill = skill;
  onAnimationEndAction = std::move(onEnd);
  playing = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioClipsKeys::SkillFilled);
  engine::Handle<QuestScreenSkillProgressBarCustomAnimator> self(this);
  Burst(progressBarRectangles, [self, afterBurst] {
    if (auto* a = self.Get()) (a->*afterBurst)();
  });
}

// Throws every rectangle outwards while it fades, turns and shrinks. The target is twice its
// anchored position, so a piece at (30, -10) flies to (60, -20) and the pieces spread from the
// anchor. This starts from where the pieces are now, so PutBack has to restore them before the
// next burst.
void QuestScreenSkillProgressBarCustomAnimator::Burst(const std::vector<engine::Handle<engine::ui::Image>>& rectangles,
                                                      std::function<void()> onLast) {
  engine::ui::Image* last = nullptr;
  // The last live handle carries the callback, so `onLast` runs once even when the list ends in
  // empty handles.
  for (const auto& handle : rectangles)
    if (handle) last = handle.Get();
  // With nothing to burst the chain still has to go on, so the next stage is called directly.
  if (!last) {
    if (onLast) onLast();
    return;
  }
  for (const auto& handle : rectangles) {
    engine::ui::Image* r = handle.Get();
    if (!r) continue;
    // PutBack leaves the rectangles inactive between bursts.
    r->gameObject().SetActive(true);
    RectTransform* rect = RectOf(r);
    engine::ui::TweenFade(*r, 0.0f, STEP).SetLink(*this);
    engine::TweenLocalRotate(r->transform(), {0.0f, 0.0f, RECTANGLES_ROTATION}, STEP).SetLink(*this);
    engine::TweenScale(r->transform(), 0.0f, STEP).SetLink(*this);
    auto move = engine::ui::TweenAnchorPos(*rect, rect->anchoredPosition() * 2.0f, STEP).SetLink(*this);
    if (r == last && onLast) move.OnComplete([onLast] { onLast(); });
  }
}

// Pulls the padlock's halves 4 units apart and tilts them 15 degrees in opposite directions, then
// fades them while the whole lock drops 20 units. If a half is missing, the opening is skipped and
// the second part runs at once.
void QuestScreenSkillProgressBarCustomAnimator::OpenLock() {
  engine::ui::Image* top = lockTopPart.Get();
  engine::ui::Image* bottom = lockBottomPart.Get();
  engine::Handle<QuestScreenSkillProgressBarCustomAnimator> self(this);
  auto afterOpening = [self] {
    auto* a = self.Get();
    if (!a) return;
    if (engine::ui::Image* f = a->fade.Get()) engine::ui::TweenFade(*f, 0.0f, STEP).SetLink(*a);
    // Nothing waits for this burst; the lock's drop decides when the chain goes on.
    a->Burst(a->skillIconRectangles, nullptr);
    for (engine::ui::Image* part : {a->lockTopPart.Get(), a->lockBottomPart.Get()})
      if (part) engine::ui::TweenFade(*part, 0.0f, STEP).SetLink(*a);
    RectTransform* whole = a->lockWhole.Get();
    if (!whole) {
      SetBackground(a->skillIconBackground.Get(), a->upgradedSkill.Get());
      a->Disappear();
      return;
    }
    engine::ui::TweenAnchorPosY(*whole, a->lockWholeHome.y - 20.0f, STEP).SetLink(*a).OnComplete([self] {
      if (auto* b = self.Get()) {
        // The new background comes in only once the lock has faded, just before the badge slides
        // out with it.
        SetBackground(b->skillIconBackground.Get(), b->upgradedSkill.Get());
        b->Disappear();
      }
    });
  };
  if (!top || !bottom) {
    afterOpening();
    return;
  }
  engine::ui::TweenAnchorPosY(*RectOf(top), lockTopHome.y + 4.0f, STEP).SetLink(*this);
  engine::TweenLocalRotate(top->transform(), {0.0f, 0.0f, -15.0f}, STEP).SetLink(*this);
  engine::ui::TweenAnchorPosY(*RectOf(bottom), lockBottomHome.y - 4.0f, STEP).SetLink(*this);
  // The four tweens last equally long, so one completion callback is enough for all of them.
  engine::TweenLocalRotate(bottom->transform(), {0.0f, 0.0f, 15.0f}, STEP).SetLink(*this).OnComplete(afterOpening);
}

void QuestScreenSkillProgressBarCustomAnimator::PopBadge() {
  engine::ui::Image* badge = skillIconBackground.Get();
  if (!badge) {
    Disappear();
    return;
  }
  engine::Handle<QuestScreenSkillProgressBarCustomAnimator> self(this);
  engine::TweenScale(badge->transform(), 0.1f, STEP).SetLink(*this).OnComplete([self] {
    auto* a = self.Get();
    engine::ui::Image* b = a ? a->skillIconBackground.Get() : nullptr;
    if (!b) return;
    // The picture is changed while the badge is at its smallest, so the swap hardly shows.
    SetBackground(b, a->upgradedSkill.Get());
    engine::TweenScale(b->transform(), 1.2f, STEP).SetLink(*a).OnComplete([self] {
      auto* c = self.Get();
      engine::ui::Image* d = c ? c->skillIconBackground.Get() : nullptr;
      if (!d) return;
      c->Burst(c->skillIconRectangles, nullptr);
      engine::TweenScale(d->transform(), 1.0f, 0.1f).SetLink(*c).OnComplete([self] {
        if (auto* e = self.Get()) e->Disappear();
      });
    });
  });
}

// Moves the title and badge 300 units right and the bar 150. The title goes in two linear steps of
// 150 over 0.4 seconds each, which together match the badge's single linear move of 0.8 seconds.
void QuestScreenSkillProgressBarCustomAnimator::Disappear() {
  engine::ui::TextLabel* title = skillTitle.Get();
  engine::ui::Image* badge = skillIconBackground.Get();
  engine::ui::Image* icon = skillIcon.Get();
  RectTransform* bar = progressBarRectTransform.Get();
  engine::ui::CanvasGroup* barGroup = progressBarCanvasGroup.Get();
  const float twice = STEP * 2.0f;
  if (title) engine::ui::TweenFade(*title, 0.0f, twice).SetLink(*this);
  if (badge) {
    engine::ui::TweenAnchorPosX(*RectOf(badge), backgroundHome.x + 300.0f, twice).SetEase(engine::Ease::Linear).SetLink(*this);
    engine::ui::TweenFade(*badge, 0.0f, twice).SetLink(*this);
  }
  if (icon) engine::ui::TweenFade(*icon, 0.0f, twice).SetLink(*this);
  engine::Handle<QuestScreenSkillProgressBarCustomAnimator> self(this);
  engine::Sequence slide = engine::TweenSequence();
  if (title) {
    RectTransform* t = RectOf(title);
    slide.Append(engine::ui::TweenAnchorPosX(*t, titleHome.x + 150.0f, STEP).SetEase(engine::Ease::Linear));
    slide.Append(engine::ui::TweenAnchorPosX(*t, titleHome.x + 300.0f, STEP).SetEase(engine::Ease::Linear));
  } else {
    // Stands in for the title's two steps, so the sequence keeps its length and still ends after
    // the fades.
    slide.AppendInterval(twice);
  }
  if (barGroup) slide.Join(engine::ui::TweenFade(*barGroup, 0.0f, STEP));
  if (bar) slide.Join(engine::ui::TweenAnchorPosX(*bar, barHome.x + 150.0f, STEP));
  slide.SetLink(*this).OnComplete([self] {
    if (auto* a = self.Get()) {
      // The parts are put back before End, because the caller's action may start the next
      // animation at once.
      a->PutBack();
      a->End();
    }
  });
}

// Restores what the bursts and the lock's opening changed. Title, badge, icon and bar are left
// faded out, as PlayAppear sets their starting state itself.
void QuestScreenSkillProgressBarCustomAnimator::PutBack() {
  auto reset = [](const std::vector<engine::Handle<engine::ui::Image>>& rectangles, const std::vector<glm::vec2>& homes) {
    // Stops at the shorter list, so rectangles without a recorded home are left alone.
    for (std::size_t i = 0; i < rectangles.size() && i < homes.size(); ++i) {
      engine::ui::Image* r = rectangles[i].Get();
      if (!r) continue;
      RectOf(r)->SetAnchoredPosition(homes[i]);
      r->color = glm::vec4(1.0f);
      // glm's quaternion takes w first, so this is no rotation.
      r->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
      r->transform().SetLocalScale(glm::vec3(1.0f));
      r->gameObject().SetActive(false);
    }
  };
  reset(progressBarRectangles, barRectangleHomes);
  reset(skillIconRectangles, iconRectangleHomes);
  const std::pair<engine::ui::Image*, glm::vec2> parts[] = {{lockTopPart.Get(), lockTopHome},
                                                            {lockBottomPart.Get(), lockBottomHome}};
  for (const auto& [part, home] : parts) {
    if (!part) continue;
    RectOf(part)->SetAnchoredPosition(home);
    part->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    part->color = glm::vec4(1.0f);
  }
  if (RectTransform* whole = lockWhole.Get()) whole->SetAnchoredPosition(lockWholeHome);
  if (engine::ui::Image* f = fade.Get()) f->color = fadeColor;
}

// The mirror of Disappear: parts are first set to the left of their homes, 300 units for title and
// badge and 150 for the bar, with alpha 0, and then slide home. Positions come from the recorded
// homes rather than from where Disappear left the parts.
void QuestScreenSkillProgressBarCustomAnimator::PlayAppear(std::function<void()> onAppeared) {
  engine::ui::TextLabel* title = skillTitle.Get();
  engine::ui::Image* badge = skillIconBackground.Get();
  engine::ui::Image* icon = skillIcon.Get();
  RectTransform* bar = progressBarRectTransform.Get();
  engine::ui::CanvasGroup* barGroup = progressBarCanvasGroup.Get();
  const float twice = STEP * 2.0f;
  if (badge) {
    RectOf(badge)->SetAnchoredPosition({backgroundHome.x - 300.0f, backgroundHome.y});
    badge->SetAlpha(0.0f);
    badge->transform().SetLocalScale(glm::vec3(1.0f));
    engine::ui::TweenAnchorPosX(*RectOf(badge), backgroundHome.x, twice).SetEase(engine::Ease::Linear).SetLink(*this);
    engine::ui::TweenFade(*badge, 1.0f, twice).SetLink(*this);
  }
  if (icon) {
    icon->SetAlpha(0.0f);
    engine::ui::TweenFade(*icon, 1.0f, twice).SetLink(*this);
  }
  if (bar) bar->SetAnchoredPosition({barHome.x - 150.0f, barHome.y});
  if (barGroup) barGroup->alpha = 0.0f;
  engine::Sequence slide = engine::TweenSequence();
  if (title) {
    RectTransform* t = RectOf(title);
    t->SetAnchoredPosition({titleHome.x - 300.0f, titleHome.y});
    title->SetAlpha(0.0f);
    engine::ui::TweenFade(*title, 1.0f, twice).SetLink(*this);
    slide.Append(engine::ui::TweenAnchorPosX(*t, titleHome.x - 150.0f, STEP).SetEase(engine::Ease::Linear));
    slide.Append(engine::ui::TweenAnchorPosX(*t, titleHome.x, STEP).SetEase(engine::Ease::Linear));
  } else {
    slide.AppendInterval(twice);
  }
  if (barGroup) slide.Join(engine::ui::TweenFade(*barGroup, 1.0f, STEP));
  if (bar) slide.Join(engine::ui::TweenAnchorPosX(*bar, barHome.x, STEP));
  slide.SetLink(*this).OnComplete([onAppeared = std::move(onAppeared)] {
    if (onAppeared) onAppeared();
  });
}

// The flag and the stored action are cleared before the call, so the action may start a new
// level-up without its own callback being wiped afterwards.
void QuestScreenSkillProgressBarCustomAnimator::End() {
  playing = false;
  std::function<void()> action = std::move(onAnimationEndAction);
  onAnimationEndAction = nullptr;
  if (action) action();
}

}  // namespace quimbly
