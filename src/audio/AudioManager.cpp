// Minimal stand-in until the audio library is built.
#include "audio/AudioManager.h"

#include <filesystem>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Scene.h"

namespace quimbly {

namespace {
engine::Handle<AudioManager> instanceCache;
constexpr std::size_t PLAYED_KEYS_KEPT = 256;

void Remember(std::vector<std::string>& keys, const std::string& key) {
  if (keys.size() >= PLAYED_KEYS_KEPT) keys.erase(keys.begin(), keys.begin() + PLAYED_KEYS_KEPT / 2);
  keys.push_back(key);
}
}  // namespace

AudioManager* AudioManager::Instance() { return engine::FindInstance(instanceCache); }

std::shared_ptr<engine::AudioClip> AudioManager::GetAudioClipFromLibraryByKey(const std::string& key) {
  auto it = audioLibrary.find(key);
  if (it != audioLibrary.end()) return it->second;
  if (clipFolder.empty()) return nullptr;
  const std::string path = clipFolder + "/" + key + ".ogg";
  std::shared_ptr<engine::AudioClip> clip;
  if (std::filesystem::exists(engine::AssetsFolder::Path() / path)) clip = engine::AudioClip::Load(path);
  audioLibrary[key] = clip;  // a missing file is looked for once
  return clip;
}

void AudioManager::PlayAudio(const std::string& key) {
  Remember(playedKeys, key);
  if (auto clip = GetAudioClipFromLibraryByKey(key); clip && nonLoopedAudioSource)
    nonLoopedAudioSource->PlayOneShot(clip);
}

void AudioManager::PlayAudioLooped(const std::string& key) {
  Remember(playedKeys, key);
  if (!loopedAudioSource) return;
  loopedAudioSource->clip = GetAudioClipFromLibraryByKey(key);
  loopedAudioSource->loop = true;
  if (loopedAudioSource->clip) loopedAudioSource->Play();
}

void AudioManager::StopNonLoopedSound() {
  if (nonLoopedAudioSource) nonLoopedAudioSource->Stop();
}

void AudioManager::StopLoopedSound() {
  if (loopedAudioSource) loopedAudioSource->Stop();
}

}  // namespace quimbly
