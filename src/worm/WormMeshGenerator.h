#pragma once
// Builds the worm's body at run time: a flat strip mesh (WormStrip) skinned to a chain of spring
// bones, one bone per segment, head first; rebuilds it when the worm grows, is cut (WormCutPiece)
// or sheds its tail (WormTailShedding). What it wears is WormDressing's.
#include <memory>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Scene.h"
#include "platform/render/Mesh.h"
#include "worm/WormDressing.h"
#include "worm/WormLayer.h"
#include "worm/WormStrip.h"
#include "worm/WormTailShedding.h"

// The engine's classes named here are declared by WormDressing.h.
namespace quimbly {

class SpringBone;
class SpringManager;
class WormAdditionalMeshGenerator;
class WormMovement;

class WormMeshGenerator : public engine::Component {
 public:
  static constexpr int MAX_BONES = 14;
  static constexpr float DEATH_FADE = 0.6f;  // seconds of the death look's fade to grey
  static constexpr int HEAD_MASK_SORTING_ORDER = 1;
  static constexpr int TAIL_MASK_SORTING_ORDER = 0;

  int nodesCount = 5;           // segments at creation; also the body/tail boundary
  float wormNodeLength = 0.5f;  // L
  glm::vec2 skinTextureOffset{0.0f, 0.2f};  // the share of the pattern's height one segment shows

  // Scene data.
  engine::Template headMaskTemplate;
  engine::Template tailMaskTemplate;
  engine::Template shedTailMaskTemplate;
  engine::Template windOnBoneTemplate;
  engine::Template iceParticlesTemplate;
  engine::Template cutPieceTemplate;
  engine::Template shedTailTemplate;
  std::shared_ptr<engine::Material> deathMaterial;
  // The standard look, worn when the active skin brings no materials of its own.
  std::shared_ptr<engine::Material> standardMaterialBase;
  std::shared_ptr<engine::Material> standardMaterialTexture;
  engine::Handle<WormAdditionalMeshGenerator> wormAdditionalMeshGenerator;
  engine::Handle<engine::SkinnedMeshRenderer> skinnedMeshRenderer;  // the root's when unset

  void Start() override;
  void OnDestroy() override;

  void GenerateNewWorm();
  // Adds one segment and bone (nothing at MAX_BONES). Growth animation unless `noGrow`; the
  // one-frame spring reset unless `shedTail`.
  void AddNewWormNode(bool noGrow, bool shedTail);
  // Hangs the chain straight toward the root's -y (bind poses are taken in this pose).
  void StraightenWorm();
  // Cuts the body at `bone`: the worm keeps the bones before it and leaves the rest behind as a
  // piece. A bone not in the chain (or one of the first two) changes nothing.
  void CutOnCertainBone(SpringBone* bone, glm::vec3 cutPosition, bool shedTail);
  void StartSheddingTail();
  void DeathAnimation(engine::SkinnedMeshRenderer* renderer, bool wholeWormDeath);
  void MeshRevive();

  void UpdateWormSkin();
  void UpdateWormAccessoire();
  // Gives `target` the worm's materials: both when `fullSkinTransfer`, else only the pattern.
  void TransferSkinToSkinnedMeshRenderer(engine::SkinnedMeshRenderer* target, bool fullSkinTransfer);
  WormHeadMask* PutMaskOnHead(engine::Transform& head, int sortingOrder, bool reversed);
  WormTailMask* PutMaskOnTail(engine::Transform& tail, int sortingOrder, bool cutMask, bool reversed);
  void PutWindOnBone(engine::Transform& bone, bool headBone);
  // The ice spray's reactions to the movement's particle events: spray to one side, or stop.
  void ReactParticlesLeft();
  void ReactParticlesRight();
  void ReactParticlesPause();

  engine::SkinnedMeshRenderer* GetSkinnedMeshRenderer() const { return skinnedMeshRenderer.Get(); }
  SpringManager* GetSpringManager() const { return springManager; }
  WormDressing& Dressing() { return dressing; }
  const WormStrip& Strip() const { return strip; }
  std::vector<engine::Transform*> GetArrayOfBonesTransformsFromMainMesh() const;
  static std::vector<engine::Transform*> GetArrayOfBonesTransFromSkinnedMeshRenderer(
      const engine::SkinnedMeshRenderer* renderer);
  const std::vector<SpringBone*>& SpringBones() const { return springBones; }
  bool IsGrowing() const { return isGrowing; }
  bool IsShedding() const { return shedding.IsShedding(); }

  // Read access for the body's own checks and tests.
  const engine::MeshPtr& mesh() const { return mesh_; }
  WormHeadMask* HeadMask() const { return dressing.HeadMask(); }
  WormTailMask* TailMask() const { return dressing.TailMask(); }
  engine::ParticleSystem* IceParticles() const { return dressing.IceParticles(); }
  const std::vector<engine::Handle<engine::GameObject>>& ActiveAccessoireParts() const {
    return dressing.ActiveAccessoireParts();
  }
  engine::SpriteRenderer* SkinTiedAccessoire() const { return dressing.SkinTiedAccessoire(); }
  glm::vec2 PatternScale() const { return dressing.PatternScale(); }
  glm::vec2 PatternOffset() const { return dressing.PatternOffset(); }
  int BottomLeftVertex() const { return strip.BottomLeft(); }
  int BottomRightVertex() const { return strip.BottomRight(); }
  int BottomCentreVertex() const { return strip.BottomCentre(); }
  int PrevBottomLeftVertex() const { return strip.PrevBottomLeft(); }
  int PrevBottomRightVertex() const { return strip.PrevBottomRight(); }
  int LastBoneIndex() const { return strip.LastBoneIndex(); }

  template <class... A>
  engine::ListenerToken BoneGrowingCompleteAddListener(A&&... a) {
    return boneGrowingComplete.AddListener(std::forward<A>(a)...);
  }
  template <class... A>
  void BoneGrowingCompleteRemoveListener(A&&... a) {
    boneGrowingComplete.RemoveListener(std::forward<A>(a)...);
  }

 private:
  engine::Routine GrowBones(engine::Handle<SpringBone> bone);
  engine::Routine ResetSpringManager();
  void BuildHeadSegment();
  SpringBone* CreateBone(int index);
  void ApplyMesh();

  std::vector<SpringBone*> springBones;
  SpringManager* springManager = nullptr;
  engine::Handle<WormController> wormController;
  engine::Handle<WormMovement> wormMovement;

  WormStrip strip;
  std::vector<engine::Transform*> bones;
  std::vector<glm::mat4> bindPoses;
  engine::MeshPtr mesh_;
  glm::vec3 offsetVector{0.0f, -0.5f, 0.0f};
  engine::Transform* tailBone = nullptr;
  WormDressing dressing{*this};
  WormTailShedding shedding{*this};

  bool initialized = false;
  bool isGrowing = false;
  bool started = false;
  engine::Event<> boneGrowingComplete;
};

}  // namespace quimbly
