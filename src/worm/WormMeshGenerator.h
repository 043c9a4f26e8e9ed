#pragma once
// Builds the worm's body at run time: a flat strip mesh skinned to a chain of spring bones, one
// bone per segment, head first; rebuilds it when the worm grows, is cut or sheds its tail; and
// dresses it (skin materials with a pattern tiling along the body, head and tail masks, outline,
// accessories, wind streaks, ice spray).
#include <memory>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Scene.h"
#include "platform/render/Mesh.h"
#include "worm/WormLayer.h"

namespace engine {
class GameObject;
class Material;
class ParticleSystem;
class SkinnedMeshRenderer;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace quimbly {

class SpringBone;
class SpringManager;
class WormAdditionalMeshGenerator;
class WormController;
class WormHeadMask;
class WormMovement;
class WormTailMask;
struct Skin;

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
  std::vector<engine::Transform*> GetArrayOfBonesTransformsFromMainMesh() const;
  static std::vector<engine::Transform*> GetArrayOfBonesTransFromSkinnedMeshRenderer(
      const engine::SkinnedMeshRenderer* renderer);
  const std::vector<SpringBone*>& SpringBones() const { return springBones; }
  bool IsGrowing() const { return isGrowing; }
  bool IsShedding() const { return isShedding; }

  // Read access for the body's own checks and tests.
  const engine::MeshPtr& mesh() const { return mesh_; }
  WormHeadMask* HeadMask() const { return headMask.Get(); }
  WormTailMask* TailMask() const { return tailMask.Get(); }
  engine::ParticleSystem* IceParticles() const { return iceParticles.Get(); }
  const std::vector<engine::Handle<engine::GameObject>>& ActiveAccessoireParts() const { return activeAccessoireParts; }
  engine::SpriteRenderer* SkinTiedAccessoire() const { return skinTiedAccessoire.Get(); }
  glm::vec2 PatternScale() const { return patternScale; }
  glm::vec2 PatternOffset() const { return patternOffset; }
  int BottomLeftVertex() const { return bottomLeftVertex; }
  int BottomRightVertex() const { return bottomRightVertex; }
  int BottomCentreVertex() const { return bottomCentreVertex; }
  int PrevBottomLeftVertex() const { return prevBottomLeftVertex; }
  int PrevBottomRightVertex() const { return prevBottomRightVertex; }
  int LastBoneIndex() const { return lastBoneIndex; }

  template <class... A>
  engine::ListenerToken BoneGrowingCompleteAddListener(A&&... a) {
    return boneGrowingComplete.AddListener(std::forward<A>(a)...);
  }
  template <class... A>
  void BoneGrowingCompleteRemoveListener(A&&... a) {
    boneGrowingComplete.RemoveListener(std::forward<A>(a)...);
  }

 private:
  struct RemovedPart;

  engine::Routine GrowBones(engine::Handle<SpringBone> bone);
  engine::Routine ResetSpringManager();
  engine::Routine ShakeAndShed();
  void BuildHeadSegment();
  SpringBone* CreateBone(int index);
  void RecalculateUv();
  void ApplyMesh();
  void ApplyPatternTiling();
  void SetPatternTiling(engine::SkinnedMeshRenderer* renderer, int boneCount, float offsetX);
  void SetCornerIndices(int boneCount);
  void PlaceIceParticles();
  void CreateIceParticles();
  void RemoveTail();
  void CreateCutMesh(const RemovedPart& part, glm::vec3 anchor, glm::vec3 cutPosition, bool shedTail);
  void TintMaterialToGrey(const std::shared_ptr<engine::Material>& material, const engine::Object& owner);
  Skin ActiveSkin() const;
  std::shared_ptr<engine::Material> BaseMaterialOf(const Skin& skin) const;
  std::shared_ptr<engine::Material> PatternMaterialOf(const Skin& skin) const;
  void PlayIceParticles(glm::vec3 eulerDegrees);

  std::vector<SpringBone*> springBones;
  SpringManager* springManager = nullptr;
  engine::Handle<WormController> wormController;
  engine::Handle<WormMovement> wormMovement;

  // The body in the root's space, straight, before skinning.
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec2> uvs;
  std::vector<int> triangles;
  std::vector<engine::BoneWeight> weights;
  std::vector<engine::Transform*> bones;
  std::vector<glm::mat4> bindPoses;
  engine::MeshPtr mesh_;
  glm::vec3 offsetVector{0.0f, -0.5f, 0.0f};
  int bottomLeftVertex = 1;
  int bottomRightVertex = 2;
  int bottomCentreVertex = 4;
  int prevBottomLeftVertex = -1;
  int prevBottomRightVertex = -1;
  int lastBoneIndex = 0;
  engine::Transform* tailBone = nullptr;
  glm::vec2 patternScale{1.0f, 0.0f};
  glm::vec2 patternOffset{0.0f, 1.0f};

  engine::Handle<WormHeadMask> headMask;
  engine::Handle<WormTailMask> tailMask;
  engine::Handle<engine::ParticleSystem> iceParticles;
  std::vector<engine::Handle<engine::GameObject>> activeAccessoireParts;
  engine::Handle<engine::SpriteRenderer> skinTiedAccessoire;

  bool initialized = false;
  bool isGrowing = false;
  bool isShedding = false;
  bool started = false;
  engine::Event<> boneGrowingComplete;
};

}  // namespace quimbly
