// A finger held at the very edge of the screen for a whole level: the side wall stops the worm,
// which slides along it and digs on to the level's end, always in view, never under the wall.
#include "e2e/MainSceneRun.h"

#include <algorithm>
#include <cmath>

#include "level/Relief.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteMeshInstance.h"
#include "screens/GameScreen.h"
#include "worm/SpringBone.h"
#include "worm/WormMeshGenerator.h"

namespace quimbly::test {
namespace {

class ColumnEdgeTest : public MainSceneRun, public ::testing::WithParamInterface<bool> {};

TEST_P(ColumnEdgeTest, AFingerAtTheScreenEdgeSlidesTheWormAlongTheWallThroughALevel) {
  const bool right = GetParam();
  ASSERT_EQ(built.error, "");
  StartRun();
  // The wall's inner face, from the wall itself.
  float face = right ? 1e9f : -1e9f;
  for (Relief* wall : scene.FindObjectsOfType<Relief>()) {
    const float half = 0.5f * wall->spriteMeshInstance->meshSize().x;
    const bool isRight = wall->transform().right().x < 0.0f;
    if (isRight == right) face = right ? wall->transform().position().x - half : wall->transform().position().x + half;
  }
  ASSERT_LT(std::abs(face), 1e8f);
  const float screenX = right ? static_cast<float>(engine::Screen::width()) - 0.5f : 0.5f;

  GameScreen* hud = GameScreen::Instance();
  float farthest = 0.0f, farthestBone = 0.0f;
  int frames = 0;
  for (; frames < 60 * 60 && !hud->ElementsHidden(); ++frames) {
    if (!worm()->IsImmortal()) worm()->MakeWormImmortal(60.0f);
    const glm::vec3 head = worm()->transform().position();
    Hold({screenX, ScreenOf({head.x, head.y + 6.0f, 0.0f}).y});
    Step();
    const float x = worm()->transform().position().x;
    farthest = right ? std::max(farthest, x) : std::min(farthest, x);
    for (SpringBone* bone : worm()->GetWormMeshGenerator()->SpringBones()) {
      const float bx = bone->transform().position().x;
      farthestBone = right ? std::max(farthestBone, bx) : std::min(farthestBone, bx);
    }
  }
  Release();
  EXPECT_TRUE(hud->ElementsHidden()) << "the worm did not reach the level's end in " << frames << " frames";
  EXPECT_LE(std::abs(farthest), std::abs(face) + 1e-4f) << "the root went under the wall";
  EXPECT_GT(std::abs(farthest), std::abs(face) - 0.2f) << "the worm should reach the wall";
  EXPECT_LE(std::abs(farthestBone), std::abs(face) + 0.6f) << "the body went under the wall";
}

INSTANTIATE_TEST_SUITE_P(BothWalls, ColumnEdgeTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Right" : "Left"; });

}  // namespace
}  // namespace quimbly::test
