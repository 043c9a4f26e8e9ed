/*
 * Carries one egg from its shelf to an opened shell through a chain of flags: PrepairForOpening
 * sets readyForOpening, BreakAnimation trades it for breaking, and spawned and opened then let
 * SpawnAccessoire and EggOpened each act once per break. Those two calls arrive as messages
 * through HandleMessage, or directly when there is no animator controller. The accessory's flight
 * and the end of the opening run separately, one ending in actionForAccessoireFromEgg and the
 * other in eggOpened. ResetEgg clears the whole chain.
 */
#include "cosmetics/screens/Egg.h"

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "cosmetics/screens/EggBox.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

namespace quimbly {

namespace {
void Play(std::string_view key) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(key);
}
}  // namespace

// Awake, the box and ResetEgg all call this, and the first call wins: a later one could record the
// egg in mid-flight as its resting place.
void Egg::TakeDefaults() {
  if (defaultsTaken) return;
  defaultsTaken = true;
  if (!rectTransform) rectTransform = engine::ui::RectTransform::Of(gameObject());
  if (!animator) animator = gameObject().GetComponent<engine::Animator>();
  if (engine::ui::RectTransform* rect = rectTransform.Get()) defaultPosition = rect->anchoredPosition();
  if (engine::GameObject* prompt = openButton.Get())
    if (engine::ui::RectTransform* rect = engine::ui::RectTransform::Of(*prompt))
      openButtonDefaultPosition = rect->anchoredPosition();
}

bool Egg::HandleMessage(std::string_view name, const engine::MessageArg&) {
  if (name == "SpawnAccessoire") {
    SpawnAccessoire();
    return true;
  }
  if (name == "EggOpened") {
    EggOpened();
    return true;
  }
  return false;
}

// The breaking test comes first because BreakAnimation clears readyForOpening. An egg bought
// through the button still has clicked false, so a tap during its break would otherwise press the
// buy button again.
void Egg::OnEggClick() {
  if (breaking) return;
  if (readyForOpening) {
    BreakAnimation();
    return;
  }
  // An idle egg buys itself, once until the shelf is reset.
  if (clicked) return;
  clicked = true;
  if (EggBox* box = eggBox.Get())
    if (engine::ui::Button* buy = box->buyButton.Get()) buy->Press();
}

// Listeners run before the prompt shows and while ReadyForOpening() is still false; taps can break
// the egg only after the last line.
void Egg::PrepairForOpening() {
  eggPrepairedForOpening.Invoke();
  if (engine::GameObject* prompt = openButton.Get()) {
    // Beside the egg rather than in it: the egg's growth does not carry it along.
    prompt->transform().SetParent(transform().parent(), false);
    prompt->transform().SetLocalScale(glm::vec3(1.0f));
    prompt->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (engine::ui::RectTransform* rect = engine::ui::RectTransform::Of(*prompt))
      rect->SetAnchoredPosition({0.0f, rect->anchoredPosition().y});
    prompt->SetActive(true);
  }
  if (engine::Animator* a = animator.Get()) a->SetBool("Wait", true);
  readyForOpening = true;
}

void Egg::BreakAnimation() {
  readyForOpening = false;
  breaking = true;
  spawned = false;
  opened = false;
  Play(AudioClipsKeys::EggOpen);
  if (engine::GameObject* prompt = openButton.Get()) prompt->SetActive(false);
  engine::Animator* a = animator.Get();
  // With a controller the clip must send both messages, since nothing else here continues the
  // opening.
  if (a && a->controller()) {
    a->SetBool("Reset", false);
    a->SetBool("Break", true);
    a->SetBool("Wait", false);
    return;
  }
  // No clip to call back: the accessory comes out at once and the opening ends after a while.
  SpawnAccessoire();
  Invoke("EggOpened", OPEN_CLIP_FALLBACK, [this] { EggOpened(); });
}

void Egg::SpawnAccessoire() {
  if (spawned || !breaking) return;
  spawned = true;
  engine::GameObject* dummy = accessoireDummyTemplate ? accessoireDummyTemplate(gameObject(), AccessoireID) : nullptr;
  if (!dummy) {
    if (actionForAccessoireFromEgg) actionForAccessoireFromEgg();
    return;
  }
  spawnedDummy = dummy;
  engine::ui::RectTransform* rect = engine::ui::RectTransform::Of(*dummy);
  if (!rect) {
    LaunchDummy();
    return;
  }
  // It grows out of the shell from its bottom edge, then flies.
  const glm::vec2 size = rect->sizeDelta();
  // Size and position are read before being overwritten because they are the targets of the two
  // tweens.
  const glm::vec2 position = rect->anchoredPosition();
  rect->SetSizeDelta({0.0f, 0.0f});
  // For a picture 200 high, the growth starts at size 0 and y = -100.
  rect->SetAnchoredPosition({0.0f, -0.5f * size.y});
  engine::ui::TweenAnchorPos(*rect, position, DUMMY_GROW_TIME);
  const engine::Handle<Egg> self(this);
  // Both tweens last DUMMY_GROW_TIME, so one callback is enough; the handle covers an egg
  // destroyed meanwhile.
  engine::ui::TweenSizeDelta(*rect, size, DUMMY_GROW_TIME).OnComplete([self] {
    if (Egg* egg = self.Get()) egg->LaunchDummy();
  });
}

void Egg::LaunchDummy() {
  engine::GameObject* dummy = spawnedDummy.Get();
  const engine::Handle<Egg> self(this);
  auto flownAway = [self] {
    if (Egg* egg = self.Get(); egg && egg->actionForAccessoireFromEgg) egg->actionForAccessoireFromEgg();
  };
  // A picture that is already gone, or a missing launcher, still runs the follow-up action, at
  // once.
  if (dummy && launchDummy) launchDummy(*dummy, flownAway);
  else flownAway();
}

void Egg::EggOpened() {
  // breaking stays true after this, so taps remain ignored until ResetEgg.
  if (opened || !breaking) return;
  opened = true;
  eggOpened.Invoke();
}

void Egg::ResetEgg() {
  TakeDefaults();
  CancelInvoke();
  transform().SetLocalScale(glm::vec3(1.0f));
  if (engine::Animator* a = animator.Get()) {
    a->SetBool("Reset", true);
    a->SetBool("Break", false);
    a->SetBool("Wait", false);
  }
  if (engine::ui::RectTransform* rect = rectTransform.Get()) {
    // The flight tweens act on the transform, so both targets are cleared before the position is
    // restored; a running tween would move the egg off again.
    engine::KillTweens(rect);
    engine::KillTweens(&transform());
    rect->SetAnchoredPosition(defaultPosition);
  }
  breaking = false;
  clicked = false;
  readyForOpening = false;
  spawned = false;
  opened = false;
  if (engine::GameObject* prompt = openButton.Get()) {
    prompt->transform().SetParent(&transform(), false);
    if (engine::ui::RectTransform* rect = engine::ui::RectTransform::Of(*prompt))
      rect->SetAnchoredPosition(openButtonDefaultPosition);
    prompt->SetActive(false);
  }
}

}  // namespace quimbly
