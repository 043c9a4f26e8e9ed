// The spring chain: trailing while the worm moves, settling, freezing while it stands, resets
// without whip, the ice curl.
#include <cmath>

#include <glm/geometric.hpp>

#include "WormFixture.h"

namespace quimbly::test {
namespace {

glm::vec3 Direction(const engine::Transform& bone) { return bone.TransformDirection({1.0f, 0.0f, 0.0f}); }

float AngleBetween(glm::vec3 a, glm::vec3 b) {
  return glm::degrees(std::acos(glm::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

class SpringChain : public WormTest {
 protected:
  void SetUp() override {
    worm = SpawnWorm(5);
    springs = worm->gameObject().GetComponent<SpringManager>();
    Step(2);  // past the creation's one-frame spring reset
    springs->SetEnabled(true);
  }
  // One frame of the worm moving by `delta` with its springs on, as the movement does it.
  void Move(glm::vec3 delta, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      worm->transform().Translate(delta, true);
      springs->SetEnabled(true);
      Step();
    }
  }
  glm::vec3 TailEnd() const { return worm->SpringBones().back()->EndPoint(); }

  WormMeshGenerator* worm = nullptr;
  SpringManager* springs = nullptr;
};

TEST_F(SpringChain, BodyTrailsBehindAMovingHeadAndSettlesWhenItStops) {
  const glm::vec3 start = worm->transform().position();
  Move({0.08f, 0.0f, 0.0f}, 25);
  const glm::vec3 root = worm->transform().position();
  ASSERT_GT(root.x - start.x, 1.9f);
  // Every bone hangs further back than the one before it: the turn runs down the body with lag.
  float previous = 0.0f;
  for (int k = 1; k < BoneCount(*worm); ++k) {
    const float lag = root.x - Bone(*worm, k).position().x;
    EXPECT_GE(lag, previous - 1e-4f) << "bone " << k;
    previous = lag;
  }
  EXPECT_GT(root.x - TailEnd().x, 0.3f);

  // Standing with the springs still on, the body swings back and comes to rest hanging down.
  for (int i = 0; i < 400; ++i) {
    springs->SetEnabled(true);
    Step();
  }
  EXPECT_NEAR(TailEnd().x, root.x, 0.05f);
  EXPECT_LT(TailEnd().y, root.y - 0.98f * BoneCount(*worm) * L);
  const glm::vec3 before = Direction(Bone(*worm, 3));
  springs->SetEnabled(true);
  Step();
  EXPECT_LT(AngleBetween(before, Direction(Bone(*worm, 3))), 0.2f);
}

TEST_F(SpringChain, StandingWormKeepsItsShape) {
  Move({0.1f, 0.05f, 0.0f}, 10);
  springs->SetEnabled(false);  // what the movement does whenever the worm stands
  std::vector<glm::quat> shape;
  for (int k = 0; k < BoneCount(*worm); ++k) shape.push_back(Bone(*worm, k).rotation());
  Step(30);
  for (int k = 0; k < BoneCount(*worm); ++k) {
    const glm::quat now = Bone(*worm, k).rotation();
    EXPECT_NEAR(std::abs(glm::dot(now, shape[static_cast<std::size_t>(k)])), 1.0f, 1e-6f) << "bone " << k;
  }
}

TEST_F(SpringChain, ResynchronisedTipsStartWithoutVelocity) {
  // A fast run leaves the tips with speed; after UpdateAllBonesTransforms the next update starts
  // from rest, so the body does not whip.
  auto swingAfterStop = [&](bool resync) {
    Move({0.3f, 0.0f, 0.0f}, 6);
    if (resync) springs->UpdateAllBonesTransforms();
    std::vector<glm::vec3> before;
    for (int k = 0; k < BoneCount(*worm); ++k) before.push_back(Direction(Bone(*worm, k)));
    springs->SetEnabled(true);
    Step();
    float largest = 0.0f;
    for (int k = 0; k < BoneCount(*worm); ++k)
      largest = std::max(largest, AngleBetween(before[static_cast<std::size_t>(k)], Direction(Bone(*worm, k))));
    return largest;
  };
  const float whip = swingAfterStop(false);
  for (auto* bone : worm->SpringBones()) {
    bone->ForceUpdate();
    EXPECT_EQ(bone->CurrTipPos(), bone->PrevTipPos());
    EXPECT_EQ(bone->CurrTipPos(), bone->EndPoint());
  }
  const float calm = swingAfterStop(true);
  EXPECT_GT(whip, 3.0f);
  EXPECT_LT(calm, whip * 0.5f);
}

TEST_F(SpringChain, AdditionalAngleCurlsEveryBoneAndZeroStraightens) {
  // The signed turn from the direction a bone's spring aims it (at its tip) to where it points.
  auto curl = [&](int k) {
    const SpringBone* bone = worm->SpringBones()[static_cast<std::size_t>(k)];
    const glm::vec3 toTip = bone->CurrTipPos() - bone->transform().position();
    const glm::vec3 axis = Direction(bone->transform());
    const float sign = glm::cross(toTip, axis).z >= 0.0f ? 1.0f : -1.0f;
    return sign * AngleBetween(toTip, axis);
  };
  Move({0.05f, 0.0f, 0.0f}, 5);
  springs->SetBonesAdditionalAngle({0.0f, 0.0f, 12.0f});
  for (int i = 0; i < 3; ++i) {
    springs->SetEnabled(true);
    Step();
    for (int k = 0; k < BoneCount(*worm); ++k) EXPECT_NEAR(curl(k), 12.0f, 0.05f) << "bone " << k;
  }
  springs->SetBonesAdditionalAngle(glm::vec3(0.0f));
  springs->SetEnabled(true);
  Step();
  for (int k = 0; k < BoneCount(*worm); ++k) EXPECT_NEAR(curl(k), 0.0f, 0.05f) << "bone " << k;
}

TEST_F(SpringChain, GrownBoneSwingsInWithoutAJump) {
  worm->AddNewWormNode(false, false);
  SpringBone* grown = worm->SpringBones().back();
  float largest = 0.0f;
  glm::vec3 last = Direction(grown->transform());
  for (int i = 0; i < 40; ++i) {
    Move({0.06f, 0.02f, 0.0f});
    const glm::vec3 now = Direction(grown->transform());
    if (!worm->IsGrowing()) largest = std::max(largest, AngleBetween(last, now));
    last = now;
  }
  EXPECT_FALSE(worm->IsGrowing());
  EXPECT_LT(largest, 12.0f);
}

TEST_F(SpringChain, DestroyedBoneIsSkipped) {
  SpringBone* last = worm->SpringBones().back();
  int raised = 0;
  last->onDestroy.AddListener([&] { ++raised; });
  scene.Destroy(&last->gameObject());
  Step();
  EXPECT_EQ(raised, 1);
  // The manager still lists it; the pass and the helpers step over it.
  Move({0.05f, 0.0f, 0.0f}, 3);
  springs->UpdateAllBonesTransforms();
  springs->SetBonesAdditionalAngle({0.0f, 0.0f, 5.0f});
}

}  // namespace
}  // namespace quimbly::test
