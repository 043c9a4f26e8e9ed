#pragma once
// The pinch that takes the shed tail off: a sprite mask on the first tail bone shows its sprites
// one after another, then cuts the body there.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Sprite;
class SpriteMask;
}  // namespace engine

namespace quimbly {

class WormMeshGenerator;

class WormShedTailMaskAnimation : public engine::Component {
 public:
  static constexpr float FRAME_TIME = 0.05f;

  // Scene data.
  std::vector<std::shared_ptr<engine::Sprite>> animationSprites;
  // Set by the generator that creates it.
  engine::Handle<WormMeshGenerator> generator;

  void Start() override;

 private:
  engine::Routine Animate();
};

}  // namespace quimbly
