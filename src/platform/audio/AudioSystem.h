#pragma once
// The scene's sound service: opens the device and, once per frame after LateUpdate, lets every
// enabled source drop finished voices and follow volume and mixer changes.
#include <vector>

#include "platform/core/Scene.h"

namespace engine {

class AudioSource;

class AudioSystem : public SceneSystem {
 public:
  explicit AudioSystem(bool headless = false);

  // The scene's system, added (on the default device) when the scene has none yet.
  static AudioSystem& For(Scene& scene);

  void Register(AudioSource* source);
  void Unregister(AudioSource* source);
  const std::vector<AudioSource*>& sources() const { return sources_; }

  void OnDraw(Scene&) override;

 private:
  std::vector<AudioSource*> sources_;
};

}  // namespace engine
