// Steady frames of the CPU side of drawing (skinning, particles, visibility) allocate nothing.
#include <atomic>
#include <cstdlib>
#include <new>

#include "RenderFixture.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace {
// Global allocation is replaced so that a flag can switch counting on for a stretch of code. The
// test builds a skinned strip, a particle system and a row of sprites, runs the visibility pass
// until its buffers have grown, and then counts over sixty animated frames. The replacements serve
// the whole program they are linked into, so they must behave as ordinary allocation while the
// flag is off.
std::atomic<bool> counting{false};
// Constant-initialised like the flag, so an allocation made by another static's constructor finds
// both ready.
std::atomic<long> allocations{0};
}  // namespace

// Every form the deletes below free is replaced: a library's nothrow or array new freed here
// would otherwise mix two allocators (the GL's compiler allocates so).
void* operator new(std::size_t size) {
  if (counting) ++allocations;
  // malloc(0) may return null, which would look like a failure here; asking for one byte avoids
  // that.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Forwards to the scalar form, so an array is counted once.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (counting) ++allocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
// All the forms above take their memory from malloc, so free fits each of them.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace engine::test {
namespace {

using AllocationTest = RenderFixture;

TEST_F(AllocationTest, SkinningParticlesAndVisibilityAllocateNothingOnceWarm) {
  GameObject* root = scene.CreateGameObject("worm");
  std::vector<Transform*> bones;
  Transform* parent = &root->transform();
  for (int b = 0; b < 14; ++b) {
    GameObject* bone = scene.CreateGameObject("bone", parent);
    // Each bone sits 0.5 from its parent, which puts bone b at x = 0.5 * b and the last at 6.5.
    bone->transform().SetLocalPosition({b == 0 ? 0.0f : 0.5f, 0, 0});
    bones.push_back(&bone->transform());
    parent = &bone->transform();
  }
  MeshPtr mesh = Mesh::Create();
  std::vector<int> tris;
  for (int i = 0; i <= 14; ++i) {
    mesh->vertices.push_back({i * 0.5f, -0.3f, 0});
    mesh->vertices.push_back({i * 0.5f, 0.3f, 0});
    // Column i is shared half and half by bones i and i - 1. The clamps hold the ends: column 0
    // uses bone 0 twice, column 14 bone 13 twice.
    const BoneWeight w{std::min(i, 13), std::max(0, i - 1), 0.5f, 0.5f};
    mesh->boneWeights.push_back(w);
    mesh->boneWeights.push_back(w);
    // Two triangles join column i to the next; the last column has none to its right.
    if (i < 14) tris.insert(tris.end(), {i * 2, i * 2 + 2, i * 2 + 1, i * 2 + 1, i * 2 + 2, i * 2 + 3});
  }
  mesh->SetTriangles(tris);
  // Taken before any bone is turned, and in the same order as bones, because the weights refer to
  // bones by index.
  for (Transform* b : bones) mesh->bindposes.push_back(b->worldToLocalMatrix());
  auto* skinned = root->AddComponent<SkinnedMeshRenderer>();
  skinned->sharedMesh = mesh;
  skinned->SetBones(bones);
  GameObject* sparks = scene.CreateGameObject("sparks");
  auto* particles = sparks->AddComponent<ParticleSystem>();
  particles->rateOverTime = 30.0f;
  for (int i = 0; i < 20; ++i) {
    GameObject* o = scene.CreateGameObject("leaf");
    o->transform().SetPosition({i * 2.0f - 20.0f, 0, 0});  // some in view, some not
    o->AddComponent<SpriteRenderer>()->sprite = Sprite::FromAsset(WriteAsset("art/leaf.svg", SvgRect(10, 10, "#0f0")));
  }
  for (int i = 0; i < 10; ++i) system->OnVisibility(scene);  // warm: buffers reach their sizes
  allocations = 0;
  counting = true;
  for (int frame = 0; frame < 60; ++frame) {
    // The angle changes every frame, 0 to 30 degrees and back to 0, so the pose never repeats from
    // one frame to the next.
    for (std::size_t b = 1; b < bones.size(); ++b) bones[b]->SetLocalEulerAngles({0, 0, 5.0f * (frame % 7)});
    particles->Simulate(1.0f / 60.0f);
    system->OnVisibility(scene);
  }
  // Counting stops before the checks, which may allocate themselves.
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  // 15 columns of two vertices: the skinning really ran, so the zero above does not come from
  // skipped work.
  EXPECT_EQ(skinned->skinnedVertices().size(), 30u);
}

}  // namespace
}  // namespace engine::test
