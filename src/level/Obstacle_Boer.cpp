/*
 * Ties the drill to two animation events: the first shows the warning sign, the second hides it
 * and plays the sound. The cutting itself is inherited from Obstacle_Cut.
 */
#include "level/Obstacle_Boer.h"

#include "layout/AnimationEventHelper.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace quimbly {

void Obstacle_Boer::Awake() {
  if (!soundSource) soundSource = gameObject().GetComponent<engine::AudioSource>();
  auto* relay = gameObject().GetComponentInParent<AnimationEventHelper>();
  // Without a relay nothing is subscribed, so the animation drives neither the sign nor the sound.
  if (!relay) return;
  relay->SubscribeActionToEvent([this] { ActivateAlertSign(); }, this);
  relay->SubscribeActionToSecondEvent([this] { DeactivateAlertSign(); }, this);
}

void Obstacle_Boer::ActivateAlertSign() {
  if (engine::GameObject* sign = alertSign.Get()) sign->SetActive(true);
}

void Obstacle_Boer::DeactivateAlertSign() {
  if (engine::GameObject* sign = alertSign.Get()) sign->SetActive(false);
  PlaySound();
}

void Obstacle_Boer::PlaySound() {
  if (engine::AudioSource* source = soundSource.Get(); source && source->clip) source->Play();
}

}  // namespace quimbly
