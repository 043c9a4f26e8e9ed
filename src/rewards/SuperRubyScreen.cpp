/*
 * Runs the super ruby reward from its opening to the hand-over to the tail scale. OpenScreen
 * switches the game state, clears what an earlier showing left behind and shows the panel after a
 * delay. OnCollectClick then pays from one ruby, while OnDoubleRubyClick asks for a video whose
 * reward calls CollectDoubleRuby. Both paths lead to SpawnGems, and a ruby's last gem calls
 * RubyFinished, which schedules EndScreen. The flags reset in OpenScreen carry the choice through
 * these steps.
 */
#include "rewards/RewardsPlay.h"
#include "rewards/SuperRubyScreen.h"

#include "audio/AudioClipsKeys.h"
#include "game_flow/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "services/AdsController.h"
#include "worm/WormController.h"

namespace quimbly {

namespace {
void FadeOut(engine::ui::CanvasGroup* group, float seconds) {
  if (group) engine::ui::TweenFade(*group, 0.0f, seconds);
}
}  // namespace

// A function-local static: one event for all instances, created on first use, so listeners can
// subscribe before any screen exists.
engine::Event<>& SuperRubyScreen::onSuperRubyCollected() {
  static engine::Event<> event;
  return event;
}

engine::Event<>& SuperRubyScreen::onSuperRubyDoubled() {
  static engine::Event<> event;
  return event;
}

void SuperRubyScreen::InitScreen() {
  if (engine::GameObject* p = panel.Get()) p->SetActive(false);
}

bool SuperRubyScreen::Shown() const {
  engine::GameObject* p = panel.Get();
  return p && p->activeInHierarchy();
}

void SuperRubyScreen::OpenScreen() {
  if (GameManager* manager = GameManager::Instance()) manager->SetGameState(GameState::PostLevelReward);
  buttonClicked = false;
  rubyAnimationsFinished = false;
  doubleRuby = false;
  // The resting place is read only once, at the first opening. Later the ruby may stand where a
  // doubling slid it, at x = -200, and that must not become the default.
  if (!defaultTaken && bigRuby) {
    bigRubyDefaultPosition = bigRuby->anchoredPosition3D();
    defaultTaken = true;
  }
  // Tweens are killed before the values are reset, or a fade or growth left from the last showing
  // would go on overwriting them. Colour and scale are tweened on different objects, so both are
  // cleared.
  for (engine::ui::Image* light : {bigLight.Get(), bigLight2.Get()}) {
    if (!light) continue;
    engine::KillTweens(light);
    engine::KillTweens(&light->transform());
    light->color = glm::vec4(1.0f);
    light->transform().SetLocalScale(glm::vec3(0.0f));
  }
  for (engine::ui::RectTransform* ruby : {bigRuby.Get(), bigRuby2.Get()}) {
    if (!ruby) continue;
    engine::KillTweens(ruby);
    ruby->SetAnchoredPosition3D(bigRubyDefaultPosition);
  }
  if (bigRuby2) bigRuby2->gameObject().SetActive(false);
  for (engine::ui::CanvasGroup* group : {collectButtonCanvasGroup.Get(), doubleRubyCanvasGroup.Get()}) {
    if (!group) continue;
    engine::KillTweens(group);
    group->alpha = 1.0f;
  }
  Invoke("Show", SHOW_DELAY, [this] { Show(); });
}

void SuperRubyScreen::Show() {
  if (hideGameElements) hideGameElements();
  if (engine::GameObject* p = panel.Get()) p->SetActive(true);
  if (bigRuby) bigRuby->gameObject().SetActive(true);
}

void SuperRubyScreen::Disappear() {
  if (engine::Animator* animator = screenAnimator.Get(); animator && animator->isActiveAndEnabled())
    animator->SetTrigger("Disappear");
  FadeOut(collectButtonCanvasGroup.Get(), BUTTONS_FADE_TIME);
  FadeOut(doubleRubyCanvasGroup.Get(), BUTTONS_FADE_TIME);
}

// The light grows to full size, then fades out. The handle is looked up again after the growth,
// because the image may be gone by then.
void SuperRubyScreen::Glow(engine::ui::Image* light) {
  if (!light) return;
  engine::Handle<engine::ui::Image> handle = light;
  engine::TweenScale(light->transform(), 1.0f, GLOW_TIME).OnComplete([handle] {
    if (engine::ui::Image* l = handle.Get()) engine::ui::TweenFade(*l, 0.0f, GLOW_FADE_TIME);
  });
}

void SuperRubyScreen::OnCollectClick() {
  if (buttonClicked || !Shown()) return;
  PlayRewardSound(AudioClipsKeys::ButtonClick);
  // Set at once, since the buttons only fade and a second click during the fade would pay again.
  buttonClicked = true;
  doubleRuby = false;
  Disappear();
  Glow(bigLight.Get());
  onSuperRubyCollected().Invoke();
  if (engine::ui::RectTransform* ruby = bigRuby.Get()) SpawnGems(*ruby);
}

void SuperRubyScreen::OnDoubleRubyClick() {
  if (buttonClicked || !Shown()) return;
  PlayRewardSound(AudioClipsKeys::ButtonClick);
  buttonClicked = true;
  auto onSuccess = [this] { CollectDoubleRuby(); };
  // The video's close comes after its reward too: only a video that paid nothing frees the choice.
  auto onFail = [this] {
    if (!doubleRuby) buttonClicked = false;
  };
  // With no ads controller the failure path runs right away, and the player can choose again.
  if (AdsController* ads = AdsController::Instance()) ads->ShowRewardedVideo(DOUBLE_PLACEMENT, onSuccess, onFail, this);
  else onFail();
}

void SuperRubyScreen::CollectDoubleRuby() {
  doubleRuby = true;
  Disappear();
  if (bigRuby2) bigRuby2->gameObject().SetActive(true);
  onSuperRubyDoubled().Invoke();
  engine::ui::RectTransform* first = bigRuby.Get();
  engine::ui::RectTransform* second = bigRuby2.Get();
  if (first) engine::ui::TweenAnchorPosX(*first, -RUBY_X, RUBY_SLIDE_TIME);
  if (!second) {
    if (first) SpawnGems(*first);
    return;
  }
  // The gems wait for the end of the slide, 0.5 s, because SpawnGems starts them from where each
  // ruby is at that moment.
  engine::ui::TweenAnchorPosX(*second, RUBY_X, RUBY_SLIDE_TIME).OnComplete([this] {
    Glow(bigLight.Get());
    Glow(bigLight2.Get());
    if (engine::ui::RectTransform* a = bigRuby.Get()) SpawnGems(*a);
    if (engine::ui::RectTransform* b = bigRuby2.Get()) SpawnGems(*b);
  });
}

// Five gems leave the ruby 0.1 s apart and fly to the gem counter, each paying one gem.
void SuperRubyScreen::SpawnGems(engine::ui::RectTransform& ruby) {
  engine::ui::RectTransform* target = gemsCounterIcon.Get();
  engine::GameObject* holder = panel ? panel.Get() : &gameObject();
  for (int i = 0; i < GEMS_COUNT; ++i) {
    const bool last = i == GEMS_COUNT - 1;
    // Pays and reports even when the gem object is already gone, so the run's gems and the end of
    // the screen do not depend on the picture.
    auto arrive = [this, last](engine::GameObject* gem) {
      if (WormController* worm = RewardedWorm()) worm->AddGems(1);
      if (gem) scene().Destroy(gem);
      PlayRewardSound(AudioClipsKeys::Crystal);
      if (last) RubyFinished();
    };
    engine::GameObject* gem = flyingGemTemplate.build ? scene().Instantiate(flyingGemTemplate, ruby.transform().position(),
                                                                            glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                                                            &holder->transform())
                                                      : nullptr;
    // With nothing to fly, or nowhere to fly to, the gem is paid on the spot, and the last one
    // still reports.
    if (!gem || !target) {
      arrive(gem);
      continue;
    }
    // Gem i starts after i * 0.1 s, so the fifth leaves at 0.4 s and lands at 0.8 s.
    const float delay = static_cast<float>(i) * GEM_INTERVAL;
    engine::Handle<engine::GameObject> handle = gem;
    gem->transform().SetLocalScale(glm::vec3(1.0f));
    engine::TweenMove(gem->transform(), target->transform().position(), GEM_FLY_TIME)
        .SetDelay(delay)
        .OnComplete([arrive, handle] { arrive(handle.Get()); });
    engine::Handle<engine::GameObject> popHandle = gem;
    // The gem doubles in size within 0.05 s and shrinks back over the remaining 0.35 s, so it
    // lands at normal size.
    engine::TweenScale(gem->transform(), GEM_POP_SCALE, GEM_POP_TIME).SetDelay(delay).OnComplete([popHandle] {
      if (engine::GameObject* g = popHandle.Get()) engine::TweenScale(g->transform(), 1.0f, GEM_FLY_TIME - GEM_POP_TIME);
    });
  }
}

// A single ruby ends the screen at its last gem. With two, the first report only sets the flag and
// the second schedules the end, so EndScreen is not scheduled twice.
void SuperRubyScreen::RubyFinished() {
  if (!doubleRuby || rubyAnimationsFinished) {
    Invoke("EndScreen", END_DELAY, [this] { EndScreen(); });
    return;
  }
  rubyAnimationsFinished = true;  // the other ruby's last gem ends the screen
}

void SuperRubyScreen::EndScreen() {
  if (GameManager* manager = GameManager::Instance()) manager->SetGameState(GameState::TailScale);
  if (engine::GameObject* p = panel.Get()) p->SetActive(false);
}

}  // namespace quimbly
