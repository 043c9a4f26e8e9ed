#pragma once
// What the worm wears over its body: the skin's materials with the pattern tiling along the body,
// the head and tail masks (eyes, cap, shadow), the accessories on their bones, the wind streaks,
// the ice spray, and the death look. Owned by the body's generator and built on its bones.
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Object.h"

namespace engine {
class GameObject;
class Material;
class ParticleSystem;
class SkinnedMeshRenderer;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace quimbly {

class WormController;
class WormHeadMask;
class WormMeshGenerator;
class WormTailMask;
struct Skin;

class WormDressing {
 public:
  explicit WormDressing(WormMeshGenerator& worm) : worm(worm) {}

  // The controller that hears of the head mask's animator; set once the worm has started.
  engine::Handle<WormController> controller;

  void UpdateSkin();
  void UpdateAccessoire();
  void TransferSkinToSkinnedMeshRenderer(engine::SkinnedMeshRenderer* target, bool fullSkinTransfer) const;
  WormHeadMask* PutMaskOnHead(engine::Transform& head, int sortingOrder, bool reversed);
  WormTailMask* PutMaskOnTail(engine::Transform& tail, int sortingOrder, bool cutMask, bool reversed);
  void PutWindOnBone(engine::Transform& bone, bool headBone);
  void DeathAnimation(engine::SkinnedMeshRenderer* renderer, bool wholeWormDeath);
  void Revive();

  // The pattern shows a share of its height per segment, growing from the head.
  void ResetPattern();
  void GrowPattern(int segments);
  void ApplyPatternTiling();
  // The tiling of `boneCount` segments on `renderer`'s pattern, starting at `offsetX`.
  void SetPatternTiling(engine::SkinnedMeshRenderer* renderer, int boneCount, float offsetX);

  void CreateIceParticles();
  // Keeps the spray on the middle bone of the chain, or on `bone`.
  void PlaceIceParticles();
  void MoveIceParticlesTo(engine::Transform& bone);
  void PlayIceParticles(glm::vec3 eulerDegrees);
  void PauseIceParticles();

  WormHeadMask* HeadMask() const { return headMask.Get(); }
  WormTailMask* TailMask() const { return tailMask.Get(); }
  engine::ParticleSystem* IceParticles() const { return iceParticles.Get(); }
  const std::vector<engine::Handle<engine::GameObject>>& ActiveAccessoireParts() const { return activeAccessoireParts; }
  engine::SpriteRenderer* SkinTiedAccessoire() const { return skinTiedAccessoire.Get(); }
  glm::vec2 PatternScale() const { return patternScale; }
  glm::vec2 PatternOffset() const { return patternOffset; }

 private:
  Skin ActiveSkin() const;
  std::shared_ptr<engine::Material> BaseMaterialOf(const Skin& skin) const;
  std::shared_ptr<engine::Material> PatternMaterialOf(const Skin& skin) const;
  void TintMaterialToGrey(const std::shared_ptr<engine::Material>& material, const engine::Object& owner);

  WormMeshGenerator& worm;
  glm::vec2 patternScale{1.0f, 0.0f};
  glm::vec2 patternOffset{0.0f, 1.0f};
  engine::Handle<WormHeadMask> headMask;
  engine::Handle<WormTailMask> tailMask;
  engine::Handle<engine::ParticleSystem> iceParticles;
  std::vector<engine::Handle<engine::GameObject>> activeAccessoireParts;
  engine::Handle<engine::SpriteRenderer> skinTiedAccessoire;
};

}  // namespace quimbly
