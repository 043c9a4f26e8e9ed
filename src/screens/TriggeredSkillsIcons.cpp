/*
 * Shows an icon for three kinds of skill while the effect lasts, lending it a socket of the row
 * and taking it back afterwards. Activations pass through PlaceIcon and then a fade in; endings
 * pass through HideIcon, whose completed fade returns the icon to this object. A socket counts as
 * taken simply because it has a child, so the parenting of the icons is the state these methods
 * share. Ruby hunter differs: its activation only sets a flag, and the icon appears at the next
 * level start.
 */
#include "screens/TriggeredSkillsIcons.h"

#include "game_flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Wiring.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "screens/GameScreen.h"
#include "screens/Messages.h"
#include "skills/Skill.h"
#include "skills/SkillsManager.h"
#include "worm/WormController.h"

namespace quimbly {

namespace {
constexpr float STEP = TriggeredSkillsIcons::ANIMATION_STEP_DURATION;

WormController* CurrentWorm() {
  GameManager* manager = GameManager::Instance();
  // Null without a manager, so callers check the result.
  return manager ? WormOf(*manager) : nullptr;
}
}  // namespace

void TriggeredSkillsIcons::SubscribeTo(GameManager& manager, SkillsManager& skills) {
  // Empty handles are passed over, and skill types without an icon in this row get no listener.
  for (const auto& handle : skills.skills) {
    Skill* skill = handle.Get();
    if (!skill) continue;
    switch (skill->skillType) {
      case SkillType::FastAndFrantic:
        skill->OnActivationAddListener(this, &TriggeredSkillsIcons::OnFastAndFranticActivated);
        break;
      case SkillType::Hallelujah:
        skill->OnActivationAddListener(this, &TriggeredSkillsIcons::OnHallelujahActivated);
        break;
      case SkillType::RubyHunter:
        skill->OnActivationAddListener(this, &TriggeredSkillsIcons::OnRubyHunterActivated);
        break;
      default:
        break;
    }
  }
  manager.OnLevelStartedAddListener(this, &TriggeredSkillsIcons::OnLevelStarted);
  manager.OnRubyLevelPassedAddListener(this, &TriggeredSkillsIcons::OnRubyLevelPassed);
  manager.GameRestartedAddListener(this, &TriggeredSkillsIcons::ResetIcons);
}

int TriggeredSkillsIcons::SocketOf(const engine::Handle<engine::ui::CanvasGroup>& icon) const {
  // An inactive icon has no slot whatever its parent is; one that is fading out is still active
  // and still reports its slot.
  if (!icon || !icon->gameObject().activeSelf()) return -1;
  engine::Transform* parent = icon->transform().parent();
  for (std::size_t i = 0; i < skillSockets.size(); ++i)
    if (skillSockets[i] && &skillSockets[i]->transform() == parent) return static_cast<int>(i);
  return -1;
}

void TriggeredSkillsIcons::PlaceIcon(engine::ui::CanvasGroup& icon) {
  engine::Transform& t = icon.transform();
  if (icon.gameObject().activeSelf()) {
    // Already showing: it keeps its place, and whatever was moving it stops.
    engine::KillTweens(&t);
    return;
  }
  for (const auto& socket : skillSockets) {
    engine::ui::RectTransform* slot = socket.Get();
    // A slot whose icon is still fading out has a child and is skipped. If no slot is free, the
    // icon keeps the parent it has.
    if (!slot || slot->transform().childCount() > 0) continue;
    t.SetParent(&slot->transform(), false);
    if (auto* rect = engine::ui::RectTransform::Of(icon.gameObject())) rect->SetAnchoredPosition({0.0f, 0.0f});
    t.SetLocalScale(glm::vec3(1.0f));
    return;
  }
}

void TriggeredSkillsIcons::ShowIcon(engine::ui::CanvasGroup& icon) {
  // A fade out may still be running when the skill fires again; left alone, its completion would
  // switch off the icon just shown.
  engine::KillTweens(&icon);
  // Only a hidden icon starts from zero. One caught halfway through a fade goes on from the alpha
  // it has, without a jump.
  if (!icon.gameObject().activeSelf()) icon.alpha = 0.0f;
  icon.gameObject().SetActive(true);
  // Registers the fade under the icon itself, which is what the KillTweens calls on the icon look
  // for.
  engine::ui::TweenFade(icon, 1.0f, STEP).SetTarget(&icon, icon);
}

void TriggeredSkillsIcons::HideIcon(engine::ui::CanvasGroup& icon) {
  if (!icon.gameObject().activeSelf()) return;
  engine::KillTweens(&icon);
  // The completion runs a fade later, when the row or the icon may be gone, so it holds handles
  // and checks both instead of keeping pointers.
  engine::Handle<TriggeredSkillsIcons> self(this);
  engine::Handle<engine::ui::CanvasGroup> hidden(&icon);
  engine::ui::TweenFade(icon, 0.0f, STEP).SetTarget(&icon, icon).OnComplete([self, hidden] {
    TriggeredSkillsIcons* row = self.Get();
    engine::ui::CanvasGroup* i = hidden.Get();
    if (!row || !i) return;
    i->gameObject().SetActive(false);
    i->transform().SetParent(&row->transform(), false);  // frees the slot
  });
}

// ---- Fast and frantic ----

void TriggeredSkillsIcons::OnFastAndFranticActivated() {
  engine::ui::CanvasGroup* icon = fastAndFranticIcon.Get();
  if (!engine::Wired(icon != nullptr, "TriggeredSkillsIcons.fastAndFranticIcon")) return;
  // Must come before ShowIcon: PlaceIcon takes an active icon as already placed, so in the other
  // order a new icon would never be given a slot.
  PlaceIcon(*icon);
  if (engine::ui::Image* fill = fastAndFranticDuration.Get()) fill->SetFillAmount(1.0f);
  ShowIcon(*icon);
  if (Messages* messages = Messages::Instance()) messages->ShowFastAndFranticMessage();
  FollowTheBurst();
}

void TriggeredSkillsIcons::FollowTheBurst() {
  WormController* worm = CurrentWorm();
  // The skill can fire again while the same worm is still being followed; returning here keeps a
  // second pair of listeners from being added.
  if (!worm || burstWorm.Get() == worm) return;
  burstWorm = worm;
  worm->OnFastAndFranticDurationChangedAddListener(this, &TriggeredSkillsIcons::OnBurstChanged);
  worm->OnFastAndFranticFinishedAddListener(this, &TriggeredSkillsIcons::OnBurstFinished);
}

void TriggeredSkillsIcons::OnBurstChanged() {
  WormController* worm = CurrentWorm();
  engine::ui::Image* fill = fastAndFranticDuration.Get();
  // A change counts only when the followed worm is also the current one, so a worm that has been
  // replaced cannot move the fill.
  if (!worm || !fill || burstWorm.Get() != worm) return;
  fill->SetFillAmount(worm->FastAndFranticCurrentDurationPercents());
}

void TriggeredSkillsIcons::OnBurstFinished() {
  // The listeners are removed while the handle still leads to the worm. Emptying it afterwards
  // lets the next burst of the same worm subscribe again in FollowTheBurst.
  if (WormController* worm = burstWorm.Get()) {
    worm->OnFastAndFranticDurationChangedRemoveListener(this, &TriggeredSkillsIcons::OnBurstChanged);
    worm->OnFastAndFranticFinishedRemoveListener(this, &TriggeredSkillsIcons::OnBurstFinished);
  }
  burstWorm.Reset();
  if (engine::ui::CanvasGroup* icon = fastAndFranticIcon.Get()) HideIcon(*icon);
}

// ---- Hallelujah ----

void TriggeredSkillsIcons::OnHallelujahActivated() {
  engine::ui::CanvasGroup* icon = hallelujahIcon.Get();
  if (!engine::Wired(icon != nullptr, "TriggeredSkillsIcons.hallelujahIcon")) return;
  PlaceIcon(*icon);
  if (Messages* messages = Messages::Instance()) messages->ShowHallelujahMessage();
  // Ends an earlier blink or fade out first, so that its completion cannot hide the icon during
  // the new sequence.
  engine::KillTweens(icon);
  if (!icon->gameObject().activeSelf()) icon->alpha = 0.0f;
  icon->gameObject().SetActive(true);
  engine::Handle<TriggeredSkillsIcons> self(this);
  engine::Handle<engine::ui::CanvasGroup> shown(icon);
  // In, then six blinks out and back, ending visible; then away.
  engine::Sequence blink = engine::TweenSequence();
  blink.Append(engine::ui::TweenFade(*icon, 1.0f, STEP));
  blink.Append(engine::ui::TweenFade(*icon, 0.0f, STEP).SetLoops(HALLELUJAH_BLINKS, engine::LoopType::Yoyo));
  // The sequence as a whole is registered under the icon, so one KillTweens on the icon stops the
  // fade in and the blinks together.
  blink.SetTarget(icon, *icon).OnComplete([self, shown] {
    if (TriggeredSkillsIcons* row = self.Get(); row && shown) row->HideIcon(*shown.Get());
  });
}

// ---- Ruby hunter ----

void TriggeredSkillsIcons::OnRubyHunterActivated() { rubyHunterPending = true; }

void TriggeredSkillsIcons::OnLevelStarted() {
  if (!rubyHunterPending) return;
  // Cleared before the icon is looked up, so an activation is used up by one level start. Several
  // activations before that start give a single showing.
  rubyHunterPending = false;
  engine::ui::CanvasGroup* icon = rubyHunterIcon.Get();
  if (!engine::Wired(icon != nullptr, "TriggeredSkillsIcons.rubyHunterIcon")) return;
  PlaceIcon(*icon);
  if (Messages* messages = Messages::Instance()) messages->ShowRubyHunterMessage();
  ShowIcon(*icon);
  if (GameScreen* screen = GameScreen::Instance()) screen->ShowRubyCounter();
}

void TriggeredSkillsIcons::OnRubyLevelPassed() {
  // HideIcon returns at once for an inactive icon, so a ruby level passed without the skill
  // changes nothing.
  if (engine::ui::CanvasGroup* icon = rubyHunterIcon.Get()) HideIcon(*icon);
}

// ---- A new run ----

void TriggeredSkillsIcons::ResetIcons() {
  // A skill that fired just before the restart must not bring up its icon in the new run.
  rubyHunterPending = false;
  for (const auto& handle : {fastAndFranticIcon, hallelujahIcon, rubyHunterIcon}) {
    engine::ui::CanvasGroup* icon = handle.Get();
    if (!icon) continue;
    // Fades are registered on the canvas group and movements on the transform, so both are
    // stopped. The killed fade can no longer free the slot, which is why the icon is switched off
    // and moved back here directly.
    engine::KillTweens(icon);
    engine::KillTweens(&icon->transform());
    icon->gameObject().SetActive(false);
    icon->transform().SetParent(&transform(), false);
  }
  if (engine::ui::Image* fill = fastAndFranticDuration.Get()) fill->SetFillAmount(0.0f);
}

}  // namespace quimbly
