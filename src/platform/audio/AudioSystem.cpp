/*
 * Keeps the list of a scene's enabled audio sources and refreshes them on each draw. Sources reach
 * the system through For, which adds it on first use, and they enter and leave the list
 * themselves; the list does not own them.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"

namespace engine {

AudioSystem::AudioSystem(bool headless) { AudioDevice::Open(headless); }

AudioSystem& AudioSystem::For(Scene& scene) {
  if (AudioSystem* s = scene.GetSystem<AudioSystem>()) return *s;
  return *scene.AddSystem<AudioSystem>();
}

void AudioSystem::Register(AudioSource* source) {
  // A source listed twice would be refreshed twice per frame.
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
    sources_.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) { std::erase(sources_, source); }

void AudioSystem::OnDraw(Scene&) {
  for (AudioSource* s : sources_) s->Refresh();
}

}  // namespace engine
