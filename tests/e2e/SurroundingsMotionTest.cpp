// The soil column moves as one piece on screen: over 10 units of camera travel, a leaf (fixed in
// the world) moves 10 units down the screen, and the side walls' texture, the pipes in the walls
// and the soil texture must move with it, or the background visibly slides under the level.
#include "e2e/MainSceneRun.h"

#include <cmath>

#include "level/BackgroundTexture.h"
#include "level/ModuleMap.h"
#include "level/Obstacle_Food.h"
#include "level/Pipe.h"
#include "level/Relief.h"
#include "platform/core/DataFolder.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteMeshInstance.h"

namespace quimbly::test {
namespace {

// World units of the mesh per repeat of its texture, along y.
float UnitsPerRepeat(const engine::Mesh& mesh) {
  float minY = 1e9f, maxY = -1e9f, minV = 1e9f, maxV = -1e9f;
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    minY = std::min(minY, mesh.vertices[i].y);
    maxY = std::max(maxY, mesh.vertices[i].y);
    minV = std::min(minV, mesh.uv[i].y);
    maxV = std::max(maxV, mesh.uv[i].y);
  }
  return (maxY - minY) / (maxV - minV);
}

using SurroundingsMotionTest = MainSceneRun;

TEST_F(SurroundingsMotionTest, WallsPipesAndSoilMoveWithTheLeavesOverTenUnits) {
  ASSERT_EQ(built.error, "");
  StartRun();
  // A module with pipes in both walls, a little ahead of the worm.
  ModuleMapResult loaded = ModuleMap::Load("levels/clay_tunnels_a.tmj", engine::AssetsFolder::Path());
  ASSERT_TRUE(loaded) << (loaded.errors.empty() ? "" : loaded.errors.front());
  const glm::vec3 head = worm()->transform().position();
  scene.Instantiate(ModuleMap::MakeTemplate(loaded.map), head + glm::vec3(-loaded.map->width * 0.5f, 2.0f, 0.0f),
                    glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  Step();
  Pipe* pipe = nullptr;
  for (Pipe* p : scene.FindObjectsOfType<Pipe>())
    if (!pipe || p->transform().position().y < pipe->transform().position().y) pipe = p;
  // The leaf farthest off the worm's straight path, so it is still there at the end.
  Obstacle_Food* leaf = nullptr;
  for (Obstacle_Food* f : scene.FindObjectsOfType<Obstacle_Food>())
    if (!leaf || std::abs(f->transform().position().x - head.x) > std::abs(leaf->transform().position().x - head.x))
      leaf = f;
  const engine::Handle<Obstacle_Food> leafHandle(leaf);
  Relief* wall = nullptr;
  for (Relief* r : scene.FindObjectsOfType<Relief>())
    if (r->gameObject().name == "LeftRelief") wall = r;
  BackgroundTexture* soil = nullptr;
  for (BackgroundTexture* b : scene.FindObjectsOfType<BackgroundTexture>())
    if (b->gameObject().name == "BackgroundTexture") soil = b;
  ASSERT_TRUE(pipe && leaf && wall && soil);
  engine::Transform& camera = engine::Camera::main()->transform();
  const float wallRepeat = UnitsPerRepeat(*wall->spriteMeshInstance->mesh);
  const float soilRepeat = UnitsPerRepeat(*soil->gameObject().GetComponent<engine::MeshRenderer>()->mesh);

  struct Sample {
    float camera, pipe, leaf, wall, soil;
  };
  auto sample = [&] {
    return Sample{camera.position().y, pipe->transform().position().y, leaf->transform().position().y, wall->Offset(),
                  soil->Offset()};
  };
  const Sample start = sample();
  worm()->MakeWormImmortal(60.0f);
  for (int frame = 0; frame < 600 && camera.position().y - start.camera < 10.0f; ++frame) {
    HoldAhead();
    Step();
  }
  ASSERT_TRUE(leafHandle) << "the leaf was eaten";
  const Sample end = sample();
  const float travel = end.camera - start.camera;
  ASSERT_GT(travel, 9.0f);
  // On-screen motion, scaled to 10 units of travel (down the screen is negative).
  const float k = 10.0f / travel;
  const float leafMotion = ((end.leaf - end.camera) - (start.leaf - start.camera)) * k;
  const float pipeMotion = ((end.pipe - end.camera) - (start.pipe - start.camera)) * k;
  const float wallMotion = -(end.wall - start.wall) * wallRepeat * k;
  const float soilMotion = -(end.soil - start.soil) * soilRepeat * k;
  RecordProperty("leaf", std::to_string(leafMotion));
  RecordProperty("pipe", std::to_string(pipeMotion));
  RecordProperty("wall", std::to_string(wallMotion));
  RecordProperty("soil", std::to_string(soilMotion));
  EXPECT_NEAR(leafMotion, -10.0f, 1e-3f);
  // The pipes ride on the wall texture: no visible slip between them.
  EXPECT_NEAR(pipeMotion, wallMotion, 0.05f) << "pipe " << pipeMotion << ", wall " << wallMotion;
  // The soil moves exactly with the leaves; the walls keep pace with them, ahead only by the
  // pipes' own push (a tenth: each of the four walls' steps moves the pipes a little further).
  EXPECT_NEAR(soilMotion, leafMotion, 0.05f) << "soil " << soilMotion << ", leaf " << leafMotion;
  EXPECT_NEAR(wallMotion, leafMotion, 1.2f) << "wall " << wallMotion << ", leaf " << leafMotion;
  EXPECT_LE(wallMotion, leafMotion) << "the walls never lag behind the level";
}

}  // namespace
}  // namespace quimbly::test
