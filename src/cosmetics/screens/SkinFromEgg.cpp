/*
 * Shows a won skin as a wardrobe item without a wardrobe, and swells it for a moment on request.
 */
#include "cosmetics/screens/SkinFromEgg.h"

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

namespace quimbly {

void SkinFromEgg::Show(int id) {
  // Must come before Initialize, which reads the offset while placing the accessory.
  accessoireOffset = ACCESSOIRE_LIFT;
  Initialize(id, nullptr);
  SetActive(true);
}

void SkinFromEgg::Pulse() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioClipsKeys::SkinChange);
  const float base = transform().localScale().x;
  // From a scale of 2.2 it grows to 2.64 and returns.
  engine::TweenSequence()
      .Append(engine::TweenScale(transform(), base * PULSE_SCALE, PULSE_STEP))
      .Append(engine::TweenScale(transform(), base, PULSE_STEP))
      .SetLink(gameObject());
}

}  // namespace quimbly
