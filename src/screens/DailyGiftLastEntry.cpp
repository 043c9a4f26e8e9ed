/*
 * Adds the egg to the collect animation of the last card. ShowEgg picks the active egg and
 * HideEggs clears it, which also switches LastEntryStatus between egg and gems. On collecting, the
 * active egg flies to the middle and breaks, and the end of the break raises the finalized event.
 */
#include "screens/DailyGiftLastEntry.h"

#include <algorithm>

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/RectTransform.h"

namespace quimbly {

void DailyGiftLastEntry::OnEnable() {
  for (const auto& egg : eggs)
    if (DailyGiftEgg* e = egg.Get(); e && e->gameObject().activeSelf()) e->ResetLook();
}

void DailyGiftLastEntry::HideEggs() {
  for (const auto& egg : eggs)
    if (DailyGiftEgg* e = egg.Get()) e->gameObject().SetActive(false);
  activeEgg.Reset();
}

void DailyGiftLastEntry::ShowEgg(DailyGiftEggRarity rarity) {
  // The enum value is the index into eggs, so the scene's order must match DailyGiftEggRarity.
  DailyGiftEgg* egg = eggs[static_cast<std::size_t>(rarity)].Get();
  if (!egg) return;
  egg->gameObject().SetActive(true);
  egg->ResetLook();
  activeEgg = egg;
}

void DailyGiftLastEntry::TriggerCollectAnimation() {
  DailyGiftEntry::TriggerCollectAnimation();
  DailyGiftEgg* egg = activeEgg.Get();
  // Without an egg the light burst is all that happens here; the gem path finishes the card
  // through FinishCollectAnimation.
  if (!egg) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioClipsKeys::EggAppear);
  engine::Transform& t = egg->transform();
  // Out of its card, so it is drawn above every card while it breaks in the middle.
  const glm::vec3 centre = screenCentre ? screenCentre->transform().position() : t.position();
  if (screenCentre) {
    // Keeps the egg's apparent size under the new parent: a world scale of 0.65 under a centre
    // scaled 0.5 gives a local scale of 1.3. The lower limit avoids a division by zero.
    const float scale = t.lossyScale().x / std::max(1e-6f, screenCentre->transform().lossyScale().x);
    t.SetParent(&screenCentre->transform(), true);
    t.SetLocalScale(glm::vec3(scale));
  }
  engine::TweenMove(t, centre, EGG_MOVEMENT_ANIMATION_DURATION);
  engine::Handle<DailyGiftLastEntry> self(this);
  engine::TweenScale(t, EGG_CENTRE_SCALE, EGG_MOVEMENT_ANIMATION_DURATION).OnComplete([self] {
    // The active egg is looked up again on arrival, so if it was hidden through HideEggs during
    // the flight nothing breaks.
    DailyGiftLastEntry* entry = self.Get();
    DailyGiftEgg* active = entry ? entry->activeEgg.Get() : nullptr;
    if (!active) return;
    active->Break([self] {
      if (DailyGiftLastEntry* e = self.Get()) e->RaiseFinalized();
    });
  });
}

}  // namespace quimbly
