/*
 * Checks how transforms turn local values into world values and back: the order of Euler
 * rotations, what a parent does to position, scale and direction, and what reparenting keeps or
 * refuses. The tests build small trees in the fixture's scene through Make and compare them with
 * values worked out by hand. Rotations are compared as quaternions, because different angles can
 * describe the same turn.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "CoreFixture.h"

namespace engine::test {
namespace {

void ExpectVec(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TransformTest : public SceneTest {
 protected:
  Transform& Make(const char* name, Transform* parent = nullptr) {
    return scene.CreateGameObject(name, parent)->transform();
  }
};

TEST_F(TransformTest, EulerAnglesApplyZThenXThenY) {
  Transform& t = Make("T");
  // In the other order X would leave +X alone and Z would then give {0, 1, 0}, so the result tells
  // the two orders apart.
  t.SetLocalEulerAngles({90.0f, 0.0f, 90.0f});
  // Z first turns +X into +Y, then X turns +Y into +Z.
  ExpectVec(t.TransformDirection({1.0f, 0.0f, 0.0f}), {0.0f, 0.0f, 1.0f});
  t.SetLocalEulerAngles({0.0f, 90.0f, 90.0f});
  // Z: +X -> +Y; Y leaves +Y alone.
  ExpectVec(t.TransformDirection({1.0f, 0.0f, 0.0f}), {0.0f, 1.0f, 0.0f});
}

TEST_F(TransformTest, EulerAnglesRoundTripInZeroTo360) {
  Transform& t = Make("T");
  // -10 lies below the range and has to come back folded into it; 350 is close to the upper end.
  const glm::vec3 cases[] = {{10.0f, 20.0f, 30.0f}, {-10.0f, 200.0f, 350.0f}, {80.0f, 45.0f, 5.0f},
                             {0.0f, 0.0f, 0.0f}};
  for (glm::vec3 c : cases) {
    t.SetLocalEulerAngles(c);
    glm::vec3 back = t.localEulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    Transform& u = Make("U");
    u.SetLocalEulerAngles(back);
    glm::quat a = t.localRotation(), b = u.localRotation();
    // q and -q are the same rotation, so a dot product of -1 is as good as 1.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << c.x << " " << c.y << " " << c.z;
  }
}

TEST_F(TransformTest, WorldValuesFollowTheParents) {
  Transform& parent = Make("P");
  parent.SetPosition({10.0f, 0.0f, 0.0f});
  parent.SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  parent.SetLocalScale({2.0f, 2.0f, 2.0f});
  Transform& child = Make("C", &parent);
  child.SetLocalPosition({1.0f, 0.0f, 0.0f});
  // Scale, then rotation, then position: {1, 0, 0} becomes {2, 0, 0}, then {0, 2, 0}, then {10, 2,
  // 0}.
  ExpectVec(child.position(), {10.0f, 2.0f, 0.0f});
  ExpectVec(child.lossyScale(), {2.0f, 2.0f, 2.0f});
  ExpectVec(child.right(), {0.0f, 1.0f, 0.0f});

  child.SetPosition({10.0f, -4.0f, 0.0f});
  // The way back: the offset from the parent is {0, -4, 0}, turned by -90 degrees it is {-4, 0,
  // 0}, and halved {-2, 0, 0}.
  ExpectVec(child.localPosition(), {-2.0f, 0.0f, 0.0f});
  ExpectVec(child.InverseTransformPoint(child.TransformPoint({0.3f, 0.7f, -1.0f})), {0.3f, 0.7f, -1.0f});
  glm::vec4 viaMatrix = child.localToWorldMatrix() * glm::vec4(1.0f, 1.0f, 0.0f, 1.0f);
  ExpectVec(glm::vec3(viaMatrix), child.TransformPoint({1.0f, 1.0f, 0.0f}));
  // A vector takes the parent's rotation and scale but not its position.
  ExpectVec(child.TransformVector({1.0f, 0.0f, 0.0f}), {0.0f, 2.0f, 0.0f});

  unsigned v = child.version();
  // With true the step follows the world axes; the parent's own +Y points along world -X.
  parent.Translate({0.0f, 1.0f, 0.0f}, true);
  EXPECT_NE(child.version(), v);
  ExpectVec(child.position(), {10.0f, -3.0f, 0.0f});
}

TEST_F(TransformTest, SetParentKeepsWorldValuesOnlyWhenAsked) {
  Transform& parent = Make("P");
  parent.SetPosition({5.0f, 5.0f, 0.0f});
  parent.SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  parent.SetLocalScale({2.0f, 2.0f, 1.0f});

  Transform& stays = Make("Stays");
  stays.SetPosition({1.0f, 2.0f, 3.0f});
  stays.SetParent(&parent, true);
  ExpectVec(stays.position(), {1.0f, 2.0f, 3.0f});
  // The parent's scale of 2 in x and y has to be cancelled by the child's local scale.
  ExpectVec(stays.lossyScale(), {1.0f, 1.0f, 1.0f});
  EXPECT_NEAR(std::abs(glm::dot(stays.rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f);

  Transform& moves = Make("Moves");
  moves.SetPosition({1.0f, 0.0f, 0.0f});
  moves.SetParent(&parent, false);
  ExpectVec(moves.localPosition(), {1.0f, 0.0f, 0.0f});
  // The local {1, 0, 0} is now read in the parent's space: doubled, turned to {0, 2, 0} and added
  // to {5, 5, 0}.
  ExpectVec(moves.position(), {5.0f, 7.0f, 0.0f});
  EXPECT_EQ(parent.childCount(), 2);
  EXPECT_EQ(parent.GetChild(1), &moves);
  EXPECT_EQ(parent.Find("Moves"), &moves);
  EXPECT_EQ(moves.root(), &parent);

  moves.SetAsFirstSibling();
  EXPECT_EQ(moves.GetSiblingIndex(), 0);
  EXPECT_EQ(stays.GetSiblingIndex(), 1);
}

TEST_F(TransformTest, SetParentRefusesCycles) {
  Transform& a = Make("A");
  Transform& b = Make("B", &a);
  Transform& c = Make("C", &b);
  // C already hangs below A through B, so this would close a loop; the call leaves the tree as it
  // was.
  a.SetParent(&c);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_TRUE(c.IsChildOf(a));
  EXPECT_EQ(a.Find("B/C"), &c);
}

}  // namespace
}  // namespace engine::test
