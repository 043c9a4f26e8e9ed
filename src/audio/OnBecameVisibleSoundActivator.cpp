#include "audio/OnBecameVisibleSoundActivator.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace quimbly {

void OnBecameVisibleSoundActivator::Start() {
  if (engine::AudioSource* s = Source()) s->loop = true;
}

// Looked up again when a notice comes before Start (the first frame it is drawn).
engine::AudioSource* OnBecameVisibleSoundActivator::Source() {
  if (!source) source = gameObject().GetComponent<engine::AudioSource>();
  return source.Get();
}

void OnBecameVisibleSoundActivator::OnBecameVisible() {
  if (engine::AudioSource* s = Source()) {
    s->loop = true;
    s->Play();
  }
}

void OnBecameVisibleSoundActivator::OnBecameInvisible() {
  if (engine::AudioSource* s = Source()) s->Stop();
}

}  // namespace quimbly
