/*
 * Builds the worm's body as a chain of bones with a strip mesh skinned to it, then lengthens or
 * cuts it during play. Adding a segment straightens the chain, extends the strip, creates the bone
 * and publishes a new mesh. A cut shortens the same data, adds one segment back and hands the
 * removed part to BuildCutPiece. springBones, bones and bindPoses run in parallel, one entry per
 * bone from the head, and must change together. Everything worn on the body is passed on to the
 * dressing.
 */
#include "worm/WormMeshGenerator.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Bone2D.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "progress/PlayerStuff.h"
#include "worm/SpringBone.h"
#include "worm/SpringManager.h"
#include "worm/WormAdditionalMeshGenerator.h"
#include "worm/WormBoneCollider.h"
#include "worm/WormController.h"
#include "worm/WormCutPiece.h"
#include "worm/WormMovement.h"

namespace quimbly {

namespace {
constexpr float STRAIGHTEN_GRACE = 0.05f;
constexpr float STRAIGHT_ANGLE = 270.0f;
constexpr int GROWTH_STEPS = 20;
const glm::vec3 ICE_LEFT{110.0f, 90.0f, -90.0f};
const glm::vec3 ICE_RIGHT{-110.0f, 90.0f, -90.0f};

// With nodesCount 3, bones 0, 2 and 3 are tagged "Player" and bones from 4 on "WormBone". Bone 1
// returns null, and CreateBone then leaves its tag alone.
const char* BoneTag(int index, int nodesCount) {
  if (index == 0) return "Player";
  if (index == 1) return nullptr;
  return index > nodesCount ? "WormBone" : "Player";
}

// Takes a point from the root's mesh space into the bone's space, as the bone stands at the time
// of the call.
glm::mat4 BindPose(const engine::Transform& bone, const engine::Transform& root) {
  return bone.worldToLocalMatrix() * root.localToWorldMatrix();
}
}  // namespace

// ---- Creation ----

void WormMeshGenerator::Start() {
  springBones.clear();
  springBones.reserve(MAX_BONES);
  wormMovement = gameObject().GetComponent<WormMovement>();
  wormController = gameObject().GetComponent<WormController>();
  // Must come before GenerateNewWorm, which creates the head mask and passes its animator to this
  // controller.
  dressing.controller = wormController;
  shedding.controller = wormController;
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
  // If Start never ran, no listener was added. Only PlayerStuff is unsubscribed here; the
  // controller and the movement sit on this same object.
  if (!started) return;
  if (PlayerStuff* player = PlayerStuff::Instance()) {
    player->ActiveSkinChangedRemoveListener(this, &WormMeshGenerator::UpdateWormSkin);
    player->ActiveAccessoireChangedRemoveListener(this, &WormMeshGenerator::UpdateWormAccessoire);
  }
}

void WormMeshGenerator::GenerateNewWorm() {
  dressing.ResetPattern();
  offsetVector = {0.0f, -wormNodeLength, 0.0f};
  if (nodesCount <= 0) nodesCount = 1;
  BuildHeadSegment();
  // The first call creates two bones and each later one a single bone, so nodesCount 3 gives 4
  // bones. As `initialized` is still false, they appear at full length without the growth
  // animation.
  for (int i = 0; i < nodesCount; ++i) AddNewWormNode(false, false);
  dressing.CreateIceParticles();
  // Skin and accessories come after the bones: the tiling counts the chain and each part needs its
  // bone to exist.
  UpdateWormSkin();
  UpdateWormAccessoire();
  initialized = true;
}

void WormMeshGenerator::BuildHeadSegment() {
  strip.Reset(wormNodeLength, MAX_BONES);
  bones.clear();
  bindPoses.clear();
}

void WormMeshGenerator::AddNewWormNode(bool noGrow, bool shedTail) {
  if (static_cast<int>(springBones.size()) >= MAX_BONES) return;
  if (!strip.HasHead()) BuildHeadSegment();
  if (!springManager) springManager = gameObject().GetComponent<SpringManager>();
  // Read before CreateBone fills the list; the first call also has to make the head bone and count
  // two pattern segments.
  const bool firstCall = springBones.empty();

  // Bind poses are sampled from the bones as they are now: take them at rest.
  StraightenWorm();

  const int k = strip.AddSegment(offsetVector);
  if (firstCall) CreateBone(0);
  SpringBone* bone = CreateBone(k);

  if (k >= 2) {
    // A segment that replaces cut ones appears at once with the head's rotation. One gained in
    // play unfolds over several frames.
    if (noGrow)
      bone->transform().SetRotation(springBones.front()->transform().rotation());
    else if (initialized)
      StartCoroutine(GrowBones(engine::Handle<SpringBone>(bone)));
  }

  dressing.GrowPattern(firstCall ? 2 : 1);
  // Every second bone from index 2 carries wind; the head gets its own in CreateBone.
  if (k >= 2 && k % 2 == 0) PutWindOnBone(bone->transform(), false);
  dressing.PlaceIceParticles();

  // The manager has a list of its own, so it must be handed the chain again after each change, as
  // the cut does too.
  if (springManager) springManager->springBones = springBones;
  if (!shedTail) StartCoroutine(ResetSpringManager());
  ApplyMesh();
}

// The new bone hangs on the current last one, so bones must be created in order, with `index`
// equal to the chain's present size. Index 0 is the head on the worm's root. Index 1 gets neither
// collider nor tail mask, and from index 2 on a bone gets both.
SpringBone* WormMeshGenerator::CreateBone(int index) {
  engine::Transform* parent = index == 0 ? &transform() : &springBones.back()->transform();
  engine::GameObject* go = scene().CreateGameObject(index == 0 ? "Main" : "NewBone", parent);
  go->layer = WORM_LAYER;
  engine::Transform& t = go->transform();
  if (index == 0) {
    t.SetLocalPosition(glm::vec3(0.0f));
    // Turns the bone's local x axis downwards, so each following bone, offset along x, lies below
    // the one before it.
    t.SetLocalEulerAngles({0.0f, 0.0f, -90.0f});
    auto* head = go->AddComponent<engine::CircleCollider2D>();
    head->radius = wormNodeLength;
    // With a length of 0.5 the circle is centred 0.5 along the head bone and reaches from 0 to 1,
    // which also covers bone 1.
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
    // Moves the single tail mask from the previous last bone to this one.
    PutMaskOnTail(t, TAIL_MASK_SORTING_ORDER, false, false);
  }
  return spring;
}

void WormMeshGenerator::ApplyMesh() {
  // A new mesh each time, never an edit of the old one: WormImmortalityMesh notices a rebuild by
  // the changed pointer.
  engine::MeshPtr mesh = engine::Mesh::Create();
  mesh->vertices = strip.Vertices();
  mesh->uv = strip.Uvs();
  mesh->boneWeights = strip.Weights();
  mesh->bindposes = bindPoses;
  mesh->SetTriangles(strip.Triangles());
  mesh_ = mesh;
  if (engine::SkinnedMeshRenderer* renderer = skinnedMeshRenderer.Get()) {
    renderer->sharedMesh = mesh;
    renderer->SetBones(bones);
    renderer->rootBone = bones.empty() ? nullptr : bones.front();
  }
  if (WormAdditionalMeshGenerator* outline = wormAdditionalMeshGenerator.Get())
    outline->GenerateMesh(strip.Vertices(), strip.Uvs(), strip.Triangles(), strip.Weights(), bones, bindPoses,
                          strip.BottomLeft(), strip.BottomRight(), strip.BottomCentre(), strip.PrevBottomLeft(),
                          strip.PrevBottomRight());
}

// ---- Straightening, growth and the spring reset ----

void WormMeshGenerator::StraightenWorm() {
  if (springBones.empty()) return;
  // The mesh is rebuilt around this: nothing may hit the worm meanwhile.
  if (WormController* controller = wormController.Get()) controller->ChangeImmortalityDelay(STRAIGHTEN_GRACE);
  // Sets world angles from the head backwards, so no later turn of a parent disturbs a bone
  // already straight. 270 degrees is the same direction as the head bone's -90 at creation.
  for (SpringBone* bone : springBones) bone->transform().SetEulerAngles({0.0f, 0.0f, STRAIGHT_ANGLE});
}

engine::Routine WormMeshGenerator::GrowBones(engine::Handle<SpringBone> bone) {
  isGrowing = true;
  // The spring is off while the bone slides, and comes back on once it rests at full length.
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
  // Completion is announced even if the bone was destroyed, so listeners are not left waiting.
  co_await engine::NextFrame{};
  isGrowing = false;
  boneGrowingComplete.Invoke();
}

engine::Routine WormMeshGenerator::ResetSpringManager() {
  // One spring pass for the fresh chain, even when the worm stands still.
  if (!springManager || springManager->enabled()) co_return;
  WormMovement* movement = wormMovement.Get();
  const bool movementWasEnabled = movement && movement->enabled();
  // Movement pauses for the single frame in which the springs run.
  if (movement) movement->SetEnabled(false);
  springManager->SetEnabled(true);
  co_await engine::NextFrame{};
  if (springManager) springManager->SetEnabled(false);
  // The controller decides from the current game state whether movement resumes, and a dead worm's
  // stays off. The remembered flag is used only when there is no controller.
  if (WormController* controller = wormController.Get()) {
    if (!controller->IsDead()) controller->HandleMovementAccordingToGameState();
  } else if (WormMovement* m = wormMovement.Get()) {
    m->SetEnabled(movementWasEnabled);
  }
}

// ---- Dressing ----

void WormMeshGenerator::UpdateWormSkin() { dressing.UpdateSkin(); }

void WormMeshGenerator::UpdateWormAccessoire() { dressing.UpdateAccessoire(); }

void WormMeshGenerator::TransferSkinToSkinnedMeshRenderer(engine::SkinnedMeshRenderer* target, bool fullSkinTransfer) {
  dressing.TransferSkinToSkinnedMeshRenderer(target, fullSkinTransfer);
}

WormHeadMask* WormMeshGenerator::PutMaskOnHead(engine::Transform& head, int sortingOrder, bool reversed) {
  return dressing.PutMaskOnHead(head, sortingOrder, reversed);
}

WormTailMask* WormMeshGenerator::PutMaskOnTail(engine::Transform& tail, int sortingOrder, bool cutMask, bool reversed) {
  return dressing.PutMaskOnTail(tail, sortingOrder, cutMask, reversed);
}

void WormMeshGenerator::PutWindOnBone(engine::Transform& bone, bool headBone) { dressing.PutWindOnBone(bone, headBone); }

void WormMeshGenerator::ReactParticlesLeft() { dressing.PlayIceParticles(ICE_LEFT); }

void WormMeshGenerator::ReactParticlesRight() { dressing.PlayIceParticles(ICE_RIGHT); }

void WormMeshGenerator::ReactParticlesPause() { dressing.PauseIceParticles(); }

void WormMeshGenerator::DeathAnimation(engine::SkinnedMeshRenderer* renderer, bool wholeWormDeath) {
  dressing.DeathAnimation(renderer, wholeWormDeath);
}

void WormMeshGenerator::MeshRevive() { dressing.Revive(); }

// ---- Cutting and shedding ----

void WormMeshGenerator::CutOnCertainBone(SpringBone* bone, glm::vec3 cutPosition, bool shedTail) {
  // An unknown or null bone is ignored. For 6 bones hit at index 3, a = 3, k = 4 and keep = 2:
  // bones 2 to 5 go, bone 2 is built again, and the worm ends up with 3 bones.
  const auto found = std::find(springBones.begin(), springBones.end(), bone);
  if (!bone || found == springBones.end()) return;
  const int a = static_cast<int>(found - springBones.begin());
  // The bone before the hit one goes too and is built again: the head and the bone behind it
  // always stay.
  if (a < 2) return;
  const int c = static_cast<int>(springBones.size());
  const int k = c - a + 1;
  const int keep = a - 1;

  // Taken before StraightenWorm, which would overwrite the pose the piece has to show.
  std::vector<glm::quat> rotations;
  rotations.reserve(static_cast<std::size_t>(k));
  for (int i = keep; i < c; ++i) rotations.push_back(springBones[static_cast<std::size_t>(i)]->transform().rotation());

  StraightenWorm();
  const WormStrip::Removed removed = strip.Cut(keep, k);

  bones.resize(static_cast<std::size_t>(keep));
  bindPoses.resize(static_cast<std::size_t>(keep));
  engine::Transform& lastKept = *bones.back();
  // The tail mask and the spray may hang on bones about to go, so both move to kept ones before
  // anything is destroyed.
  PutMaskOnTail(lastKept, TAIL_MASK_SORTING_ORDER, false, false);
  dressing.MoveIceParticlesTo(springBones[static_cast<std::size_t>(keep / 2)]->transform());

  // Remove the bones from the tail end backwards; each one's onDestroy tells what hangs on it.
  engine::Transform& removedRoot = springBones[static_cast<std::size_t>(keep)]->transform();
  // Measured on the straightened chain, so that it matches the strip's straight vertices when the
  // piece is bound.
  const glm::vec3 anchor = removedRoot.position();
  removedRoot.SetParent(nullptr, true);
  for (int i = c - 1; i >= keep; --i) {
    engine::GameObject& go = springBones[static_cast<std::size_t>(i)]->gameObject();
    // The bone leaves the chain before it is destroyed, so the list never holds a bone that is
    // already being removed.
    springBones.pop_back();
    scene().Destroy(&go);
  }
  tailBone = &lastKept;
  if (auto* lastBone2D = lastKept.gameObject().GetComponent<engine::Bone2D>()) lastBone2D->SetChild(nullptr);
  if (springManager) springManager->springBones = springBones;
  ApplyMesh();
  // Takes back all k segments; AddNewWormNode adds one again, so in the example above the pattern
  // goes from 6 segments to 2 and then 3.
  dressing.GrowPattern(-k);

  // Must run before BuildCutPiece, which reads the cut line as the strip's previous-bottom
  // corners. They lie there only once the replacement segment is attached.
  AddNewWormNode(true, shedTail);
  BuildCutPiece(*this, removed, rotations, anchor, cutPosition, shedTail);
}

void WormMeshGenerator::StartSheddingTail() { shedding.Start(); }

// ---- Read access ----

std::vector<engine::Transform*> WormMeshGenerator::GetArrayOfBonesTransformsFromMainMesh() const {
  // The list is a snapshot of pointers the scene owns. A cut destroys some of those bones, so
  // fetch it again afterwards.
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
