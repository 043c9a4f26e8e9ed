/*
 * Plays the skin egg's break and reports its end. TriggerBreakAnimation starts the clip, whose
 * messages arrive through HandleMessage and call SpawnDummy and then EggBroken; without an
 * animator controller the same two steps run directly and by timer. The owner must set `screen`
 * and `spawnedSkin` first.
 */
#include "cosmetics/screens/SkinEggBox.h"

#include "cosmetics/screens/SkinEggOpenScreen.h"
#include "cosmetics/screens/SkinFromEgg.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/CanvasGroup.h"

namespace quimbly {

bool SkinEggBox::HandleMessage(std::string_view name, const engine::MessageArg&) {
  if (name == "SpawnDummy") {
    SpawnDummy();
    return true;
  }
  if (name == "EggBroken") {
    EggBroken();
    return true;
  }
  return false;
}

void SkinEggBox::TriggerBreakAnimation() {
  broken = false;
  engine::Animator* a = skinEggBoxAnimator.Get();
  if (a && a->controller()) {
    a->SetBool("Break", true);
    a->SetBool("Wait", false);
    return;
  }
  SpawnDummy();
  Invoke("EggBroken", BREAK_FALLBACK, [this] { EggBroken(); });
}

void SkinEggBox::SpawnDummy() {
  SkinEggOpenScreen* owner = screen.Get();
  // A second call while the skin exists does nothing, so a repeated message spawns no duplicate.
  if (dummy || !owner || !skinFromEggTemplate) return;
  SkinFromEgg* skin = skinFromEggTemplate(owner->gameObject());
  if (!skin) return;
  dummy = skin;
  skin->Show(spawnedSkin);
  // Behind the egg's halves and the buttons, over the screen's backdrop.
  skin->transform().SetSiblingIndex(transform().GetSiblingIndex());
  dummyCanvasGroup = skin->gameObject().GetComponent<engine::ui::CanvasGroup>();
  // The template's own scale is the tween's target, so it is read before being zeroed.
  const float scale = skin->transform().localScale().x;
  skin->transform().SetLocalScale(glm::vec3(0.0f));
  engine::TweenScale(skin->transform(), scale, DUMMY_GROW_TIME);
  const engine::Handle<SkinFromEgg> handle(skin);
  // The listener may outlive the skin, hence the handle instead of a plain pointer.
  owner->onPutOn.AddListener([handle] {
    if (SkinFromEgg* s = handle.Get()) s->Pulse();
  });
}

void SkinEggBox::EggBroken() {
  // Listeners are told once per break; TriggerBreakAnimation resets the flag.
  if (broken) return;
  broken = true;
  onEggBroken.Invoke();
}

}  // namespace quimbly
