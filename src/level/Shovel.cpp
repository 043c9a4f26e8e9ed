/*
 * Starts the idle animation at a random point and plays the spade's sound on an animation message,
 * provided the visibility callbacks last reported it on screen.
 */
#include "level/Shovel.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

namespace quimbly {

void Shovel::OnEnable() {
  soundSource = gameObject().GetComponent<engine::AudioSource>();
  if (auto* animator = gameObject().GetComponent<engine::Animator>())
    animator->Play(SHOVEL_IDLE_STATE, -1, engine::Random::Range(0.0f, 1.0f));
}

bool Shovel::HandleMessage(std::string_view name, const engine::MessageArg&) {
  if (name != "PlaySpadeSound") return false;
  PlaySpadeSound();
  // The message counts as handled even when the spade is off screen and stays silent.
  return true;
}

void Shovel::PlaySpadeSound() {
  if (visible && soundSource && soundSource->clip) soundSource->Play();
}

}  // namespace quimbly
