/*
 * Drives an animator from small JSON controllers and checks what the curves do to the scene
 * objects they name by child path and property. A test builds its controller with Use, steps time
 * with Frames, then reads the arm, hand or glow directly. One frame is 0.125 s, so eight frames
 * cover a one-second clip. The value a target had when it was bound matters later: states that
 * write defaults and Rebind both put it back.
 */
#include <glm/gtc/quaternion.hpp>

#include "AnimFixture.h"
#include "platform/anim/AnimationBindings.h"

namespace {

class AnimationBinding : public AnimFixture {};

TEST_F(AnimationBinding, TransformPartsOfChildrenByPathFollowTheCurves) {
  hand->transform().SetLocalScale({2.0f, 2.0f, 2.0f});
  Use(R"({"clips": {"Wave": {"length": 1, "loop": true, "curves": [
            {"path": "arm/hand", "property": "localEulerAngles.z", "keys": [[0, 0], [1, 360]]},
            {"path": "arm/hand", "property": "localScale.x", "keys": [[0, 1], [1, 3]]},
            {"path": "arm", "property": "localPosition.y", "interpolation": "constant",
             "keys": [[0, 0], [0.5, 7]]}]}},
          "layers": [{"states": [{"name": "Wave", "clip": "Wave"}]}]})");
  // Frame counts add up from row to row: 0.25, 0.5 and 0.75 s. At 0.25 s the angle is 0.25 * 360 =
  // 90 and the scale 1 + 0.25 * 2 = 1.5; the constant curve holds 0 until its key at 0.5, then
  // stays at 7.
  struct Frame {
    int frames;
    float angle;
    float scaleX;
    float armY;
  } frames[] = {{2, 90.0f, 1.5f, 0.0f}, {2, 180.0f, 2.0f, 7.0f}, {2, 270.0f, 2.5f, 7.0f}};
  for (const Frame& f : frames) {
    Frames(f.frames);
    glm::quat want = glm::angleAxis(glm::radians(f.angle), glm::vec3(0.0f, 0.0f, 1.0f));
    // A quaternion and its negative are the same rotation, so a match may give 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(hand->transform().localRotation(), want)), 1.0f, 1e-5f)
        << f.angle;
    EXPECT_FLOAT_EQ(hand->transform().localScale().x, f.scaleX);
    EXPECT_FLOAT_EQ(hand->transform().localScale().y, 2.0f);  // not animated: untouched
    EXPECT_FLOAT_EQ(arm->transform().localPosition().y, f.armY);
  }
}

TEST_F(AnimationBinding, ActivityOfAChildAndWriteDefaultsOnStatesThatLeaveItAlone) {
  Use(R"({"parameters": [{"name": "Calm", "type": "bool"}],
          "clips": {"Flash": {"length": 1, "loop": true, "curves": [
                      {"path": "glow", "property": "active", "keys": [[0, 1], [0.5, 0]]}]},
                    "Still": {"length": 1, "loop": true}},
          "layers": [{"states": [
            {"name": "Flash", "clip": "Flash",
             "transitions": [{"to": "Still", "conditions": [{"parameter": "Calm"}]}]},
            {"name": "Still", "clip": "Still",
             "transitions": [{"to": "Keep", "conditions": [{"parameter": "Calm", "mode": "false"}]}]},
            {"name": "Keep", "clip": "Still", "writeDefaults": false}]}]})");
  Frames(3);
  EXPECT_TRUE(glow->activeSelf());
  Frames(1);  // 0.5
  EXPECT_FALSE(glow->activeSelf());
  animator->SetBool("Calm", true);
  Frames(1);  // Still does not animate the glow: it returns to its bound value (on)
  EXPECT_TRUE(glow->activeSelf());

  glow->SetActive(false);
  // Cleared before another frame runs, so the animator leaves Still, which would switch the glow
  // back on. Keep plays the same clip and differs in writeDefaults.
  animator->SetBool("Calm", false);
  Frames(2);  // Keep writes no defaults: the glow stays as game code left it
  EXPECT_EQ(State(), "Keep");
  EXPECT_FALSE(glow->activeSelf());
}

TEST_F(AnimationBinding, RegisteredComponentFloatsAndMissingTargetsWarnOnce) {
  struct Wobble : engine::Component {
    float amount = 0.25f;
  };
  // Done before Use, so the property name is known when the curves are bound.
  engine::AnimationBindings::RegisterComponentFloat<Wobble>("Wobble.amount", &Wobble::amount);
  auto* wobble = hand->AddComponent<Wobble>();
  // One curve binds; the others fail differently: no such child, a child without the component, an
  // unregistered property.
  Use(R"({"clips": {"C": {"length": 1, "curves": [
            {"path": "arm/hand", "property": "Wobble.amount", "keys": [[0, 0], [1, 1]]},
            {"path": "arm/foot", "property": "localScale.x", "keys": [[0, 1]]},
            {"path": "glow", "property": "Wobble.amount", "keys": [[0, 1]]},
            {"path": "", "property": "Unknown.thing", "keys": [[0, 1]]}]}},
          "layers": [{"states": [{"name": "S", "clip": "C"}]}]})");
  Frames(2);
  EXPECT_FLOAT_EQ(wobble->amount, 0.25f);
  EXPECT_EQ(Warnings("no child \"arm/foot\" for \"localScale.x\""), 1);
  EXPECT_EQ(Warnings("\"glow\" has nothing to animate for \"Wobble.amount\""), 1);
  EXPECT_EQ(Warnings("no binding is registered for \"Unknown.thing\""), 1);

  animator->Rebind();  // restores the bound value, binds again (and warns no more)
  EXPECT_FLOAT_EQ(wobble->amount, 0.25f);
  EXPECT_EQ(Warnings("no child \"arm/foot\""), 1);
}

TEST_F(AnimationBinding, DestroyedTargetsAreLeftAlone) {
  Use(R"({"clips": {"C": {"length": 1, "loop": true, "curves": [
            {"path": "arm/hand", "property": "localPosition.x", "keys": [[0, 0], [1, 1]]},
            {"path": "glow", "property": "active", "keys": [[0, 0]]}]}},
          "layers": [{"states": [{"name": "S", "clip": "C"}]}]})");
  Frames(1);
  EXPECT_FALSE(glow->activeSelf());
  // The hand's curve is bound below the arm, so this takes that target away too.
  scene.Destroy(arm);
  scene.Destroy(glow);
  Frames(4);  // the bound objects are gone at the end of the first frame
  // The bound values now have no objects to return to, and neither path can be found again.
  animator->Rebind();
  Frames(1);
  SUCCEED();  // no use after free (the sanitiser build checks)
}

}  // namespace
