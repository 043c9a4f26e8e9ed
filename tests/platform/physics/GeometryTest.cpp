// Shapes follow offset, size, radius and the transform's position, rotation and scale; bounds()
// and the contacts see the same shape.
#include <algorithm>
#include <cmath>
#include <limits>

#include <gmock/gmock.h>

#include "platform/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

// The geometry rules are checked from two sides: one table of placements is compared first with
// bounds(), then with the contacts that a tiny moving probe causes at points derived from the same
// expected bounds. Each row gets a fresh world, so nothing heard in one row can leak into the
// next. The other tests cover shapes with no area or unusable numbers, which stay silent until
// repaired, and the bounds of a collider that is switched off. Contacts arise only when the
// physics steps, so those checks build, step and then take the log.
struct Placement {
  const char* name;
  bool circle;
  glm::vec2 size;  // box size, or (radius, 0)
  glm::vec2 offset;
  glm::vec3 parentScale;
  float parentRotationZ;  // degrees
  glm::vec2 min, max;     // expected world bounds, the parent standing at (10, 5)
};

// Built once and shared read-only by both table tests. Tracing "scaled and turned": size (1, 2)
// times scale (2, 1) gives a 2 by 2 box, offset (0, 1) turned by 90 degrees becomes (-1, 0), so
// the centre is (9, 5) and the bounds run from (8, 4) to (10, 6). A circle takes the larger scale
// for its radius, but its offset is scaled per axis.
const std::vector<Placement>& Placements() {
  static const std::vector<Placement> cases = {
      {"offset box", false, {2.0f, 1.0f}, {1.0f, 0.0f}, {1, 1, 1}, 0.0f, {10.0f, 4.5f}, {12.0f, 5.5f}},
      {"scaled box", false, {1.0f, 1.0f}, {0.5f, 0.0f}, {2, 3, 1}, 0.0f, {10.0f, 3.5f}, {12.0f, 6.5f}},
      {"quarter turn", false, {2.0f, 1.0f}, {1.0f, 0.0f}, {1, 1, 1}, 90.0f, {9.5f, 5.0f}, {10.5f, 7.0f}},
      {"eighth turn", false, {1.0f, 1.0f}, {0.0f, 0.0f}, {1, 1, 1}, 45.0f,
       {10.0f - std::sqrt(0.5f), 5.0f - std::sqrt(0.5f)}, {10.0f + std::sqrt(0.5f), 5.0f + std::sqrt(0.5f)}},
      {"mirrored box", false, {1.0f, 1.0f}, {1.0f, 0.0f}, {-1, 1, 1}, 0.0f, {8.5f, 4.5f}, {9.5f, 5.5f}},
      {"scaled and turned", false, {1.0f, 2.0f}, {0.0f, 1.0f}, {2, 1, 1}, 90.0f, {8.0f, 4.0f}, {10.0f, 6.0f}},
      {"circle, larger scale wins", true, {0.5f, 0.0f}, {0.0f, 1.0f}, {2, 0.5f, 1}, 0.0f, {9.0f, 4.5f}, {11.0f, 6.5f}},
      {"circle, turned offset", true, {0.25f, 0.0f}, {1.0f, 0.0f}, {1, 1, 1}, 90.0f, {9.75f, 5.75f}, {10.25f, 6.25f}},
  };
  return cases;
}

struct Placed : World {
  explicit Placed(const Placement& p) {
    parent = Make("Parent", {10.0f, 5.0f});
    parent->transform().SetLocalScale(p.parentScale);
    parent->transform().SetLocalEulerAngles({0.0f, 0.0f, p.parentRotationZ});
    // The child stands exactly on its parent, so the parent's scale and rotation leave its origin
    // at (10, 5) and affect only the collider's size and offset.
    shape = Make("Shape", {10.0f, 5.0f}, parent);
    // Both kinds are triggers without a body: a probe is then reported as "enter" and not "hit",
    // and the probe has to bring the body.
    if (p.circle) {
      collider = Circle(shape, p.size.x, true);
    } else {
      collider = Box(shape, p.size, true);
    }
    collider->offset = p.offset;
  }
  GameObject* parent;
  GameObject* shape;
  Collider2D* collider;
};

TEST(PhysicsGeometry, BoundsFollowOffsetSizeScaleAndRotation) {
  for (const Placement& p : Placements()) {
    SCOPED_TRACE(p.name);
    Placed w(p);
    // No step has run yet, so bounds() must work from the current transform and fields.
    const Bounds2D b = w.collider->bounds();
    EXPECT_NEAR(b.min.x, p.min.x, 1e-4f);
    EXPECT_NEAR(b.min.y, p.min.y, 1e-4f);
    EXPECT_NEAR(b.max.x, p.max.x, 1e-4f);
    EXPECT_NEAR(b.max.y, p.max.y, 1e-4f);
  }
}

TEST(PhysicsGeometry, ContactsUseTheSameShapeAsBounds) {
  // A tiny probe on a body, inside the shape and just beyond its bounds.
  for (const Placement& p : Placements()) {
    SCOPED_TRACE(p.name);
    Placed w(p);
    const glm::vec2 c = (p.min + p.max) * 0.5f;
    const glm::vec2 h = (p.max - p.min) * 0.5f;
    // Axis-aligned shapes fill their bounds; turned ones at least along the middle lines.
    const bool fillsBounds = !p.circle && std::fmod(p.parentRotationZ, 90.0f) == 0.0f;
    // A quarter turn leaves no remainder and counts as axis-aligned, so it is probed at 0.9 of the
    // half extent; 45 degrees does not.
    const float inside = fillsBounds ? 0.9f : 0.6f;
    struct Probe {
      glm::vec2 at;
      bool expected;
    };
    // The outside probes stand 0.1 past the edge, well beyond the probe's radius of 0.001 plus the
    // polygon skin of 0.01.
    std::vector<Probe> all = {
        {c, true},
        {c + glm::vec2(h.x * inside, 0.0f), true},
        {c - glm::vec2(0.0f, h.y * inside), true},
        {c + glm::vec2(h.x + 0.1f, 0.0f), false},
        {c - glm::vec2(0.0f, h.y + 0.1f), false},
    };
    // Turned boxes have no corner there: for the eighth turn, 0.6 of both half extents gives |x| +
    // |y| = 0.85, outside the diamond's 0.71.
    if (fillsBounds) all.push_back({c + h * inside, true});  // and into a corner
    for (std::size_t i = 0; i < all.size(); ++i) {
      SCOPED_TRACE(::testing::Message() << "probe " << i);
      GameObject* probe = w.Make("Probe", all[i].at);
      probe->AddComponent<Rigidbody2D>();
      w.Circle(probe, 0.001f, false);
      w.Step();
      const ContactLog heard = w.Take();
      // Only the probe's own line is counted; the shape's matching "Shape:enter:Probe" would make
      // it two.
      EXPECT_EQ(std::count(heard.begin(), heard.end(), "Probe:enter:Shape"), all[i].expected ? 1 : 0);
      // Every probe has the same name, so this one must be gone and its exit dropped from the log
      // before the next is placed.
      w.scene.Destroy(probe);
      w.scene.Tick(World::STEP);
      w.Take();
    }
  }
}

TEST_F(PhysicsTest, ShapesWithoutAreaOrWithBrokenNumbersMeetNothingUntilRepaired) {
  GameObject* worm = Make("Worm", {0.0f, 0.0f});
  // The worm has the only body here, and static triggers do not report each other, so every
  // expected line involves the worm.
  worm->AddComponent<Rigidbody2D>();
  Circle(worm, 0.5f, false);

  GameObject* flat = Make("Flat", {0.0f, 0.0f});
  BoxCollider2D* flatBox = Box(flat, {0.0f, 1.0f}, true);
  GameObject* dot = Make("Dot", {0.0f, 0.0f});
  CircleCollider2D* dotCircle = Circle(dot, 0.0f, true);
  GameObject* lost = Make("Lost", {std::numeric_limits<float>::quiet_NaN(), 0.0f});
  Box(lost, {1.0f, 1.0f}, true);
  GameObject* squashed = Make("Squashed", {0.0f, 0.0f});
  // The size stays 1 by 1; the zero scale alone takes the area away.
  squashed->transform().SetLocalScale({1.0f, 0.0f, 1.0f});
  Box(squashed, {1.0f, 1.0f}, true);
  GameObject* far = Make("Far", {1e20f, 0.0f});
  Circle(far, 1e20f, true);  // would cover the worm, if the numbers were usable
  Step(2);
  EXPECT_THAT(Take(), ::testing::IsEmpty());

  // Each shape is repaired through the value that broke it, on the existing collider, so the next
  // step has to notice changes of size, radius, position and scale.
  flatBox->size = {0.5f, 1.0f};
  dotCircle->radius = 0.1f;
  MoveTo(lost, {0.0f, 0.0f});
  squashed->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  MoveTo(far, {0.0f, 0.0f});
  far->GetComponent<CircleCollider2D>()->radius = 1.0f;
  Step();
  // Five repaired shapes, each with one enter for itself and one for the worm.
  EXPECT_EQ(Take().size(), 10u);

  flatBox->size = {0.0f, 0.0f};  // shrinking to nothing while inside is an exit
  Step();
  EXPECT_THAT(Take(), ::testing::UnorderedElementsAre("Flat:exit:Worm", "Worm:exit:Flat"));
}

TEST_F(PhysicsTest, BoundsOfADisabledColliderStillFollowItsTransform) {
  // A cut is placed at the centre of a leaving segment's bounds, also when it left by being
  // switched off.
  GameObject* bone = Make("Bone", {3.0f, 4.0f});
  BoxCollider2D* box = Box(bone, {0.5f, 0.9f}, true);
  box->offset = {0.25f, 0.0f};
  // Switched off before any step, so there is no earlier physics state that bounds() could fall
  // back on.
  box->SetEnabled(false);
  EXPECT_NEAR(box->bounds().center().x, 3.25f, 1e-5f);
  EXPECT_NEAR(box->bounds().center().y, 4.0f, 1e-5f);
  EXPECT_NEAR(box->bounds().size().y, 0.9f, 1e-5f);
}

}  // namespace
}  // namespace engine::test
