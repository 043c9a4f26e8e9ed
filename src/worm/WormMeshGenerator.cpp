#include "worm/WormMeshGenerator.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "cosmetics/AccessoiresLibrary.h"
#include "cosmetics/Skin.h"
#include "game_flow/WormSkeletonMemorials.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Bone2D.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "progress/PlayerStuff.h"
#include "worm/SpringBone.h"
#include "worm/SpringManager.h"
#include "worm/WindOnBone.h"
#include "worm/WormAdditionalMeshGenerator.h"
#include "worm/WormBoneCollider.h"
#include "worm/WormController.h"
#include "worm/WormHeadMask.h"
#include "worm/WormMovement.h"
#include "worm/WormShedTailMaskAnimation.h"
#include "worm/WormTailMask.h"

namespace quimbly {

namespace {
constexpr float HALF_WIDTH = 0.5f;
constexpr float STRAIGHTEN_GRACE = 0.05f;
constexpr float STRAIGHT_ANGLE = 270.0f;
constexpr int GROWTH_STEPS = 20;
constexpr float SHED_LIFT = 2.7f;
constexpr float SHED_LIFT_DURATION = 0.5f;
constexpr int SHAKE_CYCLES = 3;
const glm::vec4 DEATH_GREY{0.5f, 0.5f, 0.5f, 1.0f};
const glm::vec4 WHITE{1.0f};
const glm::vec3 ICE_LEFT{110.0f, 90.0f, -90.0f};
const glm::vec3 ICE_RIGHT{-110.0f, 90.0f, -90.0f};
// Accessories stand upright on a straight worm, whose bones all point down.
const glm::vec3 UPRIGHT_ON_BONE{0.0f, 0.0f, 90.0f};

const char* BoneTag(int index, int nodesCount) {
  if (index == 0) return "Player";
  if (index == 1) return nullptr;
  return index > nodesCount ? "WormBone" : "Player";
}

std::shared_ptr<engine::Material> CloneOf(const std::shared_ptr<engine::Material>& m) {
  return m ? m->Clone() : nullptr;
}

engine::Material* PatternMaterial(engine::SkinnedMeshRenderer* renderer) {
  return renderer && renderer->materials.size() > 1 ? renderer->materials[1].get() : nullptr;
}

// u across the strip from vertex 0 to vertex 3, v from the bottom-left corner (0) to the head (1).
void ComputeUv(const std::vector<glm::vec3>& vertices, std::vector<glm::vec2>& uv) {
  uv.resize(vertices.size());
  if (vertices.size() < 4) return;
  const glm::vec3 v0 = vertices[0];
  const float width = std::abs(vertices[3].x - v0.x);
  const float yb = vertices[vertices.size() - 3].y;
  const float height = std::abs(v0.y - yb);
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const float u = width > 0.0f ? std::abs(vertices[i].x - v0.x) / width : 0.0f;
    const float v = height > 0.0f ? std::abs(vertices[i].y - yb) / height : 0.0f;
    uv[i] = {u, v};
  }
}

glm::mat4 BindPose(const engine::Transform& bone, const engine::Transform& root) {
  return bone.worldToLocalMatrix() * root.localToWorldMatrix();
}
}  // namespace

// What a cut takes from the body: the removed segments' rows and the cut line above them.
struct WormMeshGenerator::RemovedPart {
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec2> uvs;
  std::vector<int> triangles;
  std::vector<engine::BoneWeight> weights;
  std::vector<glm::quat> rotations;  // world rotations of the removed bones, in chain order
  int firstVertex = 0;               // body index of the first removed vertex
  int firstBone = 0;                 // chain index of the first removed bone
  int cutLeft = 0, cutRight = 0;     // body indices of the corners of the cut line
  int segments = 0;
};

// ---- Creation ----

void WormMeshGenerator::Start() {
  springBones.clear();
  springBones.reserve(MAX_BONES);
  wormMovement = gameObject().GetComponent<WormMovement>();
  wormController = gameObject().GetComponent<WormController>();
  springManager = gameObject().GetComponent<SpringManager>();
  if (!skinnedMeshRenderer) skinnedMeshRenderer = gameObject().GetComponent<engine::SkinnedMeshRenderer>();
  if (!wormAdditionalMeshGenerator)
    wormAdditionalMeshGenerator = gameObject().GetComponentInChildren<WormAdditionalMeshGenerator>(true);
  GenerateNewWorm();

  if (WormController* controller = wormController.Get())
    controller->WormRevivedAddListener(this, &WormMeshGenerator::MeshRevive);
  if (PlayerStuff* player = PlayerStuff::Instance()) {
    player->ActiveSkinChangedAddListener(this, &WormMeshGenerator::UpdateWormSkin);
    player->ActiveAccessoireChangedAddListener(this, &WormMeshGenerator::UpdateWormAccessoire);
  }
  if (WormMovement* movement = wormMovement.Get()) {
    movement->ParticlesLeftAddListener(this, &WormMeshGenerator::ReactParticlesLeft);
    movement->ParticlesRightAddListener(this, &WormMeshGenerator::ReactParticlesRight);
    movement->ParticlesPauseAddListener(this, &WormMeshGenerator::ReactParticlesPause);
  }
  started = true;
}

void WormMeshGenerator::OnDestroy() {
  if (!started) return;
  if (PlayerStuff* player = PlayerStuff::Instance()) {
    player->ActiveSkinChangedRemoveListener(this, &WormMeshGenerator::UpdateWormSkin);
    player->ActiveAccessoireChangedRemoveListener(this, &WormMeshGenerator::UpdateWormAccessoire);
  }
}

void WormMeshGenerator::GenerateNewWorm() {
  patternScale = {1.0f, 0.0f};
  patternOffset = {0.0f, 1.0f};
  ApplyPatternTiling();
  offsetVector = {0.0f, -wormNodeLength, 0.0f};
  if (nodesCount <= 0) nodesCount = 1;
  BuildHeadSegment();
  for (int i = 0; i < nodesCount; ++i) AddNewWormNode(false, false);
  CreateIceParticles();
  UpdateWormSkin();
  UpdateWormAccessoire();
  initialized = true;
}

void WormMeshGenerator::BuildHeadSegment() {
  const float l = wormNodeLength;
  vertices = {{-HALF_WIDTH, 0.0f, 0.0f}, {-HALF_WIDTH, -l, 0.0f}, {HALF_WIDTH, -l, 0.0f}, {HALF_WIDTH, 0.0f, 0.0f},
              {0.0f, -l * 0.5f, 0.0f}};
  // A fan of four triangles around the centre.
  triangles = {0, 3, 4, 3, 2, 4, 4, 2, 1, 0, 4, 1};
  weights.assign(vertices.size(), engine::BoneWeight{0, 0, 1.0f, 0.0f});
  bones.clear();
  bindPoses.clear();
  SetCornerIndices(1);
  lastBoneIndex = 0;
  RecalculateUv();
  const std::size_t room = 3 * MAX_BONES + 2;
  vertices.reserve(room);
  uvs.reserve(room);
  weights.reserve(room);
  triangles.reserve(12 * MAX_BONES);
}

void WormMeshGenerator::SetCornerIndices(int boneCount) {
  if (boneCount <= 1) {
    bottomLeftVertex = 1;
    bottomRightVertex = 2;
    bottomCentreVertex = 4;
    prevBottomLeftVertex = prevBottomRightVertex = -1;
    return;
  }
  bottomLeftVertex = 3 * boneCount - 1;
  bottomRightVertex = 3 * boneCount;
  bottomCentreVertex = 3 * boneCount + 1;
  // The head's bottom corners are 1 and 2; every later segment's are the first two of its three.
  prevBottomLeftVertex = boneCount == 2 ? 1 : 3 * (boneCount - 1) - 1;
  prevBottomRightVertex = boneCount == 2 ? 2 : 3 * (boneCount - 1);
}

void WormMeshGenerator::RecalculateUv() { ComputeUv(vertices, uvs); }

void WormMeshGenerator::AddNewWormNode(bool noGrow, bool shedTail) {
  if (static_cast<int>(springBones.size()) >= MAX_BONES) return;
  if (vertices.size() < 5) BuildHeadSegment();
  if (!springManager) springManager = gameObject().GetComponent<SpringManager>();
  const bool firstCall = springBones.empty();

  // Bind poses are sampled from the bones as they are now: take them at rest.
  StraightenWorm();

  prevBottomLeftVertex = bottomLeftVertex;
  prevBottomRightVertex = bottomRightVertex;
  const int pBL = bottomLeftVertex, pBR = bottomRightVertex;
  const int first = static_cast<int>(vertices.size());
  const glm::vec3 bl = vertices[static_cast<std::size_t>(bottomLeftVertex)] + offsetVector;
  const glm::vec3 br = vertices[static_cast<std::size_t>(bottomRightVertex)] + offsetVector;
  const glm::vec3 bc = vertices[static_cast<std::size_t>(bottomCentreVertex)] + offsetVector;
  vertices.push_back(bl);
  vertices.push_back(br);
  vertices.push_back(bc);
  bottomLeftVertex = first;
  bottomRightVertex = first + 1;
  bottomCentreVertex = first + 2;
  RecalculateUv();
  const int BL = bottomLeftVertex, BR = bottomRightVertex, C = bottomCentreVertex;
  triangles.insert(triangles.end(), {pBL, pBR, C, pBR, BR, C, C, BR, BL, pBL, C, BL});
  ++lastBoneIndex;
  const int k = lastBoneIndex;

  // The new row follows the new bone; the previous bottom corners are shared half and half.
  for (int i = 0; i < 3; ++i) weights.push_back(engine::BoneWeight{k, 0, 1.0f, 0.0f});
  for (int corner : {pBL, pBR}) {
    engine::BoneWeight& w = weights[static_cast<std::size_t>(corner)];
    w.weight0 = 0.5f;
    w.boneIndex1 = k;
    w.weight1 = 0.5f;
  }

  if (firstCall) CreateBone(0);
  SpringBone* bone = CreateBone(k);

  if (k >= 2) {
    if (noGrow)
      bone->transform().SetRotation(springBones.front()->transform().rotation());
    else if (initialized)
      StartCoroutine(GrowBones(engine::Handle<SpringBone>(bone)));
  }

  const int added = firstCall ? 2 : 1;
  patternScale += skinTextureOffset * static_cast<float>(added);
  patternOffset -= skinTextureOffset * static_cast<float>(added);
  ApplyPatternTiling();
  if (k >= 2 && k % 2 == 0) PutWindOnBone(bone->transform(), false);
  PlaceIceParticles();

  if (springManager) springManager->springBones = springBones;
  if (!shedTail) StartCoroutine(ResetSpringManager());
  ApplyMesh();
}

SpringBone* WormMeshGenerator::CreateBone(int index) {
  engine::Transform* parent = index == 0 ? &transform() : &springBones.back()->transform();
  engine::GameObject* go = scene().CreateGameObject(index == 0 ? "Main" : "NewBone", parent);
  go->layer = WORM_LAYER;
  engine::Transform& t = go->transform();
  if (index == 0) {
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalEulerAngles({0.0f, 0.0f, -90.0f});
    auto* head = go->AddComponent<engine::CircleCollider2D>();
    head->radius = wormNodeLength;
    head->offset = {wormNodeLength, 0.0f};
  } else {
    t.SetLocalPosition({wormNodeLength, 0.0f, 0.0f});
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (index >= 2) {
      go->AddComponent<engine::BoxCollider2D>();
      go->AddComponent<WormBoneCollider>()->Initialize(wormNodeLength);
    }
  }
  if (const char* tag = BoneTag(index, nodesCount)) go->tag = tag;

  auto* bone2D = go->AddComponent<engine::Bone2D>();
  bone2D->SetLength(wormNodeLength);
  if (index > 0)
    if (auto* parentBone = parent->gameObject().GetComponent<engine::Bone2D>()) parentBone->SetChild(bone2D);

  // Added last: it takes its rest rotation when added.
  SpringBone* spring = go->AddComponent<SpringBone>();
  springBones.push_back(spring);
  bones.push_back(&t);
  bindPoses.push_back(BindPose(t, transform()));
  tailBone = &t;

  if (index == 0) {
    PutMaskOnHead(t, HEAD_MASK_SORTING_ORDER, false);
    PutWindOnBone(t, true);
  } else if (index >= 2) {
    PutMaskOnTail(t, TAIL_MASK_SORTING_ORDER, false, false);
  }
  return spring;
}

void WormMeshGenerator::ApplyMesh() {
  engine::MeshPtr mesh = engine::Mesh::Create();
  mesh->vertices = vertices;
  mesh->uv = uvs;
  mesh->boneWeights = weights;
  mesh->bindposes = bindPoses;
  mesh->SetTriangles(triangles);
  mesh_ = mesh;
  if (engine::SkinnedMeshRenderer* renderer = skinnedMeshRenderer.Get()) {
    renderer->sharedMesh = mesh;
    renderer->SetBones(bones);
    renderer->rootBone = bones.empty() ? nullptr : bones.front();
  }
  if (WormAdditionalMeshGenerator* outline = wormAdditionalMeshGenerator.Get())
    outline->GenerateMesh(vertices, uvs, triangles, weights, bones, bindPoses, bottomLeftVertex, bottomRightVertex,
                          bottomCentreVertex, prevBottomLeftVertex, prevBottomRightVertex);
}

void WormMeshGenerator::ApplyPatternTiling() {
  if (engine::Material* pattern = PatternMaterial(skinnedMeshRenderer.Get())) {
    pattern->mainTextureScale = patternScale;
    pattern->mainTextureOffset = patternOffset;
  }
}

void WormMeshGenerator::SetPatternTiling(engine::SkinnedMeshRenderer* renderer, int boneCount, float offsetX) {
  const float share = skinTextureOffset.y * static_cast<float>(boneCount);
  const glm::vec2 scale{1.0f, share}, offset{offsetX, 1.0f - share};
  if (renderer == skinnedMeshRenderer.Get()) {
    patternScale = scale;
    patternOffset = offset;
  }
  if (engine::Material* pattern = PatternMaterial(renderer)) {
    pattern->mainTextureScale = scale;
    pattern->mainTextureOffset = offset;
  }
}

// ---- Straightening, growth and the spring reset ----

void WormMeshGenerator::StraightenWorm() {
  if (springBones.empty()) return;
  // The mesh is rebuilt around this: nothing may hit the worm meanwhile.
  if (WormController* controller = wormController.Get()) controller->ChangeImmortalityDelay(STRAIGHTEN_GRACE);
  for (SpringBone* bone : springBones) bone->transform().SetEulerAngles({0.0f, 0.0f, STRAIGHT_ANGLE});
}

engine::Routine WormMeshGenerator::GrowBones(engine::Handle<SpringBone> bone) {
  isGrowing = true;
  bone->SetEnabled(false);
  const float step = wormNodeLength / static_cast<float>(GROWTH_STEPS);
  glm::vec3 next{step, 0.0f, 0.0f};
  // The new segment is bound at its full length, so it unfolds from under the previous one.
  while (bone && bone->transform().localPosition().x <= wormNodeLength) {
    next.x += step;
    bone->transform().SetLocalPosition(next);
    co_await engine::NextFrame{};
  }
  if (bone) {
    bone->transform().SetLocalPosition({wormNodeLength, 0.0f, 0.0f});
    bone->SetEnabled(true);
  }
  co_await engine::NextFrame{};
  isGrowing = false;
  boneGrowingComplete.Invoke();
}

engine::Routine WormMeshGenerator::ResetSpringManager() {
  // One spring pass for the fresh chain, even when the worm stands still.
  if (!springManager || springManager->enabled()) co_return;
  WormMovement* movement = wormMovement.Get();
  const bool movementWasEnabled = movement && movement->enabled();
  if (movement) movement->SetEnabled(false);
  springManager->SetEnabled(true);
  co_await engine::NextFrame{};
  if (springManager) springManager->SetEnabled(false);
  if (WormController* controller = wormController.Get()) {
    if (!controller->IsDead()) controller->HandleMovementAccordingToGameState();
  } else if (WormMovement* m = wormMovement.Get()) {
    m->SetEnabled(movementWasEnabled);
  }
}

// ---- Masks, wind, ice spray ----

WormHeadMask* WormMeshGenerator::PutMaskOnHead(engine::Transform& head, int sortingOrder, bool reversed) {
  if (!headMaskTemplate.build) return nullptr;
  engine::GameObject* go = scene().Instantiate(headMaskTemplate, head.position(), head.rotation(), &head);
  go->layer = WORM_LAYER;
  go->transform().SetLocalPosition(reversed ? glm::vec3(0.03f, 0.0f, 0.0f) : glm::vec3(0.45f, 0.0f, 0.0f));
  go->transform().SetLocalEulerAngles({0.0f, 0.0f, reversed ? -90.0f : 90.0f});
  WormHeadMask* mask = go->GetComponentInChildren<WormHeadMask>(true);
  if (!mask) return nullptr;
  mask->SetSortingRange(sortingOrder - 1, sortingOrder);
  if (reversed) {
    mask->ChangeColorEyes(ActiveSkin().eyesColor);
    // Pieces have no outline for the cap's rim to join.
    if (engine::SpriteRenderer* cap = mask->cap.Get()) cap->gameObject().SetActive(false);
  } else {
    headMask = mask;
    if (WormController* controller = wormController.Get())
      controller->SetMaskHeadAnimator(go->GetComponentInChildren<engine::Animator>(true));
  }
  return mask;
}

WormTailMask* WormMeshGenerator::PutMaskOnTail(engine::Transform& tail, int sortingOrder, bool cutMask, bool reversed) {
  if (!tailMaskTemplate.build) return nullptr;
  WormTailMask* mask = cutMask ? nullptr : tailMask.Get();
  if (!mask) {
    engine::GameObject* go = scene().Instantiate(tailMaskTemplate, tail.position(), tail.rotation(), &tail);
    mask = go->GetComponentInChildren<WormTailMask>(true);
    if (!mask) return nullptr;
    if (!cutMask) {
      tailMask = mask;
      mask->HandleShadowActiveState(!ActiveSkin().disableBottomShadow);
    } else if (WormTailMask* main = tailMask.Get()) {
      mask->HandleShadowActiveState(main->ShadowActive());
    } else {
      mask->HandleShadowActiveState(!ActiveSkin().disableBottomShadow);
    }
    // Pieces have no outline for the cap's rim to join.
    if (engine::SpriteRenderer* cap = mask->cap.Get(); cap && cutMask) cap->gameObject().SetActive(false);
  }
  engine::Transform& t = mask->transform();
  t.SetParent(&tail, false);
  t.gameObject().layer = WORM_LAYER;
  const bool flip = cutMask && reversed;
  t.SetLocalPosition(flip ? glm::vec3(0.47f, 0.0f, 0.0f) : glm::vec3(0.05f, 0.0f, 0.0f));
  t.SetLocalEulerAngles({0.0f, 0.0f, flip ? 90.0f : 270.0f});
  mask->SetSortingRange(sortingOrder, sortingOrder + 1);
  return mask;
}

void WormMeshGenerator::PutWindOnBone(engine::Transform& bone, bool headBone) {
  if (!windOnBoneTemplate.build) return;
  engine::GameObject* go = scene().Instantiate(windOnBoneTemplate, bone.position(), bone.rotation(), &bone);
  go->transform().SetLocalPosition(glm::vec3(0.0f));
  if (auto* wind = go->GetComponentInChildren<WindOnBone>(true)) wind->isHead = headBone;
}

void WormMeshGenerator::CreateIceParticles() {
  if (iceParticles || !iceParticlesTemplate.build || springBones.empty()) return;
  engine::Transform& bone = springBones[springBones.size() / 2]->transform();
  engine::GameObject* go = scene().Instantiate(iceParticlesTemplate, bone.position(), bone.rotation(), &bone);
  go->transform().SetLocalPosition(glm::vec3(0.0f));
  iceParticles = go->GetComponentInChildren<engine::ParticleSystem>(true);
  if (engine::ParticleSystem* ps = iceParticles.Get()) ps->Stop();
}

void WormMeshGenerator::PlaceIceParticles() {
  engine::ParticleSystem* ps = iceParticles.Get();
  if (!ps || springBones.empty()) return;
  ps->transform().SetParent(&springBones[springBones.size() / 2]->transform(), false);
  ps->transform().SetLocalPosition(glm::vec3(0.0f));
}

void WormMeshGenerator::PlayIceParticles(glm::vec3 eulerDegrees) {
  engine::ParticleSystem* ps = iceParticles.Get();
  if (!ps) return;
  ps->transform().SetLocalEulerAngles(eulerDegrees);
  if (!ps->isPlaying()) ps->Play();
}

void WormMeshGenerator::ReactParticlesLeft() { PlayIceParticles(ICE_LEFT); }

void WormMeshGenerator::ReactParticlesRight() { PlayIceParticles(ICE_RIGHT); }

void WormMeshGenerator::ReactParticlesPause() {
  if (engine::ParticleSystem* ps = iceParticles.Get(); ps && ps->isPlaying()) ps->Stop();
}

// ---- Skin and accessories ----

Skin WormMeshGenerator::ActiveSkin() const {
  if (PlayerStuff* player = PlayerStuff::Instance()) return player->GetActiveSkin();
  return Skin{};
}

std::shared_ptr<engine::Material> WormMeshGenerator::BaseMaterialOf(const Skin& skin) const {
  return skin.skinMaterialBase ? skin.skinMaterialBase : standardMaterialBase;
}

std::shared_ptr<engine::Material> WormMeshGenerator::PatternMaterialOf(const Skin& skin) const {
  return skin.skinMaterialTexture ? skin.skinMaterialTexture : standardMaterialTexture;
}

void WormMeshGenerator::UpdateWormSkin() {
  const Skin skin = ActiveSkin();
  engine::SkinnedMeshRenderer* renderer = skinnedMeshRenderer.Get();
  if (renderer) {
    auto base = BaseMaterialOf(skin);
    auto pattern = PatternMaterialOf(skin);
    // Each worm tiles and tints its own copies, never the skin's shared ones.
    if (base && pattern) renderer->materials = {base->Clone(), pattern->Clone()};
    SetPatternTiling(renderer, static_cast<int>(springBones.size()), 1.0f);
  }
  if (WormHeadMask* head = headMask.Get()) {
    head->ChangeColorEyes(skin.eyesColor);
    if (skin.eyesOverAccessoire)
      head->SetEyesOverAccessoires();
    else
      head->ReturnEyesDefaultSortingOrder();
  }
  if (WormTailMask* tail = tailMask.Get()) tail->HandleShadowActiveState(!skin.disableBottomShadow);

  if (engine::SpriteRenderer* previous = skinTiedAccessoire.Get()) {
    engine::KillTweens(previous);
    scene().Destroy(&previous->gameObject());
  }
  skinTiedAccessoire.Reset();
  if (skin.accessoireID == -1) return;
  PlayerStuff* player = PlayerStuff::Instance();
  const Accessoire* accessoire =
      player ? player->accessoiresLibrary.GetSkinRelatedAccessoireWithID(skin.accessoireID) : nullptr;
  if (!accessoire || accessoire->accessoireParts.empty()) return;
  const AccessoirePart& part = accessoire->accessoireParts.front();
  if (part.targetBoneIndex < 0 || part.targetBoneIndex >= static_cast<int>(springBones.size()) ||
      !part.accessoireObject.build)
    return;
  engine::Transform& bone = springBones[static_cast<std::size_t>(part.targetBoneIndex)]->transform();
  engine::GameObject* go = scene().Instantiate(part.accessoireObject, bone.position(), bone.rotation(), &bone);
  go->transform().SetLocalPosition(part.localPositionOnBone);
  go->transform().SetLocalEulerAngles(UPRIGHT_ON_BONE);
  skinTiedAccessoire = go->GetComponentInChildren<engine::SpriteRenderer>(true);
}

void WormMeshGenerator::UpdateWormAccessoire() {
  for (const auto& handle : activeAccessoireParts)
    if (engine::GameObject* part = handle.Get()) scene().Destroy(part);
  activeAccessoireParts.clear();
  PlayerStuff* player = PlayerStuff::Instance();
  const Accessoire* accessoire = player ? player->GetActiveAccessoire() : nullptr;
  if (!accessoire) return;
  for (const AccessoirePart& part : accessoire->accessoireParts) {
    if (part.targetBoneIndex < 0 || part.targetBoneIndex >= static_cast<int>(springBones.size()) ||
        !part.accessoireObject.build)
      continue;
    engine::Transform& bone = springBones[static_cast<std::size_t>(part.targetBoneIndex)]->transform();
    engine::GameObject* go = scene().Instantiate(part.accessoireObject, bone.position(), bone.rotation(), &bone);
    go->transform().SetLocalPosition(part.localPositionOnBone);
    go->transform().SetLocalEulerAngles(UPRIGHT_ON_BONE);
    activeAccessoireParts.emplace_back(go);
  }
}

void WormMeshGenerator::TransferSkinToSkinnedMeshRenderer(engine::SkinnedMeshRenderer* target, bool fullSkinTransfer) {
  engine::SkinnedMeshRenderer* own = skinnedMeshRenderer.Get();
  if (!target || !own || own->materials.size() < 2) return;
  std::shared_ptr<engine::Material> first =
      fullSkinTransfer ? CloneOf(own->materials[0]) : (target->materials.empty() ? nullptr : target->materials[0]);
  if (!first) first = CloneOf(own->materials[0]);
  target->materials = {first, CloneOf(own->materials[1])};
}

// ---- Death and revive ----

void WormMeshGenerator::TintMaterialToGrey(const std::shared_ptr<engine::Material>& material,
                                           const engine::Object& owner) {
  if (!material) return;
  engine::KillTweens(material.get());
  engine::TweenTo([material] { return material->color; }, [material](glm::vec4 c) { material->color = c; },
                  DEATH_GREY, DEATH_FADE)
      .SetTarget(material.get(), owner);
}

void WormMeshGenerator::DeathAnimation(engine::SkinnedMeshRenderer* renderer, bool wholeWormDeath) {
  if (!renderer) return;
  const Skin skin = ActiveSkin();
  if (skin.accessoireID != -1 && wholeWormDeath) {
    PlayerStuff* player = PlayerStuff::Instance();
    const Accessoire* accessoire =
        player ? player->accessoiresLibrary.GetSkinRelatedAccessoireWithID(skin.accessoireID) : nullptr;
    if (engine::SpriteRenderer* tied = skinTiedAccessoire.Get()) {
      if (accessoire && !accessoire->accessoireParts.empty() && accessoire->accessoireParts.front().deathStateSprite)
        tied->sprite = accessoire->accessoireParts.front().deathStateSprite;
      engine::TweenTo(*tied, [tied] { return tied->color; }, [tied](glm::vec4 c) { tied->color = c; }, DEATH_GREY,
                      DEATH_FADE);
    }
  }
  if (skin.useDeathMaterial && skin.skinDeathMaterial) {
    auto base = BaseMaterialOf(skin);
    auto pattern = PatternMaterialOf(skin);
    if (skin.deathTextureChangesBaseTexture)
      renderer->materials = {CloneOf(skin.skinDeathMaterial), CloneOf(pattern)};
    else
      renderer->materials = {CloneOf(base), CloneOf(skin.skinDeathMaterial)};
    SetPatternTiling(renderer, renderer->boneCount(), 1.0f);
  }
  if (!skin.deathTextureChangesBaseTexture && !skin.doNotChangeBaseTextureWithDeath && deathMaterial) {
    auto grey = deathMaterial->Clone();
    if (renderer->materials.empty())
      renderer->materials.push_back(grey);
    else
      renderer->materials[0] = grey;
    TintMaterialToGrey(grey, *renderer);
  }
}

void WormMeshGenerator::MeshRevive() {
  UpdateWormSkin();
  if (engine::SkinnedMeshRenderer* renderer = skinnedMeshRenderer.Get())
    for (const auto& material : renderer->materials)
      if (material) {
        engine::KillTweens(material.get());
        material->color = WHITE;
      }
}

// ---- Cutting ----

void WormMeshGenerator::CutOnCertainBone(SpringBone* bone, glm::vec3 cutPosition, bool shedTail) {
  const auto found = std::find(springBones.begin(), springBones.end(), bone);
  if (!bone || found == springBones.end()) return;
  const int a = static_cast<int>(found - springBones.begin());
  // The bone before the hit one goes too and is built again: the head and the bone behind it
  // always stay.
  if (a < 2) return;
  const int c = static_cast<int>(springBones.size());
  const int k = c - a + 1;
  const int keep = a - 1;

  RemovedPart part;
  part.segments = k;
  part.firstBone = keep;
  part.rotations.reserve(static_cast<std::size_t>(k));
  for (int i = keep; i < c; ++i) part.rotations.push_back(springBones[static_cast<std::size_t>(i)]->transform().rotation());

  StraightenWorm();

  // Split the arrays: the last 3k vertices and 12k indices belong to the removed segments.
  const std::size_t firstVertex = vertices.size() - static_cast<std::size_t>(3 * k);
  const std::size_t firstIndex = triangles.size() - static_cast<std::size_t>(12 * k);
  part.firstVertex = static_cast<int>(firstVertex);
  part.vertices.assign(vertices.begin() + static_cast<long>(firstVertex), vertices.end());
  part.uvs.assign(uvs.begin() + static_cast<long>(firstVertex), uvs.end());
  part.weights.assign(weights.begin() + static_cast<long>(firstVertex), weights.end());
  part.triangles.assign(triangles.begin() + static_cast<long>(firstIndex), triangles.end());
  vertices.resize(firstVertex);
  uvs.resize(firstVertex);
  weights.resize(firstVertex);
  triangles.resize(firstIndex);
  SetCornerIndices(keep);
  part.cutLeft = bottomLeftVertex;
  part.cutRight = bottomRightVertex;
  lastBoneIndex = keep - 1;
  for (int corner : {bottomLeftVertex, bottomRightVertex, bottomCentreVertex})
    weights[static_cast<std::size_t>(corner)] = engine::BoneWeight{keep - 1, 0, 1.0f, 0.0f};
  RecalculateUv();

  bones.resize(static_cast<std::size_t>(keep));
  bindPoses.resize(static_cast<std::size_t>(keep));
  engine::Transform& lastKept = *bones.back();
  PutMaskOnTail(lastKept, TAIL_MASK_SORTING_ORDER, false, false);
  if (engine::ParticleSystem* ps = iceParticles.Get()) {
    ps->transform().SetParent(&springBones[static_cast<std::size_t>(keep / 2)]->transform(), false);
    ps->transform().SetLocalPosition(glm::vec3(0.0f));
  }

  // Remove the bones from the tail end backwards; each one's onDestroy tells what hangs on it.
  engine::Transform& removedRoot = springBones[static_cast<std::size_t>(keep)]->transform();
  const glm::vec3 anchor = removedRoot.position();
  removedRoot.SetParent(nullptr, true);
  for (int i = c - 1; i >= keep; --i) {
    engine::GameObject& go = springBones[static_cast<std::size_t>(i)]->gameObject();
    springBones.pop_back();
    scene().Destroy(&go);
  }
  tailBone = &lastKept;
  if (auto* lastBone2D = lastKept.gameObject().GetComponent<engine::Bone2D>()) lastBone2D->SetChild(nullptr);
  if (springManager) springManager->springBones = springBones;
  ApplyMesh();
  patternScale -= skinTextureOffset * static_cast<float>(k);
  patternOffset += skinTextureOffset * static_cast<float>(k);
  ApplyPatternTiling();

  AddNewWormNode(true, shedTail);
  CreateCutMesh(part, anchor, cutPosition, shedTail);
}

void WormMeshGenerator::CreateCutMesh(const RemovedPart& part, glm::vec3 anchor, glm::vec3 cutPosition,
                                      bool shedTail) {
  const engine::Template& tmpl = shedTail ? shedTailTemplate : cutPieceTemplate;
  if (!tmpl.build) return;
  engine::GameObject* piece = scene().Instantiate(tmpl, transform().position());
  engine::SkinnedMeshRenderer* renderer = piece->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
  if (!renderer) return;
  TransferSkinToSkinnedMeshRenderer(renderer, shedTail);

  const int k = part.segments;
  engine::MeshPtr mesh = engine::Mesh::Create();
  // The cut line (the worm's new previous-bottom corners), then the removed rows.
  mesh->vertices.reserve(part.vertices.size() + 2);
  mesh->vertices.push_back(vertices[static_cast<std::size_t>(prevBottomLeftVertex)]);
  mesh->vertices.push_back(vertices[static_cast<std::size_t>(prevBottomRightVertex)]);
  mesh->vertices.insert(mesh->vertices.end(), part.vertices.begin(), part.vertices.end());
  ComputeUv(mesh->vertices, mesh->uv);

  std::vector<int> tris;
  tris.reserve(part.triangles.size());
  for (int i : part.triangles) {
    if (i == part.cutLeft)
      tris.push_back(0);
    else if (i == part.cutRight)
      tris.push_back(1);
    else
      tris.push_back(i - part.firstVertex + 2);
  }

  mesh->boneWeights.assign(2, engine::BoneWeight{0, 0, 1.0f, 0.0f});
  for (const engine::BoneWeight& w : part.weights) {
    const int b0 = w.boneIndex0 - part.firstBone;
    if (w.weight1 > 0.0f)
      mesh->boneWeights.push_back(engine::BoneWeight{b0, w.boneIndex1 - part.firstBone, 0.5f, 0.5f});
    else
      mesh->boneWeights.push_back(engine::BoneWeight{b0, 0, 1.0f, 0.0f});
  }

  std::vector<engine::Transform*> pieceBones;
  pieceBones.reserve(static_cast<std::size_t>(k));
  for (int j = 0; j < k; ++j) {
    engine::Transform* parent = j == 0 ? &piece->transform() : pieceBones.back();
    engine::GameObject* go = scene().CreateGameObject("Bone", parent);
    if (j == 0) {
      go->transform().SetLocalEulerAngles({0.0f, 0.0f, -90.0f});
      go->transform().SetPosition(anchor);
    } else {
      go->transform().SetLocalPosition({wormNodeLength, 0.0f, 0.0f});
    }
    pieceBones.push_back(&go->transform());
  }
  for (engine::Transform* b : pieceBones) mesh->bindposes.push_back(BindPose(*b, piece->transform()));
  mesh->SetTriangles(std::move(tris));

  if (shedTail) {
    renderer->sortingOrder = 0;
    PutMaskOnHead(*pieceBones.back(), 1, true);
    PutMaskOnTail(*pieceBones.front(), 0, true, true);
  } else {
    renderer->sortingOrder = -1;
    PutMaskOnTail(*pieceBones.back(), -1, true, false);
  }
  for (int j = 0; j < k; ++j)
    pieceBones[static_cast<std::size_t>(j)]->SetRotation(part.rotations[static_cast<std::size_t>(k - 1 - j)]);

  renderer->sharedMesh = mesh;
  renderer->SetBones(pieceBones);
  renderer->rootBone = pieceBones.front();
  const glm::vec3 root = transform().position();
  float y = root.y;
  if (std::abs(cutPosition.x - root.x) < wormNodeLength) y -= wormNodeLength;
  piece->transform().SetPosition({cutPosition.x, y, 0.0f});
  if (engine::Material* pattern = PatternMaterial(renderer)) {
    pattern->mainTextureScale = {1.0f, skinTextureOffset.y * static_cast<float>(k)};
    pattern->mainTextureOffset = {0.0f, 1.0f - skinTextureOffset.y * static_cast<float>(k)};
  }

  if (!shedTail) {
    DeathAnimation(renderer, false);
    if (WormSkeletonMemorials* memorials = WormSkeletonMemorials::Instance()) {
      const glm::vec3 p = pieceBones.front()->position();
      memorials->PrepairWormSkeleton(pieceBones, {p.x, p.y}, true);
    }
  }
}

// ---- Tail shedding ----

void WormMeshGenerator::StartSheddingTail() {
  const int c = static_cast<int>(springBones.size());
  WormController* controller = wormController.Get();
  if (c < nodesCount + 1) {
    if (controller) controller->InvokeShedTailCreated(0, nullptr, nullptr, false, WHITE);
    return;
  }
  if (c == nodesCount + 1) AddNewWormNode(true, false);
  if (static_cast<int>(springBones.size()) < nodesCount + 2) {
    // A full chain that cannot grow the one segment it would shed: there is no tail.
    if (controller) controller->InvokeShedTailCreated(0, nullptr, nullptr, false, WHITE);
    return;
  }
  StraightenWorm();
  isShedding = true;
  engine::TweenMoveY(transform(), transform().position().y + SHED_LIFT, SHED_LIFT_DURATION).OnComplete([this] {
    StartCoroutine(ShakeAndShed());
    if (springManager) springManager->UpdateAllBonesTransforms();
  });
}

engine::Routine WormMeshGenerator::ShakeAndShed() {
  static constexpr float SHAKE[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
  for (int cycle = 0; cycle < SHAKE_CYCLES; ++cycle)
    for (float direction : SHAKE) {
      transform().Translate({direction * engine::Time::deltaTime(), 0.0f, 0.0f}, true);
      co_await engine::NextFrame{};
    }
  RemoveTail();
}

void WormMeshGenerator::RemoveTail() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioClipsKeys::TailRun);
  const std::size_t first = static_cast<std::size_t>(nodesCount + 1);
  if (first >= springBones.size() || !shedTailMaskTemplate.build) {
    // Nothing to pinch off with: shed at once.
    if (first < springBones.size()) {
      SpringBone* bone = springBones[first];
      CutOnCertainBone(bone, bone->transform().position(), true);
    }
    isShedding = false;
    return;
  }
  engine::Transform& bone = springBones[first]->transform();
  engine::GameObject* go = scene().Instantiate(shedTailMaskTemplate, bone.position(), bone.rotation(), &bone);
  go->layer = WORM_LAYER;
  go->transform().SetLocalPosition(glm::vec3(0.0f));
  go->transform().SetLocalEulerAngles(UPRIGHT_ON_BONE);
  if (auto* animation = go->GetComponentInChildren<WormShedTailMaskAnimation>(true)) animation->generator = this;
  isShedding = false;
}

// ---- Read access ----

std::vector<engine::Transform*> WormMeshGenerator::GetArrayOfBonesTransformsFromMainMesh() const {
  std::vector<engine::Transform*> out;
  out.reserve(springBones.size());
  for (SpringBone* bone : springBones) out.push_back(&bone->transform());
  return out;
}

std::vector<engine::Transform*> WormMeshGenerator::GetArrayOfBonesTransFromSkinnedMeshRenderer(
    const engine::SkinnedMeshRenderer* renderer) {
  return renderer ? renderer->bones() : std::vector<engine::Transform*>{};
}

}  // namespace quimbly
