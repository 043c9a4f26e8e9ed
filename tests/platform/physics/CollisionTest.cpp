// Solid collisions: first contact points, normals, velocities, once per touch.
#include <gmock/gmock.h>

#include "platform/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

class SolidCollisionTest : public PhysicsTest {
 protected:
  void SetUp() override {
    // A wall occupying x in [-0.5, 0.5], y in [-1, 1]; a unit box body coming from the left.
    wall = Make("Wall", {0.0f, 0.0f});
    Box(wall, {1.0f, 2.0f}, false);
    bumper = Make("Bumper", {-1.2f, 0.0f});
    bumper->AddComponent<Rigidbody2D>();
    Box(bumper, {1.0f, 1.0f}, false);
    Step();
  }
  // Moves the bumper by dx per step until something is heard; returns the steps taken.
  int Advance(float dx, int maxSteps = 20) {
    for (int i = 1; i <= maxSteps; ++i) {
      bumper->transform().Translate(glm::vec3(dx, 0.0f, 0.0f), true);
      Step();
      if (!log.empty()) return i;
    }
    return -1;
  }
  GameObject* wall = nullptr;
  GameObject* bumper = nullptr;
};

TEST_F(SolidCollisionTest, FirstTouchReportsContactPointsNormalsAndVelocity) {
  EXPECT_EQ(Advance(0.1f), 2);  // gap 0.2 closes on the second step
  EXPECT_THAT(Take(), UnorderedElementsAre("Wall:hit:Bumper", "Bumper:hit:Wall"));

  const Collision2D& atBumper = RecorderOf(bumper).collisions.at(0);
  EXPECT_EQ(&atBumper.gameObject(), wall);
  EXPECT_EQ(atBumper.rigidbody, nullptr);
  EXPECT_EQ(atBumper.otherRigidbody, bumper->GetComponent<Rigidbody2D>());
  EXPECT_EQ(&atBumper.otherCollider->gameObject(), bumper);
  ASSERT_EQ(atBumper.contactCount, 2);
  float ys[2];
  for (int i = 0; i < 2; ++i) {
    const ContactPoint2D& p = atBumper.GetContact(i);
    EXPECT_NEAR(p.point.x, -0.5f, 0.02f);
    ys[i] = p.point.y;
    EXPECT_NEAR(p.normal.x, -1.0f, 1e-5f);  // from the wall toward the bumper
    EXPECT_NEAR(p.normal.y, 0.0f, 1e-5f);
  }
  EXPECT_NEAR(std::min(ys[0], ys[1]), -0.5f, 1e-4f);  // the bumper's face, clipped to the wall
  EXPECT_NEAR(std::max(ys[0], ys[1]), 0.5f, 1e-4f);
  EXPECT_NEAR(atBumper.relativeVelocity.x, -0.1f / STEP, 1e-3f);

  const Collision2D& atWall = RecorderOf(wall).collisions.at(0);
  EXPECT_EQ(&atWall.gameObject(), bumper);  // the other side's body object
  EXPECT_NEAR(atWall.GetContact(0).normal.x, 1.0f, 1e-5f);
  EXPECT_NEAR(atWall.relativeVelocity.x, 0.1f / STEP, 1e-3f);
}

TEST_F(SolidCollisionTest, OneReportPerTouchUntilTheShapesPartAgain) {
  ASSERT_EQ(Advance(0.1f), 2);
  Take();
  EXPECT_EQ(Advance(0.05f, 4), -1);  // pushing on into the wall: kinematic, no new report
  EXPECT_EQ(Advance(-0.5f, 1), -1);  // apart
  EXPECT_EQ(Advance(0.5f, 1), 1);    // and back
  EXPECT_THAT(Take(), UnorderedElementsAre("Wall:hit:Bumper", "Bumper:hit:Wall"));
}

TEST(PhysicsCollision, CircleMeetsBoxAndCircleWhicheverCameFirst) {
  // The head circle pushed against a bumper; the normal must point back at the receiver
  // whichever shape Box2D takes first, so both creation orders are tried.
  for (const bool headFirst : {true, false}) {
    SCOPED_TRACE(headFirst ? "head created first" : "head created last");
    World w;
    auto makeHead = [&] {
      GameObject* h = w.Make("Head", {0.0f, 1.0f});
      h->AddComponent<Rigidbody2D>();
      w.Circle(h, 0.5f, false);
      return h;
    };
    GameObject* head = headFirst ? makeHead() : nullptr;
    GameObject* bumper = w.Make("Bumper", {0.0f, 0.0f});
    w.Box(bumper, {1.0f, 1.0f}, false);
    GameObject* stone = w.Make("Stone", {0.0f, -2.0f});
    w.Circle(stone, 0.5f, false);
    if (!head) head = makeHead();
    w.Step();
    EXPECT_THAT(w.Take(), UnorderedElementsAre("Head:hit:Bumper", "Bumper:hit:Head"));
    const Collision2D& c = World::RecorderOf(head).collisions.at(0);
    ASSERT_EQ(c.contactCount, 1);
    EXPECT_NEAR(c.GetContact(0).point.y, 0.5f, 0.02f);
    EXPECT_NEAR(c.GetContact(0).normal.y, 1.0f, 1e-5f);
    EXPECT_NEAR(World::RecorderOf(bumper).collisions.at(0).GetContact(0).normal.y, -1.0f, 1e-5f);

    World::MoveTo(head, {0.0f, -1.0f});  // from the bumper's bottom face onto the stone
    w.Step();
    EXPECT_THAT(w.Take(), UnorderedElementsAre("Head:hit:Stone", "Stone:hit:Head"));
    const Collision2D& s = World::RecorderOf(head).collisions.at(1);
    EXPECT_NEAR(s.GetContact(0).point.y, -1.5f, 0.02f);
    EXPECT_NEAR(s.GetContact(0).normal.y, 1.0f, 1e-5f);
    EXPECT_NEAR(World::RecorderOf(stone).collisions.at(0).GetContact(0).normal.y, -1.0f, 1e-5f);
  }
}

TEST_F(PhysicsTest, PushDirectionFromTheWormToTheFirstContactPoint) {
  // What the push obstacle computes: worm body object's position to the first contact point.
  GameObject* push = Make("Push", {2.0f, 0.0f});
  Box(push, {1.0f, 1.0f}, false);
  GameObject* worm = Make("Worm", {0.0f, 0.0f});
  worm->AddComponent<Rigidbody2D>();
  GameObject* head = Make("Head", {1.2f, 0.0f}, worm);
  Circle(head, 0.3f, false);
  Step();
  const Collision2D& c = RecorderOf(push).collisions.at(0);
  EXPECT_EQ(&c.gameObject(), worm);
  const glm::vec2 from(c.transform().position());
  const glm::vec2 d = c.GetContact(0).point - from;
  EXPECT_GT(d.x, 1.0f);
  EXPECT_NEAR(d.y, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace engine::test
