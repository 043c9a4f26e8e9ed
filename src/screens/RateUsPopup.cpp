/*
 * Runs the popup that asks the player for a rating, as a chain of delayed calls and tween
 * callbacks. Enabling it hides the pieces and, after a delay, grows the stars one by one; the last
 * star brings in the worm and the buttons together. The worm then hops in cycles until
 * StopAnimations breaks the chain. Both answers store the preference that ShouldAskNow checks and
 * leave through ClosePopup, which moves the game on to its next state.
 */
#include "screens/RateUsPopup.h"

#include "game_flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/core/Transform.h"
#include "platform/device/Devices.h"
#include "platform/device/LinkOpener.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "screens/GameScreen.h"

namespace quimbly {

namespace {
// The three hops of one cycle: the wait before each, and where the eyes look.
constexpr float STEP_DELAYS[3] = {0.1f, 0.1f, 0.3f};
// The moves are relative and add up to zero (-30 + 60 - 30), so a full cycle leaves the eyes where
// they began; other sums would make them drift.
constexpr float EYES_MOVES[3] = {-30.0f, 60.0f, -30.0f};

void SetScale(const engine::Handle<engine::ui::RectTransform>& rect, float scale) {
  if (rect) rect->transform().SetLocalScale({scale, scale, 1.0f});
}
}  // namespace

// Stores the key before answering true, so later calls answer false while the key exists, even if
// the player never picks a button. A level that doesn't qualify returns earlier and leaves the key
// unwritten, so a later one can still ask.
bool RateUsPopup::ShouldAskNow() {
  GameManager* manager = GameManager::Instance();
  if (!manager || !manager->WasNotCommonSpecialLevel() || engine::Preferences::HasKey(PREFERENCE_KEY)) return false;
  engine::Preferences::SetInt(PREFERENCE_KEY, 1);
  return true;
}

// The pieces are hidden at once, not after the delay, or they would show at full size while it
// runs.
void RateUsPopup::OnEnable() {
  PrepairForAnimation();
  Invoke("StartAppearAnimation", APPEAR_DELAY, [this] { StartAppearAnimation(); });
}

void RateUsPopup::OnDisable() { StopAnimations(); }

void RateUsPopup::PrepairForAnimation() {
  for (const auto& star : stars) SetScale(star, 0.0f);
  SetScale(hole, 0.0f);
  SetScale(yesButton, 0.0f);
  SetScale(noButton, 0.0f);
  if (engine::ui::RectTransform* w = worm.Get()) {
    // The hidden height is read only the first time. On a later showing the worm may still be up
    // from the last one, and reading again would take that as hidden.
    if (!wormHiddenYTaken) {
      wormHiddenY = w->anchoredPosition().y;
      wormHiddenYTaken = true;
    }
    w->SetAnchoredPosition({w->anchoredPosition().x, wormHiddenY});
  }
  jumping = false;
  jumpsDone = 0;
}

void RateUsPopup::StartAppearAnimation() { StarsAnimation(); }

void RateUsPopup::StarsAnimation() {
  if (stars.empty()) {
    AfterStarsAnimations();
    return;
  }
  // Star i waits i steps, so each starts as the one before it ends: three stars start at 0, 1 and
  // 2 steps and are done after 3.
  for (std::size_t i = 0; i < stars.size(); ++i) {
    engine::ui::RectTransform* star = stars[i].Get();
    if (!star) continue;
    engine::Tween tween = engine::TweenScale(star->transform(), 1.0f, ANIMATION_STEP_TIME)
                              .SetDelay(static_cast<float>(i) * ANIMATION_STEP_TIME);
    if (i + 1 == stars.size()) tween.OnComplete([this] { AfterStarsAnimations(); });
  }
}

void RateUsPopup::AfterStarsAnimations() {
  WormAppear();
  ButtonsAppear();
}

// Opens the hole, then raises the worm and starts the hops. Without a hole the worm hops from
// where it is. Handles are fetched again in each callback because their objects may be gone by
// then.
void RateUsPopup::WormAppear() {
  engine::ui::RectTransform* h = hole.Get();
  if (!h) {
    WormJumping();
    return;
  }
  engine::TweenScale(h->transform(), 1.0f, HOLE_TIME).OnComplete([this] {
    engine::ui::RectTransform* w = worm.Get();
    if (!w) return;
    engine::ui::TweenAnchorPosY(*w, WORM_UP_Y, WORM_RISE_TIME).OnComplete([this] { WormJumping(); });
  });
}

void RateUsPopup::WormJumping() {
  jumping = true;
  WormJumpCycle();
}

void RateUsPopup::WormJumpCycle() { JumpStep(0); }

// One hop: wait, shift the eyes, go up, come down, then call itself with the next step. Steps 0 to
// 2 hop; step 3 counts the cycle and schedules a new one after the pause.
void RateUsPopup::JumpStep(int step) {
  if (step >= 3) {
    ++jumpsDone;
    Invoke("WormJumpCycle", JUMP_CYCLE_PAUSE, [this] { WormJumpCycle(); });
    return;
  }
  Invoke("WormJumpStep", STEP_DELAYS[step], [this, step] {
    if (engine::ui::RectTransform* e = eyes.Get())
      engine::ui::TweenAnchorPosX(*e, EYES_MOVES[step], EYES_TIME).SetRelative();
    engine::ui::RectTransform* w = worm.Get();
    if (!w) return;
    // Up and down are relative by the same height, so a finished hop ends where it started.
    engine::ui::TweenAnchorPosY(*w, JUMP_HEIGHT, ANIMATION_STEP_TIME).SetRelative().OnComplete([this, step] {
      engine::ui::RectTransform* back = worm.Get();
      if (!back) return;
      engine::ui::TweenAnchorPosY(*back, -JUMP_HEIGHT, ANIMATION_STEP_TIME).SetRelative().OnComplete([this, step] {
        JumpStep(step + 1);
      });
    });
  });
}

// Each button overshoots to 1.05 and settles at 1. The no button starts one step later, just as
// the yes button begins to settle.
void RateUsPopup::ButtonsAppear() {
  if (engine::ui::RectTransform* yes = yesButton.Get())
    engine::TweenSequence()
        .Append(engine::TweenScale(yes->transform(), 1.05f, ANIMATION_STEP_TIME))
        .Append(engine::TweenScale(yes->transform(), 1.0f, ANIMATION_STEP_TIME))
        .SetLink(yes->gameObject());
  if (engine::ui::RectTransform* no = noButton.Get())
    engine::TweenSequence()
        .AppendInterval(ANIMATION_STEP_TIME)
        .Append(engine::TweenScale(no->transform(), 1.05f, ANIMATION_STEP_TIME))
        .Append(engine::TweenScale(no->transform(), 1.0f, ANIMATION_STEP_TIME))
        .SetLink(no->gameObject());
}

void RateUsPopup::OnYesClick() {
  engine::Preferences::SetInt(PREFERENCE_KEY, 1);
  // A page that fails to open is only logged; the popup closes either way.
  if (!engine::Devices::LinkOpener().Open(googlePlayLink))
    engine::Log::Warning("Rate us: the store page did not open");
  ClosePopup();
}

void RateUsPopup::OnNoClick() {
  engine::Preferences::SetInt(PREFERENCE_KEY, 1);
  ClosePopup();
}

// Cancels the waiting calls as well as the tweens, since either could carry the hops on. The
// worm's tweens are looked up under both its rect and its transform.
void RateUsPopup::StopAnimations() {
  CancelInvoke();
  jumping = false;
  if (engine::ui::RectTransform* w = worm.Get()) {
    engine::KillTweens(w);
    engine::KillTweens(&w->transform());
  }
  if (engine::ui::RectTransform* e = eyes.Get()) engine::KillTweens(e);
}

void RateUsPopup::ClosePopup() {
  StopAnimations();
  gameObject().SetActive(false);
  if (GameManager* manager = GameManager::Instance()) manager->SetGameState(GameState::TailScale);
  if (GameScreen* screen = GameScreen::Instance()) screen->HideElements();
}

}  // namespace quimbly
