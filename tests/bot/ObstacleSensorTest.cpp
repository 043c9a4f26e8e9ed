// What the bot sees: obstacles of every class in a small scene, classified, with the whole reach
// of a moving tool remembered and falling blades seen from farther away.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bot/ObstacleSensor.h"
#include "level/Obstacle_Alert.h"
#include "level/Obstacle_Boer.h"
#include "level/Obstacle_Cut.h"
#include "level/Obstacle_Deadly.h"
#include "level/Obstacle_Drown.h"
#include "level/Obstacle_Food.h"
#include "level/Obstacle_Gem.h"
#include "level/Obstacle_Push.h"
#include "level/Obstacle_Slow.h"
#include "level/Obstacle_Tutorial.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"

namespace quimbly::bot {
namespace {

// Each test places obstacles with box colliders in a bare scene and asks the sensor what a head at
// a given point should steer by. The sensor lives as long as the test, so what it remembers from
// one See carries into the next.
class ObstacleSensorTest : public ::testing::Test {
 protected:
  template <class T>
  T* Place(glm::vec2 position, glm::vec2 size = {1.0f, 1.0f}) {
    engine::GameObject* object = scene.CreateGameObject("Obstacle");
    object->transform().SetPosition({position.x, position.y, 0.0f});
    // The collider goes on before the obstacle component, so the obstacle finds it in place from
    // the start.
    object->AddComponent<engine::BoxCollider2D>()->size = size;
    return object->AddComponent<T>();
  }
  // One full look: Rescan finds the obstacles in the scene, Update takes in where they are now,
  // and Collect picks those that matter to this head. A test that moves an obstacle must look both
  // before and after the move for the sensor to know both places.
  std::vector<SteeringObstacle> See(glm::vec2 head, float lookAhead = 9.0f) {
    sensor.Rescan(scene);
    sensor.Update();
    std::vector<SteeringObstacle> out;
    sensor.Collect(head, lookAhead, 7.875f, out);
    return out;
  }

  engine::Scene scene;
  ObstacleSensor sensor;
};

TEST_F(ObstacleSensorTest, ClassifiesEveryClass) {
  struct Row {
    const char* name;
    Obstacle* obstacle;
    ObstacleKind kind;
    float value;
  };
  auto* leaf = Place<Obstacle_Food>({0.0f, 1.0f});
  leaf->pointsWeight = 2;
  auto* gem = Place<Obstacle_Gem>({0.0f, 2.0f});
  gem->pointsWeight = 5;
  auto* swapped = Place<Obstacle_Food>({0.0f, 3.0f});
  // The swapped leaf keeps the weight it was created with, so the table expects a gem worth 1,
  // unlike the gem above that was set to 5.
  swapped->SwapToGem();
  const std::vector<Row> rows{
      {"leaf", leaf, ObstacleKind::Leaf, 2.0f},
      {"gem", gem, ObstacleKind::Gem, 5.0f},
      {"leaf turned gem", swapped, ObstacleKind::Gem, 1.0f},
      {"spade", Place<Obstacle_Cut>({0.0f, 4.0f}), ObstacleKind::Killer, 1.0f},
      {"drill", Place<Obstacle_Boer>({0.0f, 5.0f}), ObstacleKind::Killer, 1.0f},
      {"blade", Place<Obstacle_Alert>({0.0f, 6.0f}), ObstacleKind::Killer, 1.0f},
      {"spikes", Place<Obstacle_Deadly>({0.0f, 7.0f}), ObstacleKind::Killer, 1.0f},
      {"water", Place<Obstacle_Drown>({0.0f, 8.0f}), ObstacleKind::Killer, 1.0f},
      {"tutorial block", Place<Obstacle_Tutorial>({1.0f, 8.0f}), ObstacleKind::Killer, 1.0f},
      {"bumper", Place<Obstacle_Push>({0.0f, 9.0f}), ObstacleKind::Bumper, 1.0f},
      {"slime", Place<Obstacle_Slow>({0.0f, 10.0f}), ObstacleKind::Slime, 1.0f},
  };
  for (const Row& r : rows) {
    ObstacleClassification c;
    ASSERT_TRUE(Classify(*r.obstacle, c)) << r.name;
    EXPECT_EQ(c.kind, r.kind) << r.name;
    EXPECT_FLOAT_EQ(c.value, r.value) << r.name;
  }
  ObstacleClassification blade;
  // Index 5 is the blade's row, so this line depends on the order of the table.
  ASSERT_TRUE(Classify(*rows[5].obstacle, blade));
  EXPECT_TRUE(blade.falling);
  // A look-ahead of 12 takes in the slime at y 10, whose near edge at 9.5 lies beyond the default
  // 9.
  EXPECT_EQ(See({0.0f, 0.0f}, 12.0f).size(), rows.size());
}

TEST_F(ObstacleSensorTest, RemembersTheWholeReachOfAnAnimatedTool) {
  auto* spade = Place<Obstacle_Cut>({0.0f, 5.0f}, {0.8f, 3.0f});
  spade->animator = spade->gameObject().AddComponent<engine::Animator>();
  // The result is not needed, but this look records the starting place. Without it the sensor
  // would know only the place after the move.
  See({0.0f, 0.0f});
  // The thrust carries it sideways; the bot keeps clear of both places.
  spade->transform().SetPosition({1.5f, 5.0f, 0.0f});
  const std::vector<SteeringObstacle> seen = See({0.0f, 0.0f});
  ASSERT_EQ(seen.size(), 1u);
  // The box is 0.8 wide, so it covers -0.4 to 0.4 at x 0 and 1.1 to 1.9 at x 1.5; the remembered
  // reach is the union, -0.4 to 1.9.
  EXPECT_FLOAT_EQ(seen[0].area.min.x, -0.4f);
  EXPECT_FLOAT_EQ(seen[0].area.max.x, 1.9f);

  // A tool without animation is where it is.
  auto* still = Place<Obstacle_Cut>({-2.0f, 5.0f}, {0.8f, 3.0f});
  See({0.0f, 0.0f});
  still->transform().SetPosition({-3.0f, 5.0f, 0.0f});
  // The spade's remembered reach ends at 1.9, so a right edge below zero picks out the still tool.
  // Its left edge is -3 - 0.4 = -3.4.
  for (const SteeringObstacle& o : See({0.0f, 0.0f}))
    if (o.area.max.x < 0.0f) {
      EXPECT_FLOAT_EQ(o.area.min.x, -3.4f);
    }
}

TEST_F(ObstacleSensorTest, FallingBladesAreSeenFartherAndCarryTheirSpeed) {
  Place<Obstacle_Alert>({0.0f, 15.0f});
  Place<Obstacle_Deadly>({1.0f, 15.0f});
  const std::vector<SteeringObstacle> seen = See({0.0f, 0.0f});
  // Both obstacles stand at y 15, past the look-ahead of 9. The spikes stay there and are left
  // out, while the blade counts because it is coming down.
  ASSERT_EQ(seen.size(), 1u) << "only the blade can reach the head in time";
  // Up is positive, so a falling blade carries its speed with a minus sign.
  EXPECT_FLOAT_EQ(seen[0].velocityY, -Obstacle_Alert::MOVING_SPEED);
}

TEST_F(ObstacleSensorTest, ForgetsWhatIsGoneOrBehind) {
  auto* leaf = Place<Obstacle_Food>({0.0f, 3.0f});
  Place<Obstacle_Food>({0.0f, -5.0f});  // behind the head
  EXPECT_EQ(See({0.0f, 0.0f}).size(), 1u);
  scene.Destroy(&leaf->gameObject());
  // This look comes before the frame that completes the removal, the next one after it. Both must
  // be empty, which also shows that the leaf behind the head still doesn't count.
  EXPECT_TRUE(See({0.0f, 0.0f}).empty()) << "a leaf being eaten is not chased";
  scene.Tick(0.02f);
  EXPECT_TRUE(See({0.0f, 0.0f}).empty());
}

}  // namespace
}  // namespace quimbly::bot
